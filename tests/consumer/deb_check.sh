#!/usr/bin/env bash
# The Debian packages on a fresh Debian, as root from a clone of this project:
#   /work/shared/tools/fresh-debian/run.sh . 'tests/consumer/deb_check.sh'
# Builds quorvane and libquorvane-dev with the build dependencies, and the
# single quorvane package they replace (from the commit before the split),
# removes the build dependencies again, installs the two packages alone
# (they must pull in what a scene needs, and neither build-essential nor
# CMake), builds a scene program against them with CMake (find_package) and
# with pkg-config, then upgrades to them from the single package: every file
# of it stays, owned by one of the two, and nothing is left behind.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

installed() {  # package
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

apt-get update -qq
# What building the packages needs: scripts/setup.sh's run packages.
build_deps=$(sed -n '/^run_packages=(/,/^)/p' scripts/setup.sh | sed '1d;$d' | tr -s ' \n' ' ')
echo "== building the packages with: $build_deps"
apt-get install -y -qq --no-install-recommends $build_deps >/dev/null
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF
cmake --build build -j2
(cd build && cpack -G DEB)
cp build/quorvane_*.deb build/libquorvane-dev_*.deb /tmp/

echo "== building the single package of before"
# The commit just before the one that split it: the oldest of the newest run
# of commits whose install.cmake names libquorvane-dev, and its parent.
split=""
for commit in $(git log --format=%H -- cmake/install.cmake); do
  git show "$commit:cmake/install.cmake" | grep -q libquorvane-dev || break
  split=$commit
done
single=$(git rev-parse "$split^")
rm -rf /tmp/single && mkdir -p /tmp/single
git archive "$single" | tar -x -C /tmp/single
cmake -S /tmp/single -B /tmp/single/build -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF \
  >/dev/null
cmake --build /tmp/single/build -j2 >/dev/null
(cd /tmp/single/build && cpack -G DEB >/dev/null)
mkdir -p /tmp/old && cp /tmp/single/build/quorvane_*.deb /tmp/old/
echo "the single package, of commit $(git rev-parse --short "$single"): $(ls /tmp/old)"

echo "== removing the build dependencies"
apt-get purge -y -qq $build_deps >/dev/null
apt-get autoremove -y -qq --purge >/dev/null
for p in cmake g++ pkg-config freeglut3-dev libglu1-mesa-dev; do
  ! installed "$p" || fail "$p is still installed"
done

echo "== installing the packages alone"
cd /tmp
apt-get install -y ./quorvane_*.deb ./libquorvane-dev_*.deb
dpkg -L quorvane | grep -E 'bin/quorvane$|bin/quorvane-record$|bin/quorvane-scene-test$|quorvane/libquorvane_offscreen_glut.so$|doc/quorvane/toolkit.md$|doc/quorvane/HERSHEY-LICENSE$'
dpkg -L libquorvane-dev | grep -E 'include/quorvane/quorvane.h$|libquorvane_toolkit.a$|libquorvane_toolkit_checks.a$|QuorvaneConfig.cmake$|QuorvaneSceneTest.cmake$|quorvane.pc$|quorvane-checks.pc$'
# Under set -e a command with "!" in front stops nothing: each check fails itself.
if dpkg -L quorvane | grep -E '/include/|\.a$|\.pc$|/cmake/'; then fail "quorvane holds libquorvane-dev's files"; fi
if dpkg -L libquorvane-dev | grep -E '/bin/|\.so$'; then fail "libquorvane-dev holds programs"; fi
if dpkg -L libquorvane-dev | grep -E 'emit.h$|checks.h$|_state.h$'; then fail "internal headers installed"; fi
for p in build-essential cmake; do
  ! installed "$p" || fail "the packages pulled in $p"
done
g++ --version | head -n 1  # the compiler comes with libquorvane-dev
if ldd /usr/bin/quorvane /usr/bin/quorvane-record $(dpkg -L quorvane | grep 'libquorvane_offscreen_glut.so$') |
   grep 'not found'; then
  fail "a library the programs need is missing"
fi

test -x /usr/bin/quorvane-grade && quorvane-grade --help | grep -q '^usage: quorvane-grade'
echo "== the viewer recorded off-screen, with only what the packages pull in"
quorvane-record --frames 30 --shot 30:/tmp/deb-frame.png quorvane
test -s /tmp/deb-frame.png

echo "== a scene program with find_package, and with pkg-config"
apt-get install -y cmake pkg-config
mkdir -p /tmp/my-scene && cd /tmp/my-scene
cp "$root/tests/consumer/my_scene.cpp" "$root/tests/consumer/CMakeLists.txt" .
cmake -S . -B build
cmake --build build
test -x build/my_scene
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

echo "== the upgrade from the single package"
cd /tmp
apt-get purge -y -qq quorvane libquorvane-dev >/dev/null
apt-get install -y -qq ./old/quorvane_*.deb >/dev/null
dpkg -L quorvane | sort >/tmp/single-files.txt
grep -q 'include/quorvane/quorvane.h$' /tmp/single-files.txt  # it held everything
# Only the viewer's package first: what was the single package's and is not
# the viewer's goes, and nothing is left behind.
apt-get install -y ./quorvane_*.deb
test -x /usr/bin/quorvane-record
test ! -e /usr/include/quorvane || fail "the headers stayed behind"
if ls /usr/lib/*/libquorvane_*.a 2>/dev/null; then fail "the libraries stayed behind"; fi
# Then the development package: every file of the single package is there
# again, each owned by one of the two.
apt-get install -y ./libquorvane-dev_*.deb
[ "$(dpkg-query -W -f='${Version}' quorvane)" = "$(dpkg-query -W -f='${Version}' libquorvane-dev)" ] ||
  fail "quorvane and libquorvane-dev of different versions"
(dpkg -L quorvane; dpkg -L libquorvane-dev) | sort -u >/tmp/split-files.txt
lost=$(comm -23 /tmp/single-files.txt /tmp/split-files.txt)
[ -z "$lost" ] || fail "the two packages lack what the single one had: $lost"
while read -r file; do
  [ -e "$file" ] || fail "$file is gone after the upgrade"
done </tmp/single-files.txt
[ "$(dpkg -S /usr/include/quorvane/quorvane.h | cut -d: -f1)" = libquorvane-dev ] || fail "the headers are not libquorvane-dev's"
[ "$(dpkg -S /usr/bin/quorvane-record | cut -d: -f1)" = quorvane ] || fail "quorvane-record is not quorvane's"
cd /tmp/my-scene
rm -rf build
cmake -S . -B build
cmake --build build
test -x build/my_scene
echo "deb_check: the packages install alone, scene programs build against them, and they replace the single package"
