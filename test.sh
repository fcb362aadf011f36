#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the release build (build/)
# and once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then the tests
# of the overlapped printing under ThreadSanitizer (build-tsan/). The builds treat warnings as
# errors. The end-to-end test starts the real program under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vellora_install_packages

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    chmod 700 "$XDG_RUNTIME_DIR"
fi

# A CUPS daemon and a cups-pdf queue for the printing tests (they fail without one).
source scripts/cups-test-queue.sh
trap vellora_cups_stop EXIT
vellora_cups_start || echo "CUPS could not be set up: the printing tests will fail" >&2

echo "== Release build and tests =="
vellora_build release
ctest --preset release -j"$(nproc)"

echo "== Sanitizer build and tests =="
vellora_build sanitize
ctest --preset sanitize -j"$(nproc)"

# Pages drawn and sent on a second thread while the next is composed: the print and export
# tests that run it, under ThreadSanitizer (about two minutes from a cold build).
echo "== ThreadSanitizer build and tests =="
vellora_build thread
ctest --preset thread -j"$(nproc)"
