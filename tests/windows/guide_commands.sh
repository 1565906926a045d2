#!/usr/bin/env bash
# The commands of docs/windows.md (the page quotes them from here), typed as
# a student types them in MSYS2's or w64devkit's shell, with stand-ins for
# that shell's g++ and cmake: Debian's MinGW-w64 compiler, and CMake with the
# toolchain file for it. Both read C:/ as DRIVE_C, where the zip is unpacked.
#   guide_commands.sh SOURCE DRIVE_C WORK    writes WORK/cmake/build/my_scene.exe, WORK/gpp/my_scene.exe
set -euo pipefail
source_dir=$(cd "$1" && pwd)
drive_c=$(cd "$2" && pwd)
work=$3
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

g++() {
  x86_64-w64-mingw32-g++-posix "${@//C:\//$drive_c/}"
}
cmake() {
  case " $* " in
    *" --build "*) command cmake "$@" ;;
    *) command cmake "${@//C:\//$drive_c/}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" ;;
  esac
}

# A scene's folder: my_scene.cpp, and the CMakeLists.txt the page shows.
new_folder() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp "$source_dir/tests/consumer/my_scene.cpp" "$source_dir/tests/consumer/CMakeLists.txt" "$work/$1/"
  cd "$work/$1"
}

# MSYS2, with CMake.
new_folder cmake
cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH=C:/quorvane-0.1.0-windows-x64
cmake --build build
test -s build/my_scene.exe

# w64devkit (or MSYS2), one g++ line.
new_folder gpp
g++ -std=c++17 my_scene.cpp -o my_scene.exe -IC:/quorvane-0.1.0-windows-x64/include -DFREEGLUT_STATIC \
  -LC:/quorvane-0.1.0-windows-x64/lib -lquorvane_shell -lquorvane_scene -lquorvane_toolkit \
  -lglut -lpng16 -ljpeg -lz -lglu32 -lopengl32 -lwinmm -lgdi32 -static
test -s my_scene.exe
echo "guide commands for Windows: as the page says"
