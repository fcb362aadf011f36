#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build (build/) and
# once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vellora_install_packages

export QT_QPA_PLATFORM=offscreen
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
vellora_build build -DCMAKE_BUILD_TYPE=Release
(cd build && ctest --output-on-failure -j"$(nproc)")

echo "== Sanitizer build and tests =="
vellora_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORA_SANITIZE=ON -DVELLORA_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
