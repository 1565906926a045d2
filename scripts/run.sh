#!/usr/bin/env bash
# Builds a scene program and starts it:
#   run.sh [PROGRAM [ARGS...]]           on the display, or a screenshot without one
#   run.sh --record [PROGRAM [ARGS...]]  three seconds of scene (150 frames) as an animated GIF
#                                        and numbered PNGs, off-screen through quorvane-record
# PROGRAM is the name of a program built here (an example: shapes, lit_mesh,
# point_lists, keys_and_pace, your_scene) or the path of any scene program;
# without it, the viewer. With no display, it runs for about two seconds in a
# private Xvfb and saves a screenshot in the build folder. Prints the paths saved.
# QUORVANE_RUN_BUILD names another build folder than build/; RECORD_FRAMES
# another number of frames to record.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_RUN_BUILD:-$root/build}
record_frames=${RECORD_FRAMES:-150}

record=0
if [ "${1:-}" = "--record" ]; then
  record=1
  shift
fi
program=${1:-quorvane}
[ $# -eq 0 ] || shift

"$root/scripts/setup.sh" run

# The program to run: a path as given, or a target of this tree built in build/.
# Only the viewer and the examples: the tests, the gallery and the benchmarks
# need what setup.sh test brings.
configure() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF \
    -DQUORVANE_EXAMPLES=ON -DQUORVANE_GALLERY=OFF -DQUORVANE_BENCH=OFF >/dev/null
}
if [[ "$program" == */* ]]; then
  binary=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  [ -x "$binary" ] || { echo "run.sh: $program is not a program" >&2; exit 2; }
  name=$(basename "$binary")
else
  name=$program
  configure
  if ! cmake --build "$build" --target "$name" -j"$(nproc)" >/dev/null; then
    echo "run.sh: could not build a program named $name" >&2
    exit 2
  fi
  binary=$(find "$build" -path "$build/CMakeFiles" -prune -o -type f -name "$name" -perm -u+x -print | head -n 1)
  [ -n "$binary" ] || { echo "run.sh: $name is not a program" >&2; exit 2; }
fi

# Record: the program off-screen on a virtual clock, every frame kept; the
# GIF shows each for its frame period.
if [ "$record" = 1 ]; then
  configure
  if ! cmake --build "$build" --target quorvane-record -j"$(nproc)" >/dev/null; then
    echo "run.sh: could not build quorvane-record" >&2
    exit 2
  fi
  exec "$build/offscreen/quorvane-record" --frames "$record_frames" --gif "$build/record-$name.gif" \
    --png "$build/record-$name" "$binary" -- "$@"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary" "$@"
fi
# Off screen: the program in a private X server, found by its window title.
. "$root/scripts/xvfb.sh"
pid=""
stop_all() {  # whatever happens, leave no program and no X server behind
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_xvfb
}
trap stop_all EXIT
start_xvfb
"$binary" "$@" &
pid=$!

# Bounded: --sync alone would wait for ever if the window never appears.
window=$(timeout 10 xdotool search --sync --name '^Quorvane - Computer Science$' 2>/dev/null | head -n 1 || true)
if [ -z "$window" ]; then
  echo "run.sh: no viewer window appeared" >&2
  exit 1
fi

sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "run.sh: $name ended within 2 s" >&2
  exit 1
fi
shot="$build/screenshot.png"
[ "$name" = quorvane ] || shot="$build/screenshot-$name.png"
import -window "$window" "$shot"
echo "$shot"
