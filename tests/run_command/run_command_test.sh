#!/usr/bin/env bash
# The run command with a program, without a display: it builds the example in
# a build folder of its own, saves its screenshot, in record mode a GIF and
# numbered PNGs, and in live mode the screenshot of quorvane-live's window,
# and prints their paths. The pictures must be the example's.
# Every example runs through it, whatever title its window has; only programs
# run, never CMake's own targets. Then programs given by path: into a build
# folder not made yet, two of one name in different folders, names
# ImageMagick would read as patterns, and programs that end before opening a
# window.
#   run_command_test.sh SOURCE WORK
set -euo pipefail
cd "$1"
export QUORVANE_RUN_BUILD=$2
unset DISPLAY

printed=$QUORVANE_RUN_BUILD/printed
mkdir -p "$QUORVANE_RUN_BUILD"
{
scripts/run.sh your_scene
} >"$printed"
out=$(cat "$printed")
echo "$out"
[ "$out" = "$QUORVANE_RUN_BUILD/screenshot-your_scene.png" ] || { echo "FAIL: printed $out"; exit 1; }
/usr/bin/python3 -B tests/run_command/check_picture.py "$out" 640 480

{
scripts/run.sh --record your_scene
} >"$printed"
out=$(cat "$printed")
echo "$out"
gif=$(echo "$out" | sed -n 1p)
[ "$gif" = "$QUORVANE_RUN_BUILD/record-your_scene.gif" ] || { echo "FAIL: printed $gif"; exit 1; }
[ "$(echo "$out" | sed -n 2p)" = "$QUORVANE_RUN_BUILD/record-your_scene/frame-00001.png ... frame-00150.png" ] \
  || { echo "FAIL: printed $out"; exit 1; }
# Every frame a PNG; the GIF leaves out frame 1, shown for 1 ms before the first timer frame.
[ "$(ls "$QUORVANE_RUN_BUILD"/record-your_scene/frame-*.png | wc -l)" = 150 ] || { echo "FAIL: not 150 PNGs"; exit 1; }
[ "$(identify "$gif" | wc -l)" = 149 ] || { echo "FAIL: $(identify "$gif" | wc -l) frames in the GIF"; exit 1; }
[ "$(identify -format '%T ' "$gif" | tr ' ' '\n' | sort -u | tr -d '\n')" = 2 ] \
  || { echo "FAIL: GIF delays are not all 20 ms"; exit 1; }
/usr/bin/python3 -B tests/run_command/check_picture.py "$QUORVANE_RUN_BUILD/record-your_scene/frame-00001.png" 640 480
# The pinwheel turns: the first and last frames differ.
[ "$(compare -metric AE "$QUORVANE_RUN_BUILD/record-your_scene/frame-00001.png" \
     "$QUORVANE_RUN_BUILD/record-your_scene/frame-00150.png" null: 2>&1 || true)" != 0 ] \
  || { echo "FAIL: the recording stands still"; exit 1; }

# Live: quorvane-live on the worked example's file, built by the run command;
# its screenshot shows the pinwheel.
{
scripts/run.sh --live examples/your_scene/scene.cpp
} >"$printed"
out=$(cat "$printed")
echo "$out"
[[ "$out" == "$QUORVANE_RUN_BUILD/screenshot-live-scene-"????????.png ]] || { echo "FAIL: printed $out"; exit 1; }
/usr/bin/python3 -B tests/run_command/check_picture.py "$out" 640 480

if scripts/run.sh no_such_program 2>/dev/null; then echo "FAIL: an unknown program ran"; exit 1; fi
echo "run command: screenshot, recording and unknown program as expected"

# Every example, each window found whatever its title (catch_game,
# function_plot and solar_system give their own); each screenshot must show
# its example and no other.
shots=()
for source in examples/*.cpp examples/your_scene; do
  example=$(basename "$source" .cpp)
  shot=$(scripts/run.sh "$example")
  [ "$shot" = "$QUORVANE_RUN_BUILD/screenshot-$example.png" ] || { echo "FAIL: run.sh $example printed $shot"; exit 1; }
  shots+=("$example=$shot")
done
/usr/bin/python3 -B tests/run_command/check_shots.py "${shots[@]}"

# Programs only: CMake's own targets and a library are refused, and nothing
# of them runs: the build's prefix stays empty, the programs built stay.
prefix=$QUORVANE_RUN_BUILD/prefix
rm -rf "$prefix"
cmake -B "$QUORVANE_RUN_BUILD" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
built=$(find "$QUORVANE_RUN_BUILD" -type f -name your_scene -perm -u+x | head -n 1)
for target in install clean all quorvane_toolkit; do
  if message=$(scripts/run.sh "$target" 2>&1 >/dev/null); then echo "FAIL: run.sh $target succeeded"; exit 1; fi
  [[ "$message" == "run.sh: $target is not a program of this tree (its programs: "*your_scene*")" ]] \
    || { echo "FAIL: run.sh $target said: $message"; exit 1; }
done
[ ! -e "$prefix" ] || { echo "FAIL: run.sh install installed $(find "$prefix" -type f | wc -l) files"; exit 1; }
[ -x "$built" ] || { echo "FAIL: run.sh clean removed $built"; exit 1; }
echo "run command: every example found by its window and shown; CMake's own targets refused"

# Two programs named alike in two folders: the worked example and the shapes
# example. The name holds %d and [1], which ImageMagick would read as a
# frame number and a frame selection.
cmake --build "$QUORVANE_RUN_BUILD" --target shapes -j2 >/dev/null
programs=$QUORVANE_RUN_BUILD/programs
rm -rf "$programs"
mkdir -p "$programs/one" "$programs/two"
odd='scene%d[1]'
cp "$(find "$QUORVANE_RUN_BUILD" -type f -name your_scene -perm -u+x | head -n 1)" "$programs/one/$odd"
cp "$(find "$QUORVANE_RUN_BUILD" -type f -name shapes -perm -u+x | head -n 1)" "$programs/two/$odd"

# A build folder that does not exist yet, as in a fresh clone.
fresh=$QUORVANE_RUN_BUILD/fresh
rm -rf "$fresh"
one=$(QUORVANE_RUN_BUILD=$fresh scripts/run.sh "$programs/one/$odd")
echo "$one"
case "$one" in "$fresh/screenshot-$odd-"*.png) ;; *) echo "FAIL: printed $one"; exit 1 ;; esac
[ -f "$one" ] || { echo "FAIL: $one does not exist"; exit 1; }
/usr/bin/python3 -B tests/run_command/check_picture.py "$one" 640 480
two=$(QUORVANE_RUN_BUILD=$fresh scripts/run.sh "$programs/two/$odd")
echo "$two"
[ "$two" != "$one" ] && [ -f "$two" ] || { echo "FAIL: the second $odd printed $two"; exit 1; }
# The first picture is still the pinwheel; the second, the shapes, is not.
/usr/bin/python3 -B tests/run_command/check_picture.py "$one" 640 480
if /usr/bin/python3 -B tests/run_command/check_picture.py "$two" 640 480 >/dev/null 2>&1; then
  echo "FAIL: $two shows the pinwheel, not the shapes"; exit 1
fi
[ "$(ls "$fresh" | wc -l)" = 2 ] || { echo "FAIL: $fresh holds $(ls "$fresh")"; exit 1; }

# Recorded in the build folder that has the recorder; ten frames are enough
# to show the names kept.
out=$(RECORD_FRAMES=10 scripts/run.sh --record "$programs/one/$odd")
echo "$out"
gif=$(echo "$out" | sed -n 1p)
case "$gif" in "$QUORVANE_RUN_BUILD/record-$odd-"*.gif) ;; *) echo "FAIL: printed $gif"; exit 1 ;; esac
[ -f "$gif" ] || { echo "FAIL: $gif does not exist"; exit 1; }
frames_dir=${gif%.gif}
[ "$(ls "$frames_dir"/frame-*.png | wc -l)" = 10 ] || { echo "FAIL: not 10 PNGs in $frames_dir"; exit 1; }
/usr/bin/python3 -B tests/run_command/check_picture.py "$frames_dir/frame-00001.png" 640 480

# Programs that end before opening a window are reported at once, with their
# exit status (the window is waited for up to 10 s otherwise). The time is
# taken from when the program ended, past set-up and the X server's start,
# which a busy machine may slow.
stamp=$QUORVANE_RUN_BUILD/ended-at
printf '#!/bin/sh\ndate +%%s%%N >"%s"\nexit 3\n' "$stamp" >"$programs/exits"
chmod +x "$programs/exits"
for case in "/bin/true:exit status 0" "$programs/exits:exit status 3"; do
  program=${case%%:*}
  rm -f "$stamp"
  if message=$(scripts/run.sh "$program" 2>&1 >/dev/null); then
    echo "FAIL: run.sh $program succeeded"; exit 1
  fi
  now=$(date +%s%N)
  echo "$message"
  [[ "$message" == *"ended before opening a window (${case#*:})"* ]] || { echo "FAIL: run.sh $program said: $message"; exit 1; }
  [ "$program" = /bin/true ] && continue  # it leaves no time stamp
  [ -s "$stamp" ] || { echo "FAIL: $program did not run"; exit 1; }
  waited=$(( (now - $(cat "$stamp")) / 1000000 ))
  [ "$waited" -le 3000 ] || { echo "FAIL: run.sh reported $program $waited ms after it ended"; exit 1; }
done
echo "run command: programs by path, odd names and programs that end at once as expected"
