#!/usr/bin/env bash
# Builds a scene program and starts it:
#   run.sh [PROGRAM [ARGS...]]           on the display, or a screenshot without one
#   run.sh --record [PROGRAM [ARGS...]]  a few seconds as an animated GIF and numbered PNGs
# PROGRAM is the name of a program built here (an example: shapes, lit_mesh,
# point_lists, keys_and_pace, scoreboard, your_scene) or the path of any scene program;
# without it, the viewer. With no display, it runs for about two seconds in a
# private Xvfb and saves a screenshot in the build folder. Prints the paths saved.
# QUORVANE_RUN_BUILD names another build folder than build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_RUN_BUILD:-$root/build}
record_seconds=${RECORD_SECONDS:-3}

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
if [[ "$program" == */* ]]; then
  binary=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  [ -x "$binary" ] || { echo "run.sh: $program is not a program" >&2; exit 2; }
  name=$(basename "$binary")
else
  name=$program
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF \
    -DQUORVANE_EXAMPLES=ON -DQUORVANE_GALLERY=OFF -DQUORVANE_BENCH=OFF >/dev/null
  if ! cmake --build "$build" --target "$name" -j"$(nproc)" >/dev/null; then
    echo "run.sh: could not build a program named $name" >&2
    exit 2
  fi
  binary=$(find "$build" -path "$build/CMakeFiles" -prune -o -type f -name "$name" -perm -u+x -print | head -n 1)
  [ -n "$binary" ] || { echo "run.sh: $name is not a program" >&2; exit 2; }
fi

if [ "$record" = 0 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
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

if [ "$record" = 0 ]; then
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "run.sh: $name ended within 2 s" >&2
    exit 1
  fi
  shot="$build/screenshot.png"
  [ "$name" = quorvane ] || shot="$build/screenshot-$name.png"
  import -window "$window" "$shot"
  echo "$shot"
  exit 0
fi

# Record: screenshots as fast as they come for record_seconds, then a GIF whose
# frame delay is the mean time between them.
frames="$build/record-$name"
rm -rf "$frames"
mkdir -p "$frames"
sleep 0.5  # past the first frames
count=0
started=$(date +%s%N)
while :; do
  elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$elapsed" -lt $((record_seconds * 1000)) ] || break
  count=$((count + 1))
  import -window "$window" "$(printf '%s/frame-%03d.png' "$frames" "$count")"
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "run.sh: $name ended while recording" >&2
  exit 1
fi
delay=$(( (elapsed / count + 5) / 10 ))  # hundredths of a second per frame
gif="$build/record-$name.gif"
convert -delay "$delay" -loop 0 "$frames"/frame-*.png "$gif"
echo "$gif"
echo "$frames/frame-001.png ... $(printf 'frame-%03d.png' "$count") ($count frames, ${delay}0 ms apart)"
