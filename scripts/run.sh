#!/usr/bin/env bash
# Builds the viewer and starts it. With no display, runs it for about two
# seconds in a private Xvfb and saves a screenshot in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvane -j"$(nproc)" >/dev/null

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$build/quorvane" "$@"
fi

. "$root/scripts/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
"$build/quorvane" "$@" &
viewer=$!
sleep 2
shot="$build/screenshot.png"
window=$(xdotool search --sync --name '^Quorvane - Computer Science$' | head -n 1)
import -window "$window" "$shot"
kill "$viewer" 2>/dev/null || true
wait "$viewer" 2>/dev/null || true
echo "$shot"
