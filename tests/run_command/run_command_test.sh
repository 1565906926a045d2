#!/usr/bin/env bash
# The run command with a program, without a display: it builds the example in
# a build folder of its own, saves its screenshot, and in record mode a GIF and
# numbered PNGs, and prints their paths. The pictures must be the example's.
#   run_command_test.sh SOURCE WORK
set -euo pipefail
cd "$1"
export QUORVANE_RUN_BUILD=$2
unset DISPLAY
export RECORD_SECONDS=2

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
frames=$(identify "$gif" | wc -l)
[ "$frames" -ge 3 ] || { echo "FAIL: $frames frames in the GIF"; exit 1; }
[ "$(ls "$QUORVANE_RUN_BUILD"/record-your_scene/frame-*.png | wc -l)" = "$frames" ] || { echo "FAIL: PNGs and GIF frames differ"; exit 1; }
python3 -B tests/run_command/check_picture.py "$QUORVANE_RUN_BUILD/record-your_scene/frame-001.png" 640 480
# The pinwheel turns: the first and last frames differ.
[ "$(compare -metric AE "$QUORVANE_RUN_BUILD/record-your_scene/frame-001.png" \
     "$(ls "$QUORVANE_RUN_BUILD"/record-your_scene/frame-*.png | tail -n 1)" null: 2>&1 || true)" != 0 ] \
  || { echo "FAIL: the recording stands still"; exit 1; }

if scripts/run.sh no_such_program 2>/dev/null; then echo "FAIL: an unknown program ran"; exit 1; fi
echo "run command: screenshot, recording and unknown program as expected"
