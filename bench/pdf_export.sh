#!/usr/bin/env bash
# Times vellora-cli's twelve-page PDF export of made-up 12 MP photos against decoding the same
# twelve files alone with djpeg (package libjpeg-turbo-progs), and reports the peak memory and
# the PDF's size. Usage: bench/pdf_export.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build=${1:-build}
work=${2:-$(mktemp -d)}
command -v djpeg >/dev/null || { echo "djpeg is missing: apt-get install libjpeg-turbo-progs" >&2; exit 1; }
cmake --build "$build" --target vellora_pdf_fixture vellora_cli >/dev/null
[ -f "$work/calendar.vel" ] || "$build/bin/vellora_pdf_fixture" "$work"

now() { date +%s.%N; }
start=$(now)
for f in "$work"/month*.jpg; do djpeg -outfile /dev/null "$f"; done
decode=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')

export QT_QPA_PLATFORM=offscreen
/usr/bin/time -v "$build/bin/vellora-cli" pdf "$work/calendar.vel" "$work/calendar.pdf" \
    2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$work/time.txt")
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
size=$(stat -c %s "$work/calendar.pdf")

awk -v d="$decode" -v w="$wall" -v r="$rss" -v s="$size" -v f="$work/calendar.pdf" 'BEGIN {
    printf "decode 12 files (djpeg): %.2f s\n", d
    printf "vellora-cli pdf:         %.2f s (%.1fx the decode)\n", w, w / d
    printf "peak memory:             %d MB\n", r / 1024
    printf "PDF size:                %.1f MB (%s)\n", s / 1048576, f
}'
