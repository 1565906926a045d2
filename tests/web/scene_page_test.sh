#!/usr/bin/env bash
# The commands docs/your-scene.md gives for a scene of your own in a browser,
# run as given from the top of the source tree: the worked example's page is
# built into build-web/ and headless Chromium saves a screenshot of it.
# Usage: scene_page_test.sh SOURCE_DIR OUT_DIR
set -euo pipefail
cd "$1"
out=$2
mkdir -p "$out"
rm -f "$out/your_scene.png"

export NODE_PATH=/usr/share/nodejs    # Debian's emscripten needs it to link
emcmake cmake -S . -B build-web
cmake --build build-web --target your_scene -j2
web/browser.py screenshot build-web "$out/your_scene.png" examples/your_scene/your_scene.html

for f in your_scene.html your_scene.js your_scene.wasm; do
  test -s "build-web/examples/your_scene/$f" || { echo "FAILED: no $f" >&2; exit 1; }
done
test -s "$out/your_scene.png" || { echo "FAILED: no screenshot" >&2; exit 1; }
echo "the page and its screenshot are there"
