#!/usr/bin/env bash
# The commands of docs/offscreen.md, run as the guide gives them (the guide
# quotes them from here), with the programs of a build folder on PATH:
#   guide_commands.sh SOURCE BUILD WORK
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
export PATH="$build/offscreen:$build:$build/examples:$build/tests/offscreen:$PATH"

# Three seconds of the face as a GIF, and every frame as a PNG.
quorvane-record --frames 150 --gif face.gif --png frames quorvane
test -s face.gif && test -s frames/frame-00150.png

# A drag that turns the camera, then two keys, and the frames wanted.
cp "$source_dir/tests/offscreen/drag_and_keys.txt" .
quorvane-record --frames 60 --input drag_and_keys.txt --shot 30:turned.png --shot 60:keys.png keys_and_pace
test -s turned.png && test -s keys.png

# A smaller window, and a program's own arguments after --.
quorvane-record --frames 20 --size 320x240 --shot 20:small.png scene_probe -- plain
/usr/bin/python3 -c "import sys; from PIL import Image; sys.exit(Image.open('small.png').size != (320, 240))"

# A game played from its scripted input, watched as a GIF (docs/your-scene.md).
cp "$source_dir/examples/catch_game_input.txt" .
quorvane-record --frames 140 --input catch_game_input.txt --gif catch.gif --shot 140:scored.png catch_game
test -s catch.gif && test -s scored.png

# A scene that never returns is stopped, and nothing is written.
if quorvane-record --timeout 2 --gif hang.gif scene_probe -- hang 3; then exit 1; fi
test ! -e hang.gif
echo "guide commands: as the guide says"
