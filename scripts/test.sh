#!/usr/bin/env bash
# Builds everything and runs every test, in stages, each a preset of
# CMakePresets.json: first the call-level and rendering tests, the real
# viewer and the off-screen recorder under AddressSanitizer and
# UndefinedBehaviorSanitizer (asan), then the call-level and rendering tests
# built with clang (clang), then each fuzz target for FUZZ_SECONDS (15 by
# default) in a clang build (fuzz), then the pages (web, build-web/), then the
# Windows build and its tests under wine (scripts/windows.sh --test), then the
# whole suite (call-level, rendering, end-to-end, reliability, memcheck,
# browser) on the normal build (default). QUORVANE_JOBS: how many jobs it
# builds and tests with (default: the number of cores); CI=true makes
# warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # where cmake and ctest find the presets
jobs=${QUORVANE_JOBS:-$(nproc)}  # a shared machine may ask for fewer
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

"$root/scripts/setup.sh" test

configure() {  # preset, more cmake arguments...
  cmake --preset "$1" -DQUORVANE_WERROR=$werror "${@:2}" >/dev/null
}
build() {  # preset
  cmake --build --preset "$1" -j"$jobs" >/dev/null
}
run_tests() {  # preset
  ctest --preset "$1" -j"$jobs" || status=1
}

stage_sanitizer() {
  configure asan
  build asan
  # Debug: the friendly checks are compiled in, so this stage also runs their
  # tests with the real viewer and looks for false alarms in every program.
  echo "== sanitizer build: call-level and rendering tests, the viewer and quorvane-record under the sanitizers, the checks =="
  run_tests asan
}

# The call-level and rendering tests once more with clang, so they stay
# portable between the two compilers.
stage_clang() {
  configure clang
  build clang
  echo "== clang build: call-level and rendering tests =="
  run_tests clang
}

# The fuzz targets need clang's libFuzzer; a short run of each on top of its
# seeds, starting afresh each time so the stage stays bounded.
stage_fuzz() {
  local seconds=${FUZZ_SECONDS:-15}
  configure fuzz
  build fuzz
  echo "== fuzz targets, ${seconds} s each =="
  rm -rf "$root/build-fuzz/fuzz-runs"
  "$root/fuzz/run.sh" "$root/build-fuzz" "$seconds" || status=1
}

# The pages the browser tests (label web) open in headless Chromium: the
# viewer, the examples and the test scenes (tests/web/pages), and the web
# package the tests install.
stage_web() {
  configure web -DQUORVANE_TESTS=ON
  build web
}

# The Windows build (build-windows/), cross-built with MinGW-w64 and tested under wine.
stage_windows() {
  "$root/scripts/windows.sh" --test || status=1
}

# Everything on: run.sh may have configured build/ for the viewer alone.
stage_all() {
  configure default
  build default
  echo "== all tests =="
  run_tests default
}

# The stages in order; a new one is a function above and a name here.
status=0
for stage in sanitizer clang fuzz web windows all; do
  started=$SECONDS
  "stage_$stage"
  echo "($stage stage: $((SECONDS - started)) s)"
done
exit $status
