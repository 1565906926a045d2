#!/usr/bin/env bash
# Builds the viewer for the web browser into build-web/ (index.html opens it;
# the examples' pages sit under build-web/examples/).
#   web.sh               with no display: saves a screenshot of the page from
#                        headless Chromium and prints its path
#                        (build-web/screenshot.png); with a display: serves
#                        the page and opens it in Chromium
#   web.sh --serve [PORT]  serves build-web/ on 127.0.0.1 and prints the
#                        address; Ctrl-C stops it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-web"

mode=screenshot
port=""
case "${1:-}" in
  --serve) mode=serve; port=${2:-} ;;
  "") [ -n "${DISPLAY:-}" ] && mode=open ;;
  *) echo "usage: web.sh [--serve [PORT]]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}  # Debian's acorn, for emcc
# emcmake tells on stderr how it called cmake; only errors are of interest.
emcmake cmake -S "$root" -B "$build" 2> >(grep -v "^configure: cmake" >&2) >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

browser_py="$root/web/browser.py"
# Debian's Python, which sees python3-websocket and python3-pil, whatever
# python3 comes first on PATH.
python=/usr/bin/python3
case "$mode" in
  screenshot)
    "$python" "$browser_py" screenshot "$build" "$build/screenshot.png"
    echo "$build/screenshot.png"
    ;;
  serve)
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
    chromium "${sandbox[@]}" --user-data-dir="$(mktemp -d)" "${address}index.html" >/dev/null 2>&1 || true
    ;;
esac
