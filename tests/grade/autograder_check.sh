#!/usr/bin/env bash
# The Gradescope autograder of examples/autograder/ on a fresh Debian, as
# root from a clone of this project:
#   /work/shared/tools/fresh-debian/run.sh . 'tests/grade/autograder_check.sh'
# Builds the two packages, removes the build dependencies again, lays out
# /autograder as Gradescope does (source: the autograder's files, the
# reference and its input from the fountain's class, the packages;
# submission: the student's files; results), runs setup.sh once and
# run_autograder for a correct, a wrong and a broken submission, and checks
# each results.json. (Gradescope's own images are Ubuntu: docs/grading.md
# says what differs there.)
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

apt-get update -qq
build_deps=$(sed -n '/^run_packages=(/,/^)/p' scripts/setup.sh | sed '1d;$d' | tr -s ' \n' ' ')
echo "== building the packages with: $build_deps"
apt-get install -y -qq --no-install-recommends $build_deps python3 >/dev/null
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_TESTS=OFF -DQUORVANE_GALLERY=OFF >/dev/null
cmake --build build -j2 >/dev/null
(cd build && cpack -G DEB >/dev/null)

echo "== the autograder's files, as Gradescope unpacks them"
rm -rf /autograder /tmp/class
mkdir -p /autograder/source /autograder/results
/usr/bin/python3 -B tests/grade/make_class.py /tmp/class --small >/dev/null
cp examples/autograder/setup.sh examples/autograder/run_autograder /tmp/class/reference.cpp /tmp/class/input.txt \
   build/quorvane_*.deb build/libquorvane-dev_*.deb /autograder/source/

echo "== removing the build dependencies: the image has only what setup.sh installs"
apt-get purge -y -qq $build_deps >/dev/null
apt-get autoremove -y -qq --purge >/dev/null
! command -v c++ >/dev/null || fail "a compiler is still installed"

echo "== setup.sh"
bash /autograder/source/setup.sh

submit() {  # files or a folder, as the student's submission
  rm -rf /autograder/submission /autograder/results/results.json
  mkdir -p /autograder/submission
  cp -r "$@" /autograder/submission/
  /autograder/source/run_autograder
  test -s /autograder/results/results.json || fail "no results.json"
}
check() {  # python expression over `results`
  /usr/bin/python3 -c 'import json, sys; results = json.load(open("/autograder/results/results.json")); sys.exit(0 if eval(sys.argv[1]) else 1)' "$1" ||
    { cat /autograder/results/results.json; fail "results.json: not $1"; }
}

echo "== a correct submission (a shade off), a CMake project"
submit /tmp/class/submissions/*-cmake_project/.
check 'results["score"] == 2 and [t["status"] for t in results["tests"]] == ["passed", "passed"]'
check '[t["name"] for t in results["tests"]] == ["frame 30", "frame 60"]'

echo "== a wrong submission: the wrong colour"
submit /tmp/class/submissions/*-wrong_colour.cpp
check 'results["score"] == 0 and all(t["status"] == "failed" and t["output"].startswith("fail: ") for t in results["tests"])'

echo "== a submission that crashes in frame 50"
submit /tmp/class/submissions/*-crash_at_50.cpp
check '[t["status"] for t in results["tests"]] == ["passed", "failed"] and results["tests"][1]["output"].startswith("error: crashed with SIGSEGV in frame 50")'

echo "== a broken reference: the student is told the autograder could not grade"
cp /tmp/class/submissions/*-compile_error.cpp /autograder/source/reference.cpp
submit /tmp/class/submissions/*-wrong_colour.cpp
check 'results["score"] == 0 and "could not grade" in results["output"] and "does not build" in results["output"]'
echo "autograder_check: setup.sh installs the packages alone, run_autograder grades a submission into results.json"
