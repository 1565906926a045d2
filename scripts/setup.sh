#!/usr/bin/env bash
# Installs from Debian's packages what a command needs, and nothing more:
#   setup.sh run    compiler, CMake, GL/GLU/GLUT headers, Xvfb and the screenshot tools,
#                   and Mesa's EGL, libpng, giflib and xxhash for quorvane-record
#   setup.sh test   all of the above, plus what the tests, fuzzers and benchmarks use
#                   (hershey-fonts-data: the font file the committed text font is checked against;
#                   clang-cl and MinGW-w64's headers: the check of the sources as MSVC sees them)
#   setup.sh bench  the test packages, plus Google Benchmark's comparison tools
#   setup.sh web    CMake and make, Emscripten, headless Chromium and the browser driver's
#                   Python libraries for the browser build
# Quick and quiet when everything is there already. Needs root (or sudo).
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  xvfb xauth xdotool x11-utils imagemagick
  libegl-dev libegl-mesa0 libopengl-dev libpng-dev libgif-dev libxxhash-dev
)
# clang's sanitizer and libFuzzer runtime (libclang-rt-dev) is only a
# Recommends of clang, so it is named here.
test_packages=(
  clang libclang-rt-dev libosmesa6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
  python3 python3-pytest python3-pil valgrind
  hershey-fonts-data
  clang-tools-14 g++-mingw-w64-x86-64-win32
)
# The benchmark command's comparison: compare.py (libbenchmark-tools) imports
# scipy without depending on it.
bench_packages=(
  libbenchmark-tools python3-scipy
)
# The browser build and its tests: Emscripten (with Debian's node.js) builds
# the pages, Chromium shows them headless, web/browser.py drives it over a
# WebSocket and reads its pictures.
web_packages=(
  cmake make python3 python3-websocket python3-pil emscripten chromium
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${bench_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: setup.sh run|test|bench|web" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue  # named by two modes
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
