#!/usr/bin/env bash
# Runs each fuzz target for a bounded time and prints one line per target with
# its executions. Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# BUILD_DIR is a clang build with -DQUORVANE_FUZZ=ON; targets default to all.
# New inputs go to BUILD_DIR/fuzz-runs/<target>/corpus, never into the seeds;
# a failing input is saved there too and its log kept. Exits non-zero if any
# target found a fault.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(mesh polygons math camera builders image model script options)

status=0
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus"
  log="$work/log.txt"
  # -timeout: any single input running five seconds is a hang; -rss_limit_mb bounds
  # memory; the sanitizer quarantine is kept small for the same reason.
  ASAN_OPTIONS=quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$root/fuzz/corpus/$target" \
    >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $rc -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no fault"
  else
    status=1
    echo "fuzz_$target: FAILED after ${runs:-?} executions (exit $rc); log $log"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$log" | head -n 8
  fi
done
exit $status
