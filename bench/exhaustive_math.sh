#!/usr/bin/env bash
# The portable sine and cosine against glibc's, exhaustively: every float
# (sine, cosine, and the square root's rounding) and every ellipse angle for
# counts 1 .. COUNTS, once with glibc's sin and cos as this processor picks
# them and once with its variants for processors without FMA, which round a
# few results otherwise. Builds build-bench/O2 (RelWithDebInfo) and writes
# the reports to OUTDIR (default build-bench/exhaustive).
# Usage: bench/exhaustive_math.sh [OUTDIR]   (COUNTS, default 20000;
#   QUORVANE_JOBS threads, default all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-bench/exhaustive}" && cd "${1:-$root/build-bench/exhaustive}" && pwd)
jobs=${QUORVANE_JOBS:-$(nproc)}
build="$root/build-bench/O2"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target exhaustive_math >/dev/null
program="$build/bench/exhaustive_math"
status=0
for variant in default no-fma; do
  tunables=""
  [ "$variant" = no-fma ] && tunables="glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4"
  echo "== glibc's $variant sin and cos (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  GLIBC_TUNABLES=$tunables "$program" floats "$jobs" >"$out/floats-$variant.txt" || status=1
  GLIBC_TUNABLES=$tunables "$program" ellipse "${COUNTS:-20000}" "$jobs" >"$out/ellipse-$variant.txt" || status=1
  head -n 8 "$out/floats-$variant.txt" "$out/ellipse-$variant.txt"
done
echo "reports: $out"
exit $status
