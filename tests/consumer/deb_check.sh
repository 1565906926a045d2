#!/usr/bin/env bash
# The Debian package on a fresh Debian, as root from a clone of this project:
#   /work/shared/tools/fresh-debian/run.sh . 'tests/consumer/deb_check.sh'
# Builds the package with the build dependencies, removes them all again,
# installs the package alone and builds a scene program against it with CMake
# (find_package) and with pkg-config: what the package pulls in must be enough.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

apt-get update -qq
# What building the package needs: scripts/setup.sh's run packages.
build_deps=$(sed -n '/^run_packages=(/,/^)/p' scripts/setup.sh | sed '1d;$d' | tr -s ' \n' ' ')
echo "== building the package with: $build_deps"
apt-get install -y -qq --no-install-recommends $build_deps >/dev/null
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF
cmake --build build -j2
(cd build && cpack -G DEB)
cp build/quorvane_*.deb /tmp/

echo "== removing the build dependencies"
apt-get purge -y -qq $build_deps >/dev/null
apt-get autoremove -y -qq --purge >/dev/null
for p in cmake g++ pkg-config freeglut3-dev libglu1-mesa-dev; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: $p is still installed" >&2
    exit 1
  fi
done

echo "== installing the package alone"
cd /tmp
apt-get install -y ./quorvane_*.deb
dpkg -L quorvane | grep -E 'bin/quorvane$|include/quorvane/quorvane.h$|libquorvane_toolkit.a$|libquorvane_toolkit_checks.a$|QuorvaneConfig.cmake$|quorvane.pc$|quorvane-checks.pc$|doc/quorvane/toolkit.md$|doc/quorvane/HERSHEY-LICENSE$'
dpkg -L quorvane | grep -E 'bin/quorvane-record$|bin/quorvane-scene-test$|quorvane/libquorvane_offscreen_glut.so$|QuorvaneSceneTest.cmake$'
! dpkg -L quorvane | grep -E 'emit.h$|checks.h$|_state.h$'  # only the public headers
! ldd /usr/bin/quorvane | grep 'not found'
! ldd /usr/bin/quorvane-record $(dpkg -L quorvane | grep 'libquorvane_offscreen_glut.so$') | grep 'not found'

echo "== the viewer recorded off-screen, with only what the package pulls in"
quorvane-record --frames 30 --shot 30:/tmp/deb-frame.png quorvane
test -s /tmp/deb-frame.png

echo "== a scene program with find_package"
mkdir -p /tmp/my-scene && cd /tmp/my-scene
cp "$root/tests/consumer/my_scene.cpp" "$root/tests/consumer/CMakeLists.txt" .
cmake -S . -B build
cmake --build build
test -x build/my_scene

echo "== the same with pkg-config"
g++ my_scene.cpp $(pkg-config --cflags --libs quorvane) -o my_scene
test -x my_scene

echo "== a Debug build gets the checks, and their messages name the installed guide"
mkdir -p /tmp/my-mistake && cd /tmp/my-mistake
cp "$root/tests/consumer/mistake/my_scene.cpp" "$root/tests/consumer/CMakeLists.txt" .
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
cmake --build build
strings build/my_scene | grep '^/usr/share/doc/quorvane$' >/dev/null  # not -q: strings would die of SIGPIPE under pipefail
g++ my_scene.cpp $(pkg-config --cflags --libs quorvane-checks) -o my_scene
strings my_scene | grep '^/usr/share/doc/quorvane$' >/dev/null
echo "deb_check: the package installs alone and scene programs build against it"
