#!/usr/bin/python3
"""The library's sources and public headers as Microsoft's compiler sees them.

Debian has neither MSVC nor its headers (the Windows SDK, the MSVC STL), so
this stands in with clang-cl and MinGW-w64's Windows and C++ library headers:

1. The MSVC view: each file preprocessed by clang-cl in MSVC mode (_MSC_VER
   and _WIN32 defined, __GNUC__ not), and the lines that come from this tree
   searched for GCC-only constructs (__attribute__, __builtin_*, vector
   types, statement expressions, typeof, __int128, inline asm) and for
   headers MSVC lacks (<cxxabi.h>, <unistd.h>, ...). This sees the branch
   MSVC takes at every #if.
2. A syntax check (clang-cl /Zs) under cl's language rules: /std:c++17
   /permissive- /EHsc /W4 /WX. MinGW's headers need __GNUC__ to parse, so
   here clang-cl claims to be GCC 12: this checks two-phase lookup, the
   standard's rules as cl applies them, <windows.h> before GL, but at an
   #if __GNUC__ it reads GCC's branch (step 1 reads the other).

What neither can see: MSVC's own parser and its warnings (clang-cl's /W4 is
clang's warnings), the Windows SDK's and the MSVC STL's headers, linking,
and anything at run time.

Usage: msvc_view.py SOURCE_ROOT INCLUDE_DIR FILE...   (files relative to SOURCE_ROOT)
       msvc_view.py --self-test SOURCE_ROOT INCLUDE_DIR  (the check finds a fault in a fixture)
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

CLANG_CL = next((p for p in ("/usr/bin/clang-cl-14", "/usr/bin/clang-cl") if os.path.exists(p)), None)
MINGW = "/usr/x86_64-w64-mingw32/include"
CXX = sorted(glob.glob("/usr/lib/gcc/x86_64-w64-mingw32/*-win32/include/c++"))

GCC_ONLY = re.compile(
    r"__attribute__|__builtin_|__extension__|\b__asm__\b|\basm\s*\(|\b__typeof__\b|\btypeof\s*\(|"
    r"__int128|\(\{|\b__label__\b|\b__thread\b|__restrict__|vector_size")
POSIX_ONLY_HEADERS = {"cxxabi.h", "unistd.h", "dlfcn.h", "pthread.h", "execinfo.h", "features.h", "mman.h"}
MARKER = re.compile(r'^#\s*(?:line\s+)?(\d+)\s+"([^"]*)"')


def include_dirs(stub):
    # libstdc++ for MinGW, then MinGW's C library and Windows headers, then
    # the few Linux headers a source names that MinGW lacks (GLUT, libpng,
    # libjpeg, tinyobjloader).
    return [CXX[-1], CXX[-1] + "/x86_64-w64-mingw32", MINGW, stub]


def make_stub(directory):
    os.makedirs(os.path.join(directory, "GL"))
    for name in ("glut.h", "freeglut.h", "freeglut_std.h", "freeglut_ext.h", "freeglut_ucall.h"):
        if os.path.exists("/usr/include/GL/" + name):
            os.symlink("/usr/include/GL/" + name, os.path.join(directory, "GL", name))
    for name in ("png.h", "pngconf.h", "pnglibconf.h", "jpeglib.h", "jconfig.h", "jmorecfg.h", "jerror.h",
                 "tiny_obj_loader.h"):
        for found in glob.glob("/usr/include/**/" + name, recursive=True)[:1]:
            os.symlink(found, os.path.join(directory, name))


def clang_cl(args, root, include, stub, path):
    command = [CLANG_CL, "--target=x86_64-pc-windows-msvc", "/std:c++17", "/EHsc", "/permissive-",
               "-fms-compatibility-version=19.30", "-D__STRICT_ANSI__"]
    command += [flag for d in include_dirs(stub) for flag in ("-imsvc", d)]
    command += ["-I", include, "-I", root] + args + ["--", path]
    return subprocess.run(command, cwd=root, capture_output=True, text=True)


def ours(path, root, include):
    real = os.path.realpath(os.path.join(root, path) if not os.path.isabs(path) else path)
    return real.startswith(os.path.realpath(root) + os.sep) and not real.startswith(os.path.realpath(include))


def msvc_view(root, include, stub, source):
    """Problems in what MSVC would compile of source."""
    problems = []
    # As a header: a file of one line that includes it, so it is seen alone.
    path = source
    if source.endswith(".h"):
        handle, path = tempfile.mkstemp(suffix=".cpp", dir=stub)
        os.write(handle, ('#include "%s"\n' % os.path.join(root, source)).encode())
        os.close(handle)
    result = clang_cl(["/E"], root, include, stub, path)
    if result.returncode != 0:
        return ["%s: preprocessing failed:\n%s" % (source, result.stderr.strip())]
    current, line_number = "", 0
    for line in result.stdout.splitlines():
        marker = MARKER.match(line)
        if marker:
            line_number, current = int(marker.group(1)), marker.group(2).replace("\\\\", "/")
            if os.path.basename(current) in POSIX_ONLY_HEADERS:
                problems.append("%s: includes %s, which MSVC does not have" % (source, current))
            continue
        if ours(current, root, include) and GCC_ONLY.search(line):
            problems.append("%s:%d: GCC only: %s" % (os.path.relpath(os.path.realpath(current), root),
                                                    line_number, line.strip()))
        line_number += 1
    return sorted(set(problems))


def syntax(root, include, stub, source):
    if source.endswith(".h"):
        return []  # headers are checked through the sources that include them
    # MinGW's headers as GCC reads them take __declspec for a macro.
    result = clang_cl(["/Zs", "/W4", "/WX", "-Xclang", "-fgnuc-version=12.2", "-D__declspec=__declspec"],
                      root, include, stub, source)
    return [] if result.returncode == 0 else ["%s: clang-cl /Zs:\n%s" % (source, result.stderr.strip())]


def main(argv):
    self_test = argv[1:2] == ["--self-test"]
    if self_test:
        argv = argv[1:]
    if len(argv) < 3:
        print(__doc__)
        return 2
    root, include, files = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3:]
    if CLANG_CL is None or not os.path.isdir(MINGW) or not CXX:
        print("SKIP: needs clang-cl (clang-tools-14) and MinGW-w64's headers (g++-mingw-w64-x86-64-win32)")
        return 77
    with tempfile.TemporaryDirectory() as stub:
        make_stub(stub)
        if self_test:
            # A fixture with one GCC-only construct per kind the check names.
            fixture = os.path.relpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "gcc_only.h"), root)
            found = msvc_view(root, include, stub, fixture)
            for p in found:
                print(p)
            wanted = ["__builtin_expect", "__attribute__", "cxxabi.h", "({"]
            missed = [w for w in wanted if not any(w in p for p in found)]
            print("self-test: %d problems found, missed: %s" % (len(found), missed or "none"))
            return 1 if missed else 0
        problems = []
        for source in files:
            problems += msvc_view(root, include, stub, source) + syntax(root, include, stub, source)
        for p in problems:
            print(p)
        print("%d files as MSVC sees them: %d problems" % (len(files), len(problems)))
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
