#!/usr/bin/env bash
# Builds everything and runs every test: first the call-level and rendering
# tests, the real viewer and the off-screen recorder under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the call-level and rendering tests built
# with clang, then each fuzz target for FUZZ_SECONDS (15 by default) in a clang
# build, then the web build (build-web/), then the Windows build and its tests
# under wine (scripts/windows.sh --test), then the whole suite (call-level,
# rendering, end-to-end, reliability, memcheck, browser) on the normal build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QUORVANE_JOBS:-$(nproc)}  # a shared machine may ask for fewer
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

"$root/scripts/setup.sh" test

configure_and_build() {  # dir, extra cmake args...
  local dir=$1
  shift
  # Everything on, explicitly: run.sh may have configured build/ for the viewer alone.
  cmake -S "$root" -B "$dir" -DQUORVANE_WERROR=$werror \
    -DQUORVANE_TESTS=ON -DQUORVANE_EXAMPLES=ON -DQUORVANE_GALLERY=ON -DQUORVANE_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
}

status=0
started=$SECONDS
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
# Debug: the friendly checks are compiled in, so this stage also runs their
# tests with the real viewer and looks for false alarms in every program.
echo "== sanitizer build: call-level and rendering tests, the viewer and quorvane-record under the sanitizers, the checks =="
(cd "$root/build-asan" && ctest -L 'unit|render|sanitize|checks|offscreen' -j"$jobs" --output-on-failure) || status=1
echo "(sanitizer stage: $((SECONDS - started)) s)"

# The call-level and rendering tests once more with clang, so they stay
# portable between the two compilers.
started=$SECONDS
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" -DQUORVANE_WERROR=$werror \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=ON -DQUORVANE_EXAMPLES=OFF -DQUORVANE_GALLERY=OFF \
  -DQUORVANE_BENCH=OFF -DQUORVANE_INSTALL=OFF >/dev/null
cmake --build "$root/build-clang" -j"$jobs" --target unit_tests input_alloc_test render_tests >/dev/null
echo "== clang build: call-level and rendering tests =="
(cd "$root/build-clang" && ctest -L 'unit|render' -j"$jobs" --output-on-failure) || status=1
echo "(clang stage: $((SECONDS - started)) s)"

# The fuzz targets need clang's libFuzzer; a short run of each on top of its
# seeds, starting afresh each time so the stage stays bounded.
started=$SECONDS
fuzz_seconds=${FUZZ_SECONDS:-15}
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DQUORVANE_WERROR=$werror \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target fuzz_mesh fuzz_polygons fuzz_math fuzz_camera fuzz_builders >/dev/null
echo "== fuzz targets, ${fuzz_seconds} s each =="
rm -rf "$root/build-fuzz/fuzz-runs"
"$root/fuzz/run.sh" "$root/build-fuzz" "$fuzz_seconds" || status=1
echo "(fuzz stage: $((SECONDS - started)) s)"

# The pages the browser tests (label web) open in headless Chromium: the
# viewer, the examples and the test scenes (tests/web/pages), and the web
# package the tests install.
started=$SECONDS
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}  # Debian's acorn, for emcc
emcmake cmake -S "$root" -B "$root/build-web" -DQUORVANE_WERROR=$werror -DQUORVANE_TESTS=ON -DQUORVANE_INSTALL=ON 2> >(grep -v "^configure: cmake" >&2) >/dev/null
cmake --build "$root/build-web" -j"$jobs" >/dev/null
echo "(web build: $((SECONDS - started)) s)"

# The Windows build (build-windows/), cross-built with MinGW-w64 and tested under wine.
started=$SECONDS
"$root/scripts/windows.sh" --test || status=1
echo "(Windows stage: $((SECONDS - started)) s)"

configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== all tests =="
(cd "$root/build" && ctest -j"$jobs" --output-on-failure) || status=1
exit $status
