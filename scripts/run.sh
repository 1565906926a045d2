#!/usr/bin/env bash
# Builds the viewer and starts it. With no display, runs it for about two
# seconds in a private Xvfb and saves a screenshot in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh" run
# Only the viewer: the tests, examples and benchmarks need what setup.sh test brings.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_TESTS=OFF -DQUORVANE_EXAMPLES=OFF -DQUORVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target quorvane -j"$(nproc)" >/dev/null

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$build/quorvane" "$@"
fi

. "$root/scripts/xvfb.sh"
viewer=""
stop_all() {  # whatever happens, leave no viewer and no X server behind
  if [ -n "$viewer" ]; then
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
  fi
  stop_xvfb
}
trap stop_all EXIT
start_xvfb
"$build/quorvane" "$@" &
viewer=$!
sleep 2
if ! kill -0 "$viewer" 2>/dev/null; then
  echo "run.sh: the viewer ended within 2 s" >&2
  exit 1
fi
# Bounded: --sync alone would wait for ever if the window never appears.
window=$(timeout 10 xdotool search --sync --name '^Quorvane - Computer Science$' | head -n 1 || true)
if [ -z "$window" ]; then
  echo "run.sh: no viewer window appeared" >&2
  exit 1
fi
shot="$build/screenshot.png"
import -window "$window" "$shot"
echo "$shot"
