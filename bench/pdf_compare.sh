#!/usr/bin/env bash
# Exports the twelve-month fixture project and the two projects of vellora_pdf_variants with two
# builds of vellora-cli and checks that the PDFs are the same apart from their creation date.
# Usage: bench/pdf_compare.sh REFERENCE_BUILD_DIR [BUILD_DIR] [WORK_DIR]
set -euo pipefail
reference=${1:?usage: $0 REFERENCE_BUILD_DIR [BUILD_DIR] [WORK_DIR]}
build=${2:-build}
work=${3:-$(mktemp -d)}
cmake --build "$build" --target vellora_pdf_fixture vellora_pdf_variants vellora_cli >/dev/null
[ -f "$work/fixture/calendar.vel" ] || "$build/bin/vellora_pdf_fixture" "$work/fixture" >/dev/null
[ -f "$work/variants/a.vel" ] || "$build/bin/vellora_pdf_variants" "$work/variants" >/dev/null
export QT_QPA_PLATFORM=offscreen

strip_date() { grep -av 'CreationDate' "$1"; }

status=0
for project in fixture/calendar variants/a variants/b; do
    name=${project//\//-}
    # A missing picture of the variants makes both exit with 3 (placeholders drawn).
    "$reference/bin/vellora-cli" pdf "$work/$project.vel" "$work/$name.reference.pdf" \
        >"$work/$name.reference.log" 2>&1 || true
    "$build/bin/vellora-cli" pdf "$work/$project.vel" "$work/$name.pdf" >"$work/$name.log" 2>&1 ||
        true
    if cmp -s <(strip_date "$work/$name.reference.pdf") <(strip_date "$work/$name.pdf") &&
        cmp -s "$work/$name.reference.log" "$work/$name.log"; then
        echo "same:      $project ($(stat -c %s "$work/$name.pdf") bytes)"
    else
        echo "DIFFERENT: $project (see $work/$name.pdf and .log)"
        status=1
    fi
done
exit $status
