#!/usr/bin/env bash
# Times printing twelve made-up 12 MP months through a CUPS queue with vellora-cli print: until
# every job is sent, and until the queue has printed them all (with a cups-pdf queue, until the
# twelfth PDF is written). Usage: bench/print_queue.sh [BUILD_DIR] [QUEUE] [WORK_DIR]
# The queue defaults to VelloraTestPDF (scripts/cups-test-queue.sh sets one up). NO_BUILD=1 uses
# the build as it is (a reference build that must not change).
set -euo pipefail
build=${1:-build}
queue=${2:-VelloraTestPDF}
work=${3:-$(mktemp -d)}
lpstat -p "$queue" >/dev/null || { echo "no print queue $queue (lpstat -p)" >&2; exit 1; }
[ "${NO_BUILD:-0}" = 1 ] || cmake --build "$build" --target vellora_pdf_fixture vellora_cli >/dev/null
[ -f "$work/calendar.vel" ] || "$build/bin/vellora_pdf_fixture" "$work"
until [ -z "$(lpstat -o "$queue")" ]; do sleep 0.2; done

now() { date +%s.%N; }
export QT_QPA_PLATFORM=offscreen
start=$(now)
"$build/bin/vellora-cli" print "$work/calendar.vel" --printer "$queue" 2>"$work/progress.txt" ||
    { cat "$work/progress.txt" >&2; exit 1; }
sent=$(now)
until [ -z "$(lpstat -o "$queue")" ]; do sleep 0.2; done
done=$(now)

awk -v a="$start" -v b="$sent" -v c="$done" -v j="$(grep -c '^Sent Job' "$work/progress.txt")" 'BEGIN {
    printf "jobs sent:                 %d\n", j
    printf "vellora-cli print (sent):  %.2f s\n", b - a
    printf "until the queue is empty:  %.2f s\n", c - a
}'
