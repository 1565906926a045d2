#!/usr/bin/env bash
# A scene program outside this tree, built for the browser the ways
# docs/your-scene.md shows, with the same commands (the guide quotes them
# from here):
#   web_package_test.sh install      SOURCE WORK  the web build of SOURCE (its build-web/) installed
#                                                 into WORK/home/.local/quorvane-web
#   web_package_test.sh find_package SOURCE WORK  a CMake project against that install, a page each
#                                                 for a Release and a Debug build
#   web_package_test.sh fetchcontent SOURCE WORK  the same project's FetchContent form, of SOURCE
#   web_package_test.sh web_sh       SOURCE WORK  scripts/web.sh --project on the project
#   web_package_test.sh scene_tests  SOURCE WORK  a project with scene tests configures and builds for
#                                                 the browser, its scene tests left out
# Each page's canvas must show the scene and the axes (examples/check_examples.py
# PAGE consumer --page, which also rejects wrong pictures).
set -euo pipefail
mode=$1
QUORVANE_SOURCE=$(cd "$2" && pwd)
work=$3
here="$QUORVANE_SOURCE/tests/consumer"
export HOME="$work/home"
mkdir -p "$HOME"

new_repository() {  # folder, CMakeLists.txt to use
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1"
  cp "$here/my_scene.cpp" "$work/$1/"
  cp "$2" "$work/$1/CMakeLists.txt"
  cd "$work/$1"
}

check_page() {  # page
  /usr/bin/python3 -B "$QUORVANE_SOURCE/examples/check_examples.py" "$1" consumer --page
}

case "$mode" in
install)
  rm -rf "$HOME/.local/quorvane-web"
  cd "$QUORVANE_SOURCE"
  export NODE_PATH=/usr/share/nodejs    # Debian's emscripten needs it to link
  emcmake cmake -S . -B build-web
  cmake --build build-web -j2
  cmake --install build-web --prefix "$HOME/.local/quorvane-web"
  prefix=$HOME/.local/quorvane-web
  # The libraries of both kinds with the web layer, the page around the
  # canvas, the public headers and the package; no viewer.
  for kind in "" _checks; do
    for lib in toolkit scene shell web; do
      test -s "$prefix/lib/libquorvane_$lib$kind.a" || { echo "FAILED: no libquorvane_$lib$kind.a" >&2; exit 1; }
    done
  done
  for f in share/quorvane/web/shell.html share/quorvane/web/page.js include/quorvane/quorvane.h \
           lib/cmake/Quorvane/QuorvaneConfig.cmake lib/cmake/Quorvane/QuorvaneWeb.cmake; do
    test -s "$prefix/$f" || { echo "FAILED: no $f in the install" >&2; exit 1; }
  done
  ! ls "$prefix/bin" 2>/dev/null | grep -q . || { echo "FAILED: programs installed in $prefix/bin" >&2; exit 1; }
  ;;
find_package)
  new_repository find_package "$here/CMakeLists.txt"
  export NODE_PATH=/usr/share/nodejs
  # Emscripten's CMake looks for packages only under the roots it is given.
  emcmake cmake -S . -B build-web -DCMAKE_FIND_ROOT_PATH="$HOME/.local/quorvane-web" -DCMAKE_BUILD_TYPE=Release
  cmake --build build-web
  check_page build-web/my_scene.html
  # Release keeps the page as small as the viewer's (with no build type it is twice the size).
  size=$(( $(stat -c %s build-web/my_scene.js) + $(stat -c %s build-web/my_scene.wasm) ))
  [ "$size" -le 200000 ] || { echo "FAILED: the page is $size bytes of JS and wasm" >&2; exit 1; }
  # A Debug build links the libraries and the web layer with the checks.
  emcmake cmake -S . -B build-debug -DCMAKE_FIND_ROOT_PATH="$HOME/.local/quorvane-web" -DCMAKE_BUILD_TYPE=Debug
  cmake --build build-debug
  grep -q libquorvane_web_checks.a build-debug/CMakeFiles/my_scene.dir/linkLibs.rsp
  if grep -q libquorvane_web_checks.a build-web/CMakeFiles/my_scene.dir/linkLibs.rsp; then
    echo "FAILED: a Release build links the web layer with the checks" >&2
    exit 1
  fi
  check_page build-debug/my_scene.html
  ;;
fetchcontent)
  new_repository fetchcontent "$here/fetch/CMakeLists.txt"
  # Instead of the clone the guide's FETCHCONTENT_SOURCE_DIR_QUORVANE points at this checkout.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DFETCHCONTENT_SOURCE_DIR_QUORVANE="$QUORVANE_SOURCE" -DCMAKE_BUILD_TYPE=Release
  cmake --build build-web --target my_scene -j2
  check_page build-web/my_scene.html
  ;;
web_sh)
  new_repository my_project "$here/CMakeLists.txt"
  rm -rf "$QUORVANE_SOURCE/build-web/my_project"
  shots=$(env -u DISPLAY "$QUORVANE_SOURCE/scripts/web.sh" --project "$work/my_project")
  test "$shots" = "$QUORVANE_SOURCE/build-web/my_project/my_scene.png" ||
    { echo "FAILED: web.sh printed $shots" >&2; exit 1; }
  test -s "$shots"
  check_page "$QUORVANE_SOURCE/build-web/my_project/my_scene.html"
  # A project with no page is told how to make one.
  mkdir -p "$work/no_page"
  printf 'cmake_minimum_required(VERSION 3.18)\nproject(no_page CXX)\n' > "$work/no_page/CMakeLists.txt"
  if out=$(env -u DISPLAY "$QUORVANE_SOURCE/scripts/web.sh" --project "$work/no_page" 2>&1); then
    echo "FAILED: web.sh --project on a project with no page succeeded" >&2; exit 1
  fi
  echo "$out" | grep -q "quorvane_web_page(TARGET)" || { echo "FAILED: web.sh said: $out" >&2; exit 1; }
  ;;
scene_tests)
  new_repository scene_tests "$here/scene_tests/CMakeLists.txt"
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DCMAKE_FIND_ROOT_PATH="$HOME/.local/quorvane-web" -DCMAKE_BUILD_TYPE=Release
  cmake --build build-web
  test -s build-web/my_scene.wasm
  # quorvane_add_scene_test is there and adds nothing: scene tests run on the desktop.
  (cd build-web && ctest -N) | grep -q "Total Tests: 0"
  ;;
*)
  echo "usage: web_package_test.sh install|find_package|fetchcontent|web_sh|scene_tests SOURCE WORK" >&2
  exit 2
  ;;
esac
echo "ok: $mode"
