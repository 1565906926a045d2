#!/usr/bin/env bash
# The run command with a program, without a display: it builds the example in
# a build folder of its own, saves its screenshot, and in record mode a GIF and
# numbered PNGs, and prints their paths. The pictures must be the example's.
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
python3 -B tests/run_command/check_picture.py "$out" 640 480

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
python3 -B tests/run_command/check_picture.py "$QUORVANE_RUN_BUILD/record-your_scene/frame-00001.png" 640 480
# The pinwheel turns: the first and last frames differ.
[ "$(compare -metric AE "$QUORVANE_RUN_BUILD/record-your_scene/frame-00001.png" \
     "$QUORVANE_RUN_BUILD/record-your_scene/frame-00150.png" null: 2>&1 || true)" != 0 ] \
  || { echo "FAIL: the recording stands still"; exit 1; }

if scripts/run.sh no_such_program 2>/dev/null; then echo "FAIL: an unknown program ran"; exit 1; fi
echo "run command: screenshot, recording and unknown program as expected"
