#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: every file in its place, a valid desktop entry, the
# kernel library found from the installed programs, and the installed window program writing
# its files to the user's data folder instead of its own.
# Usage: InstallLayout.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "FAIL: $*"; exit 1; }
for f in bin/vellora bin/vellora-cli lib/vellora/librastrel.so share/vellora/help.html \
         share/applications/vellora.desktop share/icons/hicolor/scalable/apps/vellora.svg \
         share/mime/packages/vellora.xml; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
[ ! -e "$prefix/bin/librastrel.so" ] || fail "librastrel.so in bin/"
desktop-file-validate "$prefix/share/applications/vellora.desktop" || fail "desktop entry"
grep -q '<glob pattern="\*\.vel"/>' "$prefix/share/mime/packages/vellora.xml" || fail "MIME glob"

# The installed command-line tool draws a page, so the kernels were found in lib/vellora.
{ printf '\x01\x00\x00\x00\xea\x07\x00\x00'; head -c 1936 /dev/zero; } >"$work/c.vel"
QT_QPA_PLATFORM=offscreen "$prefix/bin/vellora-cli" png "$work/c.vel" --month 3 -o "$work/p.png" \
    --dpi 20 2>"$work/cli.log" || { cat "$work/cli.log"; fail "installed vellora-cli"; }
[ -s "$work/p.png" ] || fail "no page drawn"

# The installed program keeps its files in the user's data folder.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=offscreen timeout 30 "$prefix/bin/vellora" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 250); do
    [ -e "$XDG_DATA_HOME/vellora/InstallData.bin" ] && break
    sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -e "$XDG_DATA_HOME/vellora/InstallData.bin" ] || { cat "$work/run.log"; fail "no InstallData.bin in the user's data folder"; }
[ ! -e "$prefix/bin/InstallData.bin" ] && [ ! -e "$prefix/bin/Vellora.ini" ] || fail "wrote into bin/"
echo "1 passed, 0 failed"
