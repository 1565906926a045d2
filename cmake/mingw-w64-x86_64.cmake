# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=DEPS ...
# DEPS is a prefix of libraries built for Windows (scripts/windows.sh makes one
# with freeglut, libpng and zlib); it and the compiler's own folder are the only
# places libraries and headers are looked for, never the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quorvane_mingw x86_64-w64-mingw32)
# The POSIX thread model, as MSYS2's compilers have it: std::thread and
# std::mutex exist (GCC 12's win32 model has neither).
set(CMAKE_C_COMPILER ${quorvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quorvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quorvane_mingw}-windres)
set(CMAKE_AR ${quorvane_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${quorvane_mingw}-ranlib CACHE FILEPATH "")

# Prefixes given in CMAKE_PREFIX_PATH hold Windows libraries: searched as they are.
set(CMAKE_FIND_ROOT_PATH /usr/${quorvane_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The build machine's pkg-config would report its own (Linux) libraries.
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# Programs that need nothing but Windows itself: the C and C++ runtimes of
# GCC are linked in, not shipped as DLLs beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
