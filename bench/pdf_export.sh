#!/usr/bin/env bash
# Times vellora-cli's twelve-page PDF export of made-up 12 MP photos against decoding the same
# twelve files alone with djpeg (package libjpeg-turbo-progs), and reports the peak memory and
# the PDF's size; then the same with one core kept busy by a spinning shell.
# Usage: bench/pdf_export.sh [BUILD_DIR] [WORK_DIR] [photo] [BASELINE_BUILD_DIR]
#   photo: photos with the fine detail of camera pictures (about 4 MB each, decoding about three
#          times slower than the default smooth ones)
#   BASELINE_BUILD_DIR: an earlier build, timed beside this one in the same run; both PDFs are
#          then compared page by page
set -euo pipefail
build=${1:-build}
work=${2:-$(mktemp -d)}
kind=${3:-smooth}
baseline=${4:-}
command -v djpeg >/dev/null || { echo "djpeg is missing: apt-get install libjpeg-turbo-progs" >&2; exit 1; }
cmake --build "$build" --target vellora_pdf_fixture vellora_cli >/dev/null
if [ ! -f "$work/calendar.vel" ]; then
    if [ "$kind" = photo ]; then
        "$build/bin/vellora_pdf_fixture" "$work" 12 photo
    else
        "$build/bin/vellora_pdf_fixture" "$work"
    fi
fi
export QT_QPA_PLATFORM=offscreen

now() { date +%s.%N; }

# One export by the build's vellora-cli: prints "wall cpu rss size".
export_pdf() {
    local bin=$1 out=$2
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" \
        "$bin/vellora-cli" pdf "$work/calendar.vel" "$out" 2>"$work/err.txt" ||
        { cat "$work/err.txt" >&2; exit 1; }
    read -r wall user sys rss <"$work/time.txt"
    echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}') $rss $(stat -c %s "$out")"
}

# One run of all: prints "decode wall cpu rss size [baseline: wall cpu rss size]".
measure() {
    local start decode line
    start=$(now)
    for f in "$work"/month*.jpg; do djpeg -outfile /dev/null "$f"; done
    decode=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')
    line="$decode $(export_pdf "$build/bin" "$work/calendar.pdf")"
    [ -z "$baseline" ] || line="$line $(export_pdf "$baseline/bin" "$work/baseline.pdf")"
    echo "$line"
}

report() {
    awk -v title="$1" -v f="$work/calendar.pdf" '{
        printf "%s\n", title
        printf "  decode 12 files (djpeg): %.2f s\n", $1
        printf "  vellora-cli pdf:         %.2f s (%.1fx the decode), %.2f s of CPU\n", $2, $2 / $1, $3
        printf "  peak memory:             %d MB\n", $4 / 1024
        printf "  PDF size:                %.1f MB (%s)\n", $5 / 1048576, f
        if (NF > 5) {
            printf "  baseline vellora-cli:    %.2f s (%.1fx the decode), %.2f s of CPU, %d MB peak, %.1f MB PDF\n",
                $6, $6 / $1, $7, $8 / 1024, $9 / 1048576
        }
    }'
}

same_pages() {
    [ -n "$baseline" ] || return 0
    if cmp -s <(grep -av CreationDate "$work/calendar.pdf") <(grep -av CreationDate "$work/baseline.pdf"); then
        echo "  the two PDFs are the same apart from their creation dates"
    else
        echo "  THE TWO PDFs DIFFER" >&2
        return 1
    fi
}

echo "photos: $kind ($(du -ch "$work"/month*.jpg | tail -1 | cut -f1) in 12 files)"
measure | report "quiet:"
same_pages

# The other core busy, as when something else runs beside the export.
(while :; do :; done) &
spinner=$!
trap 'kill "$spinner" 2>/dev/null || true' EXIT
measure | report "one core busy:"
kill "$spinner"
wait "$spinner" 2>/dev/null || true
trap - EXIT
