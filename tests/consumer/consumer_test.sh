#!/usr/bin/env bash
# A scene program outside this tree, built the ways docs/your-scene.md shows,
# with the same commands (the guide quotes them from here):
#   consumer_test.sh install           SOURCE BUILD WORK   builds the libraries for, and installs
#                                                          them into, WORK/home/.local
#   consumer_test.sh find_package      SOURCE BUILD WORK   CMake against that install, run under Xvfb
#   consumer_test.sh pkg_config        SOURCE BUILD WORK   g++ and pkg-config against it, run under Xvfb
#   consumer_test.sh name_clash        SOURCE BUILD WORK   a scene using the library's inner names and
#                                                          a geom/vector.h of its own, against it
#   consumer_test.sh checks            SOURCE BUILD WORK   a scene with a mistake against it: Debug
#                                                          builds report it, others do not
#   consumer_test.sh fetchcontent      SOURCE BUILD WORK   FetchContent of SOURCE, built
#   consumer_test.sh add_subdirectory  SOURCE BUILD WORK   SOURCE as a subfolder, built, with a scene
#                                                          test (the recorder built for it)
#   consumer_test.sh scene_tests       SOURCE BUILD WORK   three quorvane_add_scene_test tests against
#                                                          the install: they pass, a tolerant one
#                                                          forgives a lighter golden picture where an
#                                                          exact one does not, a wrong golden picture
#                                                          fails, QUORVANE_UPDATE_GOLDEN=1 mends it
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
new_repository() {  # folder, CMakeLists.txt to use, folder of the scene's files (default: this one's scene)
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  if [ -n "${3:-}" ]; then
    cp -r "$3"/. "$work/$1/"
  else
    cp "$here/my_scene.cpp" "$work/$1/"
  fi
  [ -z "${2:-}" ] || cp "$2" "$work/$1/CMakeLists.txt"
  cd "$work/$1"
}

check_screenshot() {  # program
  /usr/bin/python3 -B "$QUORVANE_SOURCE/examples/check_examples.py" "$1" consumer
}

# The mistake scene's stderr: it runs three frames under a private X server and ends itself.
mistake_output() {  # program
  (
    . "$QUORVANE_SOURCE/scripts/xvfb.sh"
    trap stop_xvfb EXIT
    start_xvfb
    timeout 30 "$1" 2>&1 >/dev/null
  )
}

# The message a Debug build prints, naming the installed page that explains it.
expect_reported() {  # program
  local out want
  out=$(mistake_output "$1")
  want="quorvane: frame 1: drawFlatMesh was given a null mesh pointer, so nothing was drawn."
  want+=" Pass the address of a mesh you filled, as in drawFlatMesh(&myMesh); a mesh that is not ready"
  want+=" yet is better left undrawn by your scene. See $HOME/.local/share/doc/quorvane/toolkit.md#a-null-mesh"
  want+=$'\n'"quorvane: a null mesh: 3 times in all (only the first is reported above)"
  if [ "$out" != "$want" ]; then
    echo "FAIL: $1 printed, instead of the checks' message:" >&2
    echo "$out" >&2
    exit 1
  fi
  grep -q '^### A null mesh$' "$HOME/.local/share/doc/quorvane/toolkit.md"
}

expect_silent() {  # program
  local out
  out=$(mistake_output "$1")
  if [ -n "$out" ]; then
    echo "FAIL: $1, built without the checks, printed:" >&2
    echo "$out" >&2
    exit 1
  fi
}

case "$mode" in
install)
  # A checkout of this tree as it is now, tracked files and new ones, built as the guide says.
  rm -rf "$HOME/.local" "$work/checkout"
  mkdir -p "$work/checkout"
  git -C "$QUORVANE_SOURCE" ls-files -z --cached --others --exclude-standard |
    (cd "$QUORVANE_SOURCE" && xargs -0 cp --parents -t "$work/checkout")
  cd "$work/checkout"
  cmake -S . -B build -DCMAKE_INSTALL_PREFIX="$HOME/.local" -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF
  cmake --build build -j2
  cmake --install build
  # Only the public headers, under include/quorvane/.
  for internal in draw/emit.h draw/checks.h draw/text_checks.h draw/font/font.h shell/scene_checks.h \
                  shell/camera_state.h; do
    test ! -e "$HOME/.local/include/quorvane/$internal"  # (a "!" before test would stop nothing under set -e)
  done
  test -f "$HOME/.local/include/quorvane/quorvane.h"
  # The text font's acknowledgements go with it.
  grep -q 'originally created by Dr.' "$HOME/.local/share/doc/quorvane/HERSHEY-LICENSE"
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
  # Nothing is forced on the scene's own code: only the include path.
  for module in quorvane quorvane-checks; do
    grep -qx 'Cflags: -I${includedir}' "$PKG_CONFIG_PATH/$module.pc"
  done
  ;;
name_clash)
  new_repository name_clash "$here/clash/CMakeLists.txt" "$here/clash"
  cmake -S . -B build -DCMAKE_PREFIX_PATH="$HOME/.local"
  cmake --build build
  check_screenshot build/my_scene
  # The same with pkg-config, the scene's folder on the include path.
  export PKG_CONFIG_PATH="$HOME/.local/lib/pkgconfig"
  g++ -I. my_scene.cpp $(pkg-config --cflags --libs quorvane) -o my_scene
  check_screenshot ./my_scene
  ;;
checks)
  new_repository checks "$here/CMakeLists.txt" "$here/mistake"
  cmake -S . -B build -DCMAKE_PREFIX_PATH="$HOME/.local" -DCMAKE_BUILD_TYPE=Debug
  cmake --build build
  expect_reported build/my_scene
  for type in Release RelWithDebInfo ""; do
    cmake -S . -B "build-$type" -DCMAKE_PREFIX_PATH="$HOME/.local" -DCMAKE_BUILD_TYPE="$type"
    cmake --build "build-$type"
    expect_silent "build-$type/my_scene"
  done
  export PKG_CONFIG_PATH="$HOME/.local/lib/pkgconfig"
  g++ -g my_scene.cpp $(pkg-config --cflags --libs quorvane-checks) -o my_scene_checks
  expect_reported ./my_scene_checks
  g++ -O2 my_scene.cpp $(pkg-config --cflags --libs quorvane) -o my_scene
  expect_silent ./my_scene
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
  if ls build/quorvane/tests build/quorvane/examples build/quorvane/bench 2>/dev/null | grep -q .; then
    echo "FAIL: tests, examples or benchmarks came along" >&2
    exit 1
  fi
  check_screenshot build/my_scene
  # The recorder and the scene tests come along, built for the scene test.
  cp -r "$here/scene_tests/golden" .
  (cd build && ctest --output-on-failure)
  test -x build/quorvane/offscreen/quorvane-record
  ;;
scene_tests)
  new_repository scene_tests "$here/scene_tests/CMakeLists.txt"
  cp -r "$here/scene_tests/golden" "$here/scene_tests/drag.txt" .
  # The guide's first run writes the golden pictures, and their folder; here
  # they come from this tree, and must be what the first run writes.
  mv golden golden.kept
  cmake -S . -B build -DCMAKE_PREFIX_PATH="$HOME/.local"
  cmake --build build
  (cd build && QUORVANE_UPDATE_GOLDEN=1 ctest)
  for picture in starts turned early; do cmp golden/$picture.png golden.kept/$picture.png; done
  (cd build && ctest --output-on-failure)
  # A golden picture a shade lighter (2 of 255): the test with the grader's
  # tolerance passes, the exact one fails and says how the frame differs.
  shade() {  # picture, steps
    /usr/bin/python3 -c 'import sys; from PIL import Image; p = Image.open(sys.argv[1]).convert("RGB"); p.point(lambda v: min(255, v + int(sys.argv[2]))).save(sys.argv[1])' "$1" "$2"
  }
  shade golden/early.png 2
  shade golden/starts.png 2
  (cd build && ctest -R my_scene_dragging --output-on-failure)
  if (cd build && ctest -R my_scene_starts --output-on-failure) >ctest.log 2>&1; then
    echo "FAIL: the exact scene test passed against a lighter golden picture" >&2
    exit 1
  fi
  grep -q "pixels differ beyond the tolerance 0,0,0" ctest.log
  cp golden.kept/early.png golden.kept/starts.png golden/
  # A golden picture that is wrong: the test fails and shows what it drew.
  cp golden/starts.png golden/turned.png
  if (cd build && ctest --output-on-failure) >ctest.log 2>&1; then
    echo "FAIL: the scene test passed against a wrong golden picture" >&2
    exit 1
  fi
  cat ctest.log
  grep -q "build/my_scene_turned-actual.png" ctest.log
  grep -q "build/my_scene_turned-diff.png" ctest.log
  test -s build/my_scene_turned-actual.png && test -s build/my_scene_turned-diff.png
  # The picture it drew is right: make it the golden one.
  (cd build && QUORVANE_UPDATE_GOLDEN=1 ctest)
  (cd build && ctest)
  cmp golden/turned.png "$here/scene_tests/golden/turned.png"
  ;;
*)
  echo "usage: consumer_test.sh install|find_package|pkg_config|name_clash|checks|fetchcontent|add_subdirectory|scene_tests SOURCE BUILD WORK" >&2
  exit 2
  ;;
esac
