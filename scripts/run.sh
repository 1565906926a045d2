#!/usr/bin/env bash
# Builds a scene program and starts it:
#   run.sh [PROGRAM [ARGS...]]           on the display, or a screenshot without one
#   run.sh --record [PROGRAM [ARGS...]]  three seconds of scene (150 frames) as an animated GIF
#                                        and numbered PNGs, off-screen through quorvane-record
# PROGRAM is the name of a program built here (an example: shapes, lit_mesh,
# point_lists, keys_and_pace, scoreboard, solar_system, function_plot, catch_game,
# your_scene) or the path of any scene program;
# without it, the viewer. With no display, it runs for about two seconds in a
# private Xvfb and saves a screenshot in the build folder: screenshot.png for
# the viewer, screenshot-NAME.png for a program built here and
# screenshot-NAME-HASH.png for one given by path (HASH names its folder; the
# recordings' names follow the same rule). Prints the paths saved. A program
# that ends before its window opens is reported at once with its exit status.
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
  folder=$(cd "$(dirname "$program")" 2>/dev/null && pwd) || folder=/nonexistent
  binary=$folder/$(basename "$program")
  [ -f "$binary" ] && [ -x "$binary" ] || { echo "run.sh: $program is not a program" >&2; exit 2; }
  name=$(basename "$binary")
  # Programs of one name in different folders keep pictures of their own:
  # the names of these carry a short hash of the program's folder.
  tag="$name-$(printf '%s' "$folder" | sha256sum | cut -c1-8)"
else
  name=$program
  tag=$name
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
  exec "$build/offscreen/quorvane-record" --frames "$record_frames" --gif "$build/record-$tag.gif" \
    --png "$build/record-$tag" "$binary" -- "$@"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary" "$@"
fi
# Off screen: the program in a private X server, found by its window title.
# The screenshot goes to the build folder, made here when a program is given
# by path before anything was built.
mkdir -p "$build"
# ImageMagick reads %d, [...] and a leading "format:" in a file name as
# patterns, and a program's name may hold any of them: the screenshot is
# written under a plain name in a folder of our own and renamed to its own after.
work=$(mktemp -d /tmp/quorvane-run.XXXXXX)
. "$root/scripts/xvfb.sh"
pid=""
stop_all() {  # whatever happens, leave no program, no X server and no work folder behind
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap stop_all EXIT

# Says how the program ended, once it has; stops run.sh if it has.
check_running() {  # what it was doing when it ended
  kill -0 "$pid" 2>/dev/null && return 0
  local status=0
  wait "$pid" || status=$?
  pid=""
  if [ "$status" -gt 128 ]; then
    echo "run.sh: $name $1 (killed by signal $((status - 128)))" >&2
  else
    echo "run.sh: $name $1 (exit status $status)" >&2
  fi
  exit 1
}

start_xvfb
"$binary" "$@" &
pid=$!

# Up to 10 s for the window; a program that ends first is reported at once.
window=""
deadline=$((SECONDS + 10))
while :; do
  window=$(xdotool search --name '^Quorvane - Computer Science$' 2>/dev/null | head -n 1 || true)
  [ -z "$window" ] || break
  check_running "ended before opening a window"
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "run.sh: no viewer window appeared within 10 s" >&2
    exit 1
  fi
  sleep 0.1
done

sleep 2
check_running "ended within 2 s"
shot="$build/screenshot.png"
[ "$tag" = quorvane ] || shot="$build/screenshot-$tag.png"
import -window "$window" "png:$work/screenshot.png"
mv -f "$work/screenshot.png" "$shot"
echo "$shot"
