#!/usr/bin/env bash
# A scene program outside this tree, built the ways docs/your-scene.md shows,
# with the same commands (the guide quotes them from here):
#   consumer_test.sh install           SOURCE BUILD WORK   installs BUILD into WORK/home/.local
#   consumer_test.sh find_package      SOURCE BUILD WORK   CMake against that install, run under Xvfb
#   consumer_test.sh pkg_config        SOURCE BUILD WORK   g++ and pkg-config against it, run under Xvfb
#   consumer_test.sh fetchcontent      SOURCE BUILD WORK   FetchContent of SOURCE, built
#   consumer_test.sh add_subdirectory  SOURCE BUILD WORK   SOURCE as a subfolder, built
# Each program's screenshot must show its own scene and the axes
# (examples/check_examples.py consumer, which also rejects wrong pictures).
set -euo pipefail
mode=$1
QUORVANE_SOURCE=$(cd "$2" && pwd)
QUORVANE_BUILD=$(cd "$3" && pwd)
work=$4
here="$QUORVANE_SOURCE/tests/consumer"
# The install goes to ~/.local of a home of its own.
export HOME="$work/home"
mkdir -p "$HOME"

# A fresh repository of the reader's: the scene and the CMakeLists.txt given.
new_repository() {  # folder, CMakeLists.txt to use
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp "$here/my_scene.cpp" "$work/$1/"
  [ -z "${2:-}" ] || cp "$2" "$work/$1/CMakeLists.txt"
  cd "$work/$1"
}

check_screenshot() {  # program
  /usr/bin/python3 -B "$QUORVANE_SOURCE/examples/check_examples.py" "$1" consumer
}

case "$mode" in
install)
  rm -rf "$HOME/.local"
  cmake --install "$QUORVANE_BUILD" --prefix "$HOME/.local"
  ;;
find_package)
  new_repository find_package "$here/CMakeLists.txt"
  cmake -S . -B build -DCMAKE_PREFIX_PATH="$HOME/.local"
  cmake --build build
  check_screenshot build/my_scene
  ;;
pkg_config)
  new_repository pkg_config
  export PKG_CONFIG_PATH="$HOME/.local/lib/pkgconfig"
  g++ my_scene.cpp $(pkg-config --cflags --libs quorvane) -o my_scene
  check_screenshot ./my_scene
  ;;
fetchcontent)
  new_repository fetchcontent "$here/fetch/CMakeLists.txt"
  # Instead of the clone the guide's FETCHCONTENT_SOURCE_DIR_QUORVANE points at this checkout.
  cmake -S . -B build -DFETCHCONTENT_SOURCE_DIR_QUORVANE="$QUORVANE_SOURCE"
  cmake --build build --target my_scene
  check_screenshot build/my_scene
  ;;
add_subdirectory)
  new_repository add_subdirectory "$here/subdir/CMakeLists.txt"
  ln -s "$QUORVANE_SOURCE" quorvane  # in a real repository: a copy or a git submodule
  cmake -S . -B build
  cmake --build build --target my_scene
  # Only the libraries come along: no tests, examples, gallery or benchmarks.
  ! ls build/quorvane/tests build/quorvane/examples build/quorvane/bench 2>/dev/null | grep -q .
  check_screenshot build/my_scene
  ;;
*)
  echo "usage: consumer_test.sh install|find_package|pkg_config|fetchcontent|add_subdirectory SOURCE BUILD WORK" >&2
  exit 2
  ;;
esac
