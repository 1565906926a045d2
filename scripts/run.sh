#!/usr/bin/env bash
# Builds a scene program and starts it:
#   run.sh [PROGRAM [ARGS...]]           on the display, or a screenshot without one
#   run.sh --record [PROGRAM [ARGS...]]  three seconds of scene (150 frames) as an animated GIF
#                                        and numbered PNGs, off-screen through quorvane-record
#   run.sh --live FILE.cpp [ARGS...]     the scene FILE.cpp builds, rebuilt and swapped in on
#                                        every save, through quorvane-live (docs/live.md)
# PROGRAM is the name of a program built here (an example: shapes, lit_mesh,
# point_lists, keys_and_pace, scoreboard, solar_system, function_plot, catch_game,
# robot_arm, fountain, globe, lit_model, your_scene), run in its own folder, or
# the path of any scene program, run where run.sh is; without it, the viewer. Only
# programs: a name CMake knows otherwise (install, clean, a library) is refused.
# With no display, it runs for about two seconds in a private Xvfb and saves
# a screenshot of its window, whatever its title, in the build folder:
# screenshot.png for the viewer, screenshot-NAME.png for a program built
# here and screenshot-NAME-HASH.png for one given by path (HASH names its
# folder; the recordings' names follow the same rule). Prints the paths
# saved. A program that ends before its window opens is reported at once
# with its exit status.
# QUORVANE_RUN_BUILD names another build folder than build/; RECORD_FRAMES
# another number of frames to record; QUORVANE_JOBS how many jobs it builds with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${QUORVANE_RUN_BUILD:-$root/build}")  # cmake runs from $root
record_frames=${RECORD_FRAMES:-150}

record=0
live=""
if [ "${1:-}" = "--record" ]; then
  record=1
  shift
elif [ "${1:-}" = "--live" ]; then
  [ $# -ge 2 ] || { echo "usage: run.sh --live FILE.cpp [ARGS...]" >&2; exit 2; }
  [ -f "$2" ] || { echo "run.sh: $2 is not a file" >&2; exit 2; }
  live=$(realpath "$2")  # a path of its own, never read as an option
  shift 2
fi
program=${1:-quorvane}
[ -n "$live" ] || [ $# -eq 0 ] || shift

"$root/scripts/setup.sh" run

# The default preset, without what needs the test packages (setup.sh test),
# and with CMake's code model asked for: it says which targets are programs.
configured=0
configure() {
  [ "$configured" = 0 ] || return 0
  configured=1
  mkdir -p "$build/.cmake/api/v1/query"
  : >"$build/.cmake/api/v1/query/codemodel-v2"
  (cd "$root" && cmake --preset default -B "$build" -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF \
    -DQUORVANE_BENCH=OFF) >/dev/null
}
# The file of the program NAME built here, built first; run.sh ends if there is none.
built_program() {  # name
  local name path
  while IFS=$'\t' read -r name path; do
    if [ "$name" = "$1" ]; then
      if ! cmake --build "$build" --target "$1" -j"${QUORVANE_JOBS:-$(nproc)}" >/dev/null; then
        echo "run.sh: could not build $1" >&2
        exit 2
      fi
      echo "$path"
      return
    fi
  done < <(cmake -DBUILD="$build" -P "$root/scripts/programs.cmake")
  echo "run.sh: $1 is not a program of this tree (its programs:" \
    "$(cmake -DBUILD="$build" -P "$root/scripts/programs.cmake" | cut -f1 | sort | tr '\n' ' ' | sed 's/ $//'))" >&2
  exit 2
}

# The program to run: quorvane-live with the file, a path as given, or a
# program of this tree built in build/.
if [ -n "$live" ]; then
  configure
  binary=$(built_program quorvane-live)
  name=live-$(basename "$live" .cpp)
  tag="$name-$(printf '%s' "$(dirname "$live")" | sha256sum | cut -c1-8)"
  set -- "$live" "$@"
elif [[ "$program" == */* ]]; then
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
  binary=$(built_program "$name")
  # A program of this tree runs in its own folder, where the build puts the
  # files it loads (the examples' pictures and models); one given by path
  # runs where run.sh was started, as any program does.
  cd "$(dirname "$binary")"
fi

# Record: the program off-screen on a virtual clock, every frame kept; the
# GIF shows each for its frame period.
if [ "$record" = 1 ]; then
  configure
  recorder=$(built_program quorvane-record)
  exec "$recorder" --frames "$record_frames" --gif "$build/record-$tag.gif" --png "$build/record-$tag" \
    "$binary" -- "$@"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary" "$@"
fi
# Off screen: the program in a private X server. The screenshot goes to the
# build folder, made here when a program is given by path before anything
# was built.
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

# The program's window: the X server is its own, started for it alone, so
# the window shown there is the program's, whatever its title says.
program_window() {
  local window
  for window in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    if xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$window"
      return
    fi
  done
}

start_xvfb
"$binary" "$@" &
pid=$!

# Up to 10 s for the window; a program that ends first is reported at once.
window=""
deadline=$((SECONDS + 10))
while :; do
  window=$(program_window)
  [ -z "$window" ] || break
  check_running "ended before opening a window"
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "run.sh: $name showed no window within 10 s" >&2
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
