#!/usr/bin/env bash
# The Windows build's tests, under wine (scripts/windows.sh --test runs them):
#   test.sh SOURCE OUT ZIP
# - the call-level tests (tests/unit, tests/alloc) built for Windows against
#   the GL stand-in, run under wine;
# - the zip unpacked; scene programs outside this tree built against it as
#   the guide for Windows says (docs/windows.md: CMake, one g++ line) and
#   with pkg-config, and a Debug build's friendly checks;
# - the examples, the viewer and the math built for Windows against the zip
#   and for Linux against this tree, compared under wine and natively in
#   Xvfb, frame for frame and bit for bit, and with their pictures; the
#   zip's own programs on screen, dragged and typed at (check_windows.py).
# wine runs with a prefix of its own in OUT/wine, made on the first run.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
zip=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$source_dir/tests/windows
jobs=${QUORVANE_JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
work=$out/tests
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX=$out/wine WINEARCH=win64 WINEDEBUG=-all
# No prompt to install wine's .NET and HTML engines: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  started=$SECONDS
  wine wineboot --init >/dev/null 2>&1
  wineserver -w
  echo "(wine's prefix made in $((SECONDS - started)) s: $WINEPREFIX)"
fi
# One wine session for every program of this run, ended with it (only this
# prefix's: wineserver -k stops nothing else). Its services and its desktop
# start here, the desktop in an X server that lasts the run (programs may
# open their windows in others); started by a test, they would hold its
# output open, and a desktop without a display makes no windows.
. "$source_dir/scripts/xvfb.sh"
start_xvfb
wineserver -p
trap 'wineserver -k 2>/dev/null || true; stop_xvfb' EXIT
wine wineboot >/dev/null 2>&1
status=0

echo "== Windows: call-level tests under wine =="
cmake -S "$here/unit" -B "$out/unit" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_WINDOWS_DEPS="$out/deps/prefix" -DQUORVANE_WERROR=$werror >/dev/null
cmake --build "$out/unit" -j"$jobs" >/dev/null
for test in unit_tests input_alloc_test; do
  # gtest's brief output names only failures. Written to a file, not a pipe,
  # which a process wine starts might keep open; Windows ends lines with CR LF.
  wine "$out/unit/$test.exe" --gtest_brief=1 >"$work/$test.txt" 2>&1 || status=1
  tr -d '\r' <"$work/$test.txt" | grep -v '^Running main()'
done

echo "== Windows: scene programs against the unpacked zip =="
# Unpacked where the guide unpacks it, C:/ being this folder.
drive_c=$work/drive_c
mkdir -p "$drive_c"
(cd "$drive_c" && cmake -E tar xf "$zip")
package=$(echo "$drive_c"/quorvane-*-windows-x64)
"$here/guide_commands.sh" "$source_dir" "$drive_c" "$work/guide" >"$work/guide.log" || status=1
# With pkg-config, which reads the zip's quorvane.pc.
pc_flags=$(PKG_CONFIG_LIBDIR=$package/lib/pkgconfig pkg-config --cflags --libs quorvane)
mkdir -p "$work/pkg_config"
# shellcheck disable=SC2086  # the flags are words
x86_64-w64-mingw32-g++-posix -std=c++17 "$source_dir/tests/consumer/my_scene.cpp" \
  -o "$work/pkg_config/my_scene.exe" $pc_flags || status=1
# A Debug build links the libraries with the friendly checks, a Release build those without.
for type in Debug Release; do
  mkdir -p "$work/checks-$type"
  cp "$source_dir/tests/consumer/mistake/my_scene.cpp" "$source_dir/tests/consumer/CMakeLists.txt" "$work/checks-$type/"
  cmake -S "$work/checks-$type" -B "$work/checks-$type/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$package" -DCMAKE_BUILD_TYPE=$type >/dev/null
  cmake --build "$work/checks-$type/build" >/dev/null || status=1
done

# A repository with scene tests builds for Windows too, without the tests.
mkdir -p "$work/scene_tests"
cp -r "$source_dir/tests/consumer/scene_tests/." "$source_dir/tests/consumer/my_scene.cpp" "$work/scene_tests/"
cmake -S "$work/scene_tests" -B "$work/scene_tests/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$package" >"$work/scene_tests.log"
cmake --build "$work/scene_tests/build" >/dev/null
if ! grep -q 'scene tests (my_scene_starts and any others) run on Linux only' "$work/scene_tests.log" ||
   ! (cd "$work/scene_tests/build" && ctest -N | grep -q 'Total Tests: 0'); then
  echo "FAIL: a project with scene tests, built for Windows, did not say that they run on Linux only" >&2
  status=1
fi

echo "== Windows: the examples and the math, Windows against Linux =="
cmake -S "$here/programs" -B "$out/programs-windows" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$package" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_WERROR=$werror >/dev/null
cmake --build "$out/programs-windows" -j"$jobs" >/dev/null
cmake -S "$here/programs" -B "$out/programs-linux" -DQUORVANE_SOURCE_TREE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_WERROR=$werror >/dev/null
cmake --build "$out/programs-linux" -j"$jobs" >/dev/null

(cd "$work" && /usr/bin/python3 -B "$here/check_windows.py" --source "$source_dir" --zip "$package" \
  --linux "$out/programs-linux" --windows "$out/programs-windows" --work "$work/check" --jobs "$jobs" \
  --consumer "$work/guide/cmake/build/my_scene.exe" --consumer "$work/guide/gpp/my_scene.exe" \
  --consumer "$work/pkg_config/my_scene.exe" \
  --checks-debug "$work/checks-Debug/build/my_scene.exe" --checks-release "$work/checks-Release/build/my_scene.exe") ||
  status=1
exit $status
