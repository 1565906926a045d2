#!/usr/bin/env bash
# Builds everything and runs every test: first the call-level and rendering
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the whole
# suite (call-level, rendering, end-to-end) on the normal build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

"$root/scripts/setup.sh"

configure_and_build() {  # dir, extra cmake args...
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DQUORVANE_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
}

status=0
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
echo "== sanitizer build: call-level and rendering tests =="
(cd "$root/build-asan" && ctest -L 'unit|render' -j"$jobs" --output-on-failure) || status=1

configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== all tests =="
(cd "$root/build" && ctest -j"$jobs" --output-on-failure) || status=1
exit $status
