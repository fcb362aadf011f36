#!/usr/bin/env bash
# The built program on a real X server: started with a project, its window must appear titled
# "Vellora: " + that path, and Ctrl+Q must end it with status 0 within a few seconds. Without a
# display it must say so in one line.
# Usage: EndToEnd.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
# Under the sanitizers: system libraries' own leaks are not the program's.
export LSAN_OPTIONS="suppressions=$here/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program keeps its settings beside itself in a build: run a private copy.
mkdir "$work/prog"
cp "$bin/vellora" "$bin/librastrel.so" "$bin/help.html" "$work/prog/"

# No display: one line, status 1, no Qt abort.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/prog/vellora" 2>"$work/nodisplay.txt"
status=$?
set -e
lines=$(wc -l <"$work/nodisplay.txt")
if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "no display" "$work/nodisplay.txt"; then
    echo "FAIL: without a display: status $status, $lines lines:"; cat "$work/nodisplay.txt"; exit 1
fi

# An empty calendar for 2026 (an all-empty record is 1944 bytes: version 1, the year, zeros).
project="$work/calendar.vel"
{ printf '\x01\x00\x00\x00\xea\x07\x00\x00'; head -c 1936 /dev/zero; } >"$project"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

cat >"$work/session.sh" <<'INNER'
set -u
prog=$1 project=$2
"$prog" "$project" >"${project%/*}/vellora.log" 2>&1 &
pid=$!
title="^Vellora: ${project//./\\.}\$"
id=""
for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) || true
    [ -n "$id" ] && break
    sleep 0.1
done
if [ -z "$id" ]; then
    echo "FAIL: no window titled 'Vellora: $project'"; kill "$pid"; cat "${project%/*}/vellora.log"; exit 1
fi
echo "window $id: $(xdotool getwindowname "$id")"
xdotool windowfocus --sync "$id"
xdotool key ctrl+q
for _ in $(seq 1 80); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: still running 8 s after Ctrl+Q"; kill "$pid"; exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "${project%/*}/vellora.log"; exit 1; }
echo "exited 0 after Ctrl+Q"
INNER
xvfb-run -a -s "-screen 0 1600x1200x24" bash "$work/session.sh" "$work/prog/vellora" "$project"
echo "1 passed, 0 failed"
