#!/usr/bin/env bash
# Builds the viewer for the web browser into build-web/ (index.html opens it;
# the examples' pages sit under build-web/examples/), one scene file of your
# own into build-web/NAME/index.html, or a CMake project of your own into
# build-web/NAME/.
#   web.sh [FILE.cpp]    with no display: saves a screenshot of the page from
#                        headless Chromium and prints its path
#                        (build-web/screenshot.png, or
#                        build-web/NAME/screenshot.png); with a display: serves
#                        the page and opens it in Chromium
#   web.sh [FILE.cpp] --serve [PORT]  serves the pages on 127.0.0.1 (the
#                        viewer's and the examples', or the scene's) and prints
#                        the address; Ctrl-C stops it. A PORT another program
#                        has is an error; without one, a free port
#   web.sh --project DIR [--serve [PORT]]  the CMake project in DIR, built with
#                        emcmake into build-web/NAME/ (NAME: DIR's name); each
#                        program it gives quorvane_web_page() is a page there,
#                        and with no display each page's screenshot is saved
#                        beside it (PAGE.png) and its path printed
# Only the pages and the files they load are served, never the rest of the
# build folder (its cache, its links to the sources, other scenes' pages).
# FILE.cpp is a scene program's one source file: it includes
# <quorvane/quorvane.h> and its main calls startViewer (docs/your-scene.md).
# A project finds Quorvane as the guide shows: find_package(Quorvane) finds
# the web package of this tree, installed into build-web/package/, and
# FetchContent of Quorvane takes this tree instead of its repository.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-web"
usage="usage: web.sh [FILE.cpp | --project DIR] [--serve [PORT]]"

scene=""
project=""
if [[ "${1:-}" == *.cpp ]]; then
  [ -f "$1" ] || { echo "web.sh: no file $1" >&2; exit 2; }
  scene=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  shift
elif [ "${1:-}" = "--project" ]; then
  [ -n "${2:-}" ] || { echo "$usage" >&2; exit 2; }
  [ -f "$2/CMakeLists.txt" ] || { echo "web.sh: no CMakeLists.txt in $2" >&2; exit 2; }
  project=$(cd "$2" && pwd)
  shift 2
fi

mode=screenshot
port=""
case "${1:-}" in
  --serve) mode=serve; port=${2:-} ;;
  "") [ -n "${DISPLAY:-}" ] && mode=open ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" web
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}  # Debian's acorn, for emcc
jobs=${QUORVANE_JOBS:-$(nproc)}
# emcmake tells on stderr how it called cmake; only errors are of interest.
quiet_emcmake() { emcmake cmake "$@" 2> >(grep -v "^configure: cmake" >&2) >/dev/null; }
# This tree's pages: the web preset (CMakePresets.json) into build-web/.
build_tree() {
  (cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j"$jobs" >/dev/null)
}
if [ -n "$scene" ]; then
  name=$(basename "$scene" .cpp)
  serve_dir=$build/$name
  pages=(index.html)
  quiet_emcmake -S "$root/web/scene" -B "$build/$name/build" -DQUORVANE_SCENE="$scene" \
    -DQUORVANE_PAGE_DIR="$build/$name"
  cmake --build "$build/$name/build" -j"$jobs" >/dev/null
  shots=("$build/$name/screenshot.png")
elif [ -n "$project" ]; then
  name=$(basename "$project")
  [ "$name" != package ] || { echo "web.sh: a project named package would take build-web/package/" >&2; exit 2; }
  # The web package of this tree, for a project that finds it.
  build_tree
  cmake --install "$build" --prefix "$build/package" >/dev/null
  # Emscripten's CMake looks for packages only under the roots it is given.
  # Release: with no build type the page is twice the size. A project that
  # does not fetch Quorvane leaves the FetchContent setting unused.
  quiet_emcmake -S "$project" -B "$build/$name" -DCMAKE_FIND_ROOT_PATH="$build/package" \
    -DFETCHCONTENT_SOURCE_DIR_QUORVANE="$root" -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli
  cmake --build "$build/$name" -j"$jobs" >/dev/null
  serve_dir=$build/$name
  mapfile -t pages < <(cd "$serve_dir" && find . -name '*.html' -not -path './CMakeFiles/*' \
    -not -path './_deps/*' | sed 's|^\./||' | sort)
  if [ ${#pages[@]} -eq 0 ]; then
    echo "web.sh: $project built no page: give each program quorvane_web_page(TARGET) after its" \
      "add_executable (docs/your-scene.md, \"In a browser\")" >&2
    exit 1
  fi
  shots=()
  for page in "${pages[@]}"; do shots+=("$serve_dir/${page%.html}.png"); done
else
  serve_dir=$build
  build_tree
  # The viewer's page first (the one screenshot and the one opened), then the examples'.
  mapfile -t pages < <(echo index.html; cd "$serve_dir" && find examples -name '*.html' \
    -not -path '*/CMakeFiles/*' | sort)
  shots=("$build/screenshot.png")
fi

browser_py="$root/web/browser.py"
# Debian's Python, which sees python3-selenium, python3-websocket and
# python3-pil, whatever python3 comes first on PATH.
python=/usr/bin/python3
served=()
for page in "${pages[@]}"; do served+=(--page "$page"); done
case "$mode" in
  screenshot)
    for i in "${!shots[@]}"; do
      "$python" "$browser_py" screenshot "$serve_dir" "${shots[$i]}" "${pages[$i]}"
      echo "${shots[$i]}"
    done
    ;;
  serve)
    echo "pages: ${pages[*]}" >&2
    exec "$python" "$browser_py" serve "$serve_dir" $port "${served[@]}"
    ;;
  open)
    server=""
    profile=$(mktemp -d)
    stop_server() {
      [ -n "$server" ] && kill "$server" 2>/dev/null
      wait 2>/dev/null || true
      rm -rf "$profile"
    }
    trap stop_server EXIT
    coproc SERVE { exec "$python" "$browser_py" serve "$serve_dir" $port "${served[@]}"; }
    server=$SERVE_PID
    read -r address <&"${SERVE[0]}" || { wait "$server"; exit 1; }  # it said why
    echo "$address"
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium refuses root otherwise
    chromium "${sandbox[@]}" --user-data-dir="$profile" "${address}${pages[0]}" >/dev/null 2>&1 || true
    ;;
esac
