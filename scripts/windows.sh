#!/usr/bin/env bash
# Builds Quorvane for 64-bit Windows on Debian, with Debian's MinGW-w64:
#   windows.sh          build-windows/quorvane-VERSION-windows-x64.zip
#   windows.sh --test   the same, then its tests under wine (tests/windows/test.sh)
# The zip holds bin/ (the viewer and the examples, static: they import only
# Windows' own DLLs), include/quorvane/, lib/ (the libraries with and without
# the friendly checks, and static freeglut, libpng, libjpeg and zlib), the CMake package
# and pkg-config files, and the documentation; its README.md is the guide's
# page for Windows (docs/windows.md).
# freeglut, libpng, libjpeg and zlib are built from Debian's own source packages
# (apt-get source, so a deb-src entry is added if there is none) once, and
# kept in build-windows/deps/ until this recipe or the toolchain changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-windows
jobs=${QUORVANE_JOBS:-$(nproc)}  # a shared machine may ask for fewer
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
test_after=no
case "${1:-}" in
  "") ;;
  --test) test_after=yes ;;
  *) echo "usage: windows.sh [--test]" >&2; exit 2 ;;
esac

if [ $test_after = yes ]; then
  "$root/scripts/setup.sh" windows-test
else
  "$root/scripts/setup.sh" windows
fi

toolchain=$root/cmake/mingw-w64-x86_64.cmake
deps=$out/deps
prefix=$deps/prefix
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs source entries; a fresh Debian has binary ones only,
# in the deb822 debian.sources or in an old-style sources.list. The same
# archives are added as sources, in a file of their own.
add_deb_src() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
    return
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Each stanza of binary archives once more as source archives.
    awk 'BEGIN { RS = ""; FS = "\n" }
         { out = ""; binary = 0
           for (i = 1; i <= NF; i++) {
             line = $i
             if (line ~ /^Types:/) { if (line ~ /[: ]deb( |$)/) binary = 1; line = "Types: deb-src" }
             out = out line "\n" }
           if (binary) printf "%s\n", out }' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/quorvane-deb-src.sources >/dev/null
  elif grep -qsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/quorvane-deb-src.list >/dev/null
  else
    echo "windows.sh: no Debian archive in /etc/apt to add source entries for" >&2
    exit 1
  fi
  echo "Added Debian's source archives for apt-get source (/etc/apt/sources.list.d/quorvane-deb-src.*)"
  $sudo apt-get update -qq
}

# freeglut, libpng, libjpeg and zlib as static libraries for Windows, with their
# headers and Debian's copyright files, in $prefix. Their compilers' output
# goes to a log, shown if a step fails.
build_deps() {
  rm -rf "$deps"
  mkdir -p "$deps/src" "$prefix/licenses"
  local log=$deps/build.log
  quietly() {
    "$@" >>"$log" 2>&1 || {
      echo "windows.sh: failed: $*; the end of $log:" >&2
      tail -n 30 "$log" >&2
      exit 1
    }
  }
  add_deb_src
  # apt downloads as its own user where it can write, else as root with a warning.
  [ "$(id -u)" -ne 0 ] || ! id _apt >/dev/null 2>&1 || chown _apt "$deps/src"
  # Source entries that were there already may not have been read yet: once
  # more after reading them.
  (cd "$deps/src" && apt-get source freeglut libpng1.6 libjpeg-turbo zlib >>"$log" 2>&1) || {
    $sudo apt-get update -qq
    (cd "$deps/src" && quietly apt-get source freeglut libpng1.6 libjpeg-turbo zlib)
  }
  local cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix")

  # zlib: its own configure, which knows MinGW from CHOST.
  cp -r "$deps"/src/zlib-*/ "$deps/zlib"
  (cd "$deps/zlib" && CHOST=x86_64-w64-mingw32 CFLAGS=-O2 quietly ./configure --static --prefix="$prefix" &&
     quietly make -j"$jobs" libz.a && quietly make install)

  quietly cmake -S "$deps"/src/libpng1.6-*/ -B "$deps/libpng" "${cmake_args[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  quietly cmake --build "$deps/libpng" -j"$jobs"
  quietly cmake --install "$deps/libpng"

  # libjpeg-turbo without its SIMD code, which needs nasm: pictures are
  # decoded once, at load.
  quietly cmake -S "$deps"/src/libjpeg-turbo-*/ -B "$deps/libjpeg" "${cmake_args[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF
  quietly cmake --build "$deps/libjpeg" -j"$jobs"
  quietly cmake --install "$deps/libjpeg"

  quietly cmake -S "$deps"/src/freeglut-*/ -B "$deps/freeglut" "${cmake_args[@]}" \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF \
    -DFREEGLUT_REPLACE_GLUT=ON  # GL/glut.h, and libglut.a as the library's name
  quietly cmake --build "$deps/freeglut" -j"$jobs"
  quietly cmake --install "$deps/freeglut"

  local dsc name
  for dsc in "$deps"/src/*.dsc; do
    name=$(sed -n 's/^Source: //p' "$dsc")
    cp "$deps/src/$name"-*/debian/copyright "$prefix/licenses/$name-copyright.txt"
    sed -n 's/^Version: //p' "$dsc" | sed "s/^/$name /" >>"$prefix/licenses/VERSIONS.txt"
  done
}

# The cached libraries are kept while this recipe and the toolchain stay as they are.
recipe=$( (declare -f add_deb_src build_deps; cat "$toolchain") | sha256sum | cut -c1-16)
started=$SECONDS
if [ "$(cat "$prefix/recipe" 2>/dev/null)" != "$recipe" ]; then
  echo "Building freeglut, libpng, libjpeg and zlib for Windows from Debian's sources (once, kept in $deps)"
  # What was built with other libraries, or another toolchain, is built afresh.
  rm -rf "$out/release" "$out/unit" "$out/programs-windows"
  build_deps
  echo "$recipe" >"$prefix/recipe"
  echo "(Windows libraries: $((SECONDS - started)) s: $(paste -sd, "$prefix/licenses/VERSIONS.txt" | sed 's/,/, /g'))"
fi

# The library, the viewer and the examples. The friendly checks' messages
# name the documentation where the zip's guide says to unpack it.
version=$(sed -n 's/^project(quorvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=quorvane-$version-windows-x64
started=$SECONDS
cmake -S "$root" -B "$out/release" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_WINDOWS_DEPS="$prefix" -DQUORVANE_INSTALLED_DOC_DIR="C:/$name/share/doc/quorvane" -DQUORVANE_WERROR=$werror \
  -DQUORVANE_TESTS=OFF -DQUORVANE_EXAMPLES=ON -DQUORVANE_GALLERY=OFF -DQUORVANE_BENCH=OFF -DQUORVANE_INSTALL=ON >/dev/null
cmake --build "$out/release" -j"$jobs" >/dev/null

stage=$out/stage/$name
rm -rf "$out/stage"
cmake --install "$out/release" --prefix "$stage" >/dev/null
# The programs without their debugging information (the libraries keep theirs).
find "$out/release/examples" -name '*.exe' -exec cp {} "$stage/bin/" \;
# The files the examples load beside them, where a double-click runs them.
find "$out/release/examples" -maxdepth 1 \( -name '*.jpg' -o -name '*.obj' -o -name '*.mtl' \) -exec cp {} "$stage/bin/" \;
x86_64-w64-mingw32-strip "$stage"/bin/*.exe
# The page for Windows as the zip's README, its links into the documentation.
sed -E 's#\]\(([a-z][a-z_-]*\.md)#](share/doc/quorvane/\1#g' "$root/docs/windows.md" >"$stage/README.md"
rm -f "$out/$name.zip"
(cd "$out/stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "(Windows build: $((SECONDS - started)) s)"
echo "$out/$name.zip"

if [ $test_after = yes ]; then
  "$root/tests/windows/test.sh" "$root" "$out" "$out/$name.zip"
fi
