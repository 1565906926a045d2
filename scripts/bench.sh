#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/), runs them, times the running
# viewer under Xvfb, and prints one table of ratios (project / reference).
# The raw JSON and the table stay in the output folder (default
# build-bench/bench-results). Not part of the test run.
#   BENCH_REPETITIONS (default 5), BENCH_MIN_TIME (seconds per repetition,
#   default 0.1), VIEWER_SECONDS (idle and drag stretches, default 10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
out=${1:-"$build/bench-results"}
reps=${BENCH_REPETITIONS:-5}
min_time=${BENCH_MIN_TIME:-0.1}
viewer_seconds=${VIEWER_SECONDS:-10}

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target bench_math bench_draw bench_frame quorvane quorvane_timing_shim >/dev/null
mkdir -p "$out"
rm -f "$out"/*.json

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$out/load.txt"
# Each binary runs once for everything, then twice more for the paired rows
# alone: where code and data land differs from process to process (address
# randomisation), and that moves a ratio by a few percent, so the table takes
# the median over the three processes.
for bench in math draw frame; do
  echo "== bench_$bench" >&2
  "$build/bench/bench_$bench" \
    --benchmark_repetitions="$reps" \
    --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$bench.json" --benchmark_out_format=json >/dev/null
  for run in 2 3; do
    "$build/bench/bench_$bench" --benchmark_filter=/paired \
      --benchmark_repetitions="$reps" \
      --benchmark_min_time="$min_time" \
      --benchmark_report_aggregates_only=true \
      --benchmark_out="$out/$bench.paired$run.json" --benchmark_out_format=json >/dev/null
  done
done
echo "== viewer under Xvfb" >&2
python3 "$root/bench/viewer_timing.py" "$build/quorvane" "$build/bench/quorvane_timing_shim.so" \
  "$out/viewer.json" --idle "$viewer_seconds" --drag "$viewer_seconds" >/dev/null
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/load.txt"
echo "== instructions per iteration under callgrind" >&2
python3 "$root/bench/instructions.py" "$out/instructions.json" "$build/bench/bench_math" "$build/bench/bench_draw" >/dev/null

python3 "$root/bench/ratios.py" "$out/table.md" "$out"/{math,draw,frame}.json "$out"/*.paired?.json \
  "$out/viewer.json" "$out/instructions.json"
echo "raw results and table: $out"
