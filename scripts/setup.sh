#!/usr/bin/env bash
# Installs from Debian's packages what a command needs, and nothing more:
#   setup.sh run    compiler, CMake, GL/GLU/GLUT headers, libpng, libjpeg and tinyobjloader
#                   (the toolkit's pictures and models), Xvfb and the screenshot tools,
#                   and Mesa's EGL and giflib for quorvane-record
#   setup.sh test   all of the above, plus what the tests, fuzzers and benchmarks use
#                   (hershey-fonts-data: the font file the committed text font is checked against;
#                   clang-cl and MinGW-w64's headers: the check of the sources as MSVC sees them)
#   setup.sh bench  the test packages, plus Google Benchmark's comparison tools
#   setup.sh web    CMake and make, Emscripten, headless Chromium, chromedriver and the
#                   browser driver's Python libraries for the browser build
#   setup.sh windows       MinGW-w64 and what scripts/windows.sh builds the zip for Windows with
#   setup.sh windows-test  that, and wine and what the zip's tests use (windows.sh --test)
# Quick and quiet when everything is there already. Needs root (or sudo).
set -euo pipefail

# file: cpack -G DEB finds the libraries the programs link with it (and dpkg-shlibdeps).
run_packages=(
  build-essential cmake pkg-config file
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  xvfb xauth x11-utils imagemagick
  libegl-dev libegl-mesa0 libopengl-dev libpng-dev libgif-dev
  libjpeg62-turbo-dev libtinyobjloader-dev
)
# clang's sanitizer and libFuzzer runtime (libclang-rt-dev) is only a
# Recommends of clang, so it is named here.
test_packages=(
  clang libclang-rt-dev libosmesa6-dev xdotool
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
# the pages, Chromium shows them headless, web/browser.py starts it through
# Selenium and chromedriver, takes what WebDriver cannot give over a
# DevTools WebSocket of its own, and reads its pictures.
web_packages=(
  cmake make python3 python3-selenium chromium-driver python3-websocket python3-pil emscripten chromium
)
# The Windows build (scripts/windows.sh): Debian's MinGW-w64 cross compiler,
# and dpkg-dev for apt-get source (freeglut, libpng, libjpeg and zlib are built for
# Windows from Debian's source packages).
windows_packages=(
  cmake make g++-mingw-w64-x86-64 dpkg-dev libtinyobjloader-dev  # its header, compiled into the toolkit
)
# Its tests: GoogleTest's sources for the call-level tests built for Windows,
# Ninja and pkg-config for the guide's commands, 64-bit wine with the X
# libraries it loads for its windows and OpenGL, and what runs and reads the
# programs in Xvfb; the Linux side of the comparisons needs the run packages.
windows_test_packages=(
  googletest ninja-build pkg-config
  wine wine64 libgl1 libgl1-mesa-dri libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxcomposite1
  libxinerama1 python3 python3-pil
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${windows_packages[@]}"
                  "${windows_test_packages[@]}") ;;
  bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${bench_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  windows-test) packages=("${run_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}") ;;
  *) echo "usage: setup.sh run|test|bench|web|windows|windows-test" >&2; exit 2 ;;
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
