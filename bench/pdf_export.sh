#!/usr/bin/env bash
# Times vellora-cli's twelve-page PDF export of made-up 12 MP photos against decoding the same
# twelve files alone with djpeg (package libjpeg-turbo-progs), and reports the peak memory and
# the PDF's size; then the same with one core kept busy by a spinning shell.
# Usage: bench/pdf_export.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build=${1:-build}
work=${2:-$(mktemp -d)}
command -v djpeg >/dev/null || { echo "djpeg is missing: apt-get install libjpeg-turbo-progs" >&2; exit 1; }
cmake --build "$build" --target vellora_pdf_fixture vellora_cli >/dev/null
[ -f "$work/calendar.vel" ] || "$build/bin/vellora_pdf_fixture" "$work"
export QT_QPA_PLATFORM=offscreen

now() { date +%s.%N; }

# One run of both: prints "decode wall cpu rss size".
measure() {
    local start decode
    start=$(now)
    for f in "$work"/month*.jpg; do djpeg -outfile /dev/null "$f"; done
    decode=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" \
        "$build/bin/vellora-cli" pdf "$work/calendar.vel" "$work/calendar.pdf" 2>"$work/err.txt" ||
        { cat "$work/err.txt" >&2; exit 1; }
    read -r wall user sys rss <"$work/time.txt"
    echo "$decode $wall $(awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}') $rss $(stat -c %s "$work/calendar.pdf")"
}

report() {
    awk -v title="$1" -v f="$work/calendar.pdf" '{
        printf "%s\n", title
        printf "  decode 12 files (djpeg): %.2f s\n", $1
        printf "  vellora-cli pdf:         %.2f s (%.1fx the decode), %.2f s of CPU\n", $2, $2 / $1, $3
        printf "  peak memory:             %d MB\n", $4 / 1024
        printf "  PDF size:                %.1f MB (%s)\n", $5 / 1048576, f
    }'
}

measure | report "quiet:"

# The other core busy, as when something else runs beside the export.
(while :; do :; done) &
spinner=$!
trap 'kill "$spinner" 2>/dev/null || true' EXIT
measure | report "one core busy:"
kill "$spinner"
wait "$spinner" 2>/dev/null || true
trap - EXIT
