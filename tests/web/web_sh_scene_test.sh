#!/usr/bin/env bash
# One command for a scene file of one's own: scripts/web.sh FILE.cpp, with no
# display, builds build-web/NAME/index.html and saves a screenshot of it. Run
# on the shapes example; the screenshot must show the scene, not a blank page.
# Usage: web_sh_scene_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
rm -rf build-web/shapes
shot=$(env -u DISPLAY scripts/web.sh examples/shapes.cpp)
for f in index.html index.js index.wasm; do
  test -s "build-web/shapes/$f" || { echo "FAILED: no build-web/shapes/$f" >&2; exit 1; }
done
test "$shot" = "$PWD/build-web/shapes/screenshot.png" || { echo "FAILED: web.sh printed $shot" >&2; exit 1; }
/usr/bin/python3 - "$shot" <<'PY'
import sys
sys.path.insert(0, "scripts")
import pictures
picture = pictures.read(sys.argv[1])
colours = {picture.pixel(x, y) for y in range(0, picture.height, 4) for x in range(0, picture.width, 4)}
# The page alone (white, the heading, the clear colour) has a handful of colours.
assert len(colours) > 20, "the screenshot shows %d colours: no scene drawn" % len(colours)
print("the page and its screenshot are there (%d colours)" % len(colours))
PY
