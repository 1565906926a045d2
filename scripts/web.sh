#!/usr/bin/env bash
# Builds the viewer for the web browser into build-web/ (index.html opens it;
# the examples' pages sit under build-web/examples/), or one scene file of
# your own into build-web/NAME/index.html.
#   web.sh [FILE.cpp]    with no display: saves a screenshot of the page from
#                        headless Chromium and prints its path
#                        (build-web/screenshot.png, or
#                        build-web/NAME/screenshot.png); with a display: serves
#                        the page and opens it in Chromium
#   web.sh [FILE.cpp] --serve [PORT]  serves build-web/ on 127.0.0.1 and prints
#                        the page's address; Ctrl-C stops it
# FILE.cpp is a scene program's one source file: it includes
# <quorvane/quorvane.h> and its main calls startViewer (docs/your-scene.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-web"

scene=""
if [[ "${1:-}" == *.cpp ]]; then
  [ -f "$1" ] || { echo "web.sh: no file $1" >&2; exit 2; }
  scene=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  shift
fi

mode=screenshot
port=""
case "${1:-}" in
  --serve) mode=serve; port=${2:-} ;;
  "") [ -n "${DISPLAY:-}" ] && mode=open ;;
  *) echo "usage: web.sh [FILE.cpp] [--serve [PORT]]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}  # Debian's acorn, for emcc
# emcmake tells on stderr how it called cmake; only errors are of interest.
if [ -n "$scene" ]; then
  name=$(basename "$scene" .cpp)
  page="$name/index.html"
  emcmake cmake -S "$root/web/scene" -B "$build/$name/build" -DQUORVANE_SCENE="$scene" \
    -DQUORVANE_PAGE_DIR="$build/$name" 2> >(grep -v "^configure: cmake" >&2) >/dev/null
  cmake --build "$build/$name/build" -j"$(nproc)" >/dev/null
  shot="$build/$name/screenshot.png"
else
  page=index.html
  emcmake cmake -S "$root" -B "$build" 2> >(grep -v "^configure: cmake" >&2) >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
  shot="$build/screenshot.png"
fi

browser_py="$root/web/browser.py"
# Debian's Python, which sees python3-websocket and python3-pil, whatever
# python3 comes first on PATH.
python=/usr/bin/python3
case "$mode" in
  screenshot)
    "$python" "$browser_py" screenshot "$build" "$shot" "$page"
    echo "$shot"
    ;;
  serve)
    echo "page: $page" >&2
    exec "$python" "$browser_py" serve "$build" $port
    ;;
  open)
    server=""
    stop_server() { [ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null || true; }
    trap stop_server EXIT
    coproc SERVE { exec "$python" "$browser_py" serve "$build" $port; }
    server=$SERVE_PID
    read -r address <&"${SERVE[0]}"
    echo "$address"
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium refuses root otherwise
    chromium "${sandbox[@]}" --user-data-dir="$(mktemp -d)" "${address}$page" >/dev/null 2>&1 || true
    ;;
esac
