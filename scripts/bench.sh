#!/usr/bin/env bash
# Builds the benchmarks at -O2 (RelWithDebInfo, what the run command and a
# Debian package build use) and at -O3 (Release), runs them, times the running
# viewer beside a hand-written GLUT program, times quorvane-record beside a
# minimal off-screen GLUT and its 500-frame GIF of the face, times
# quorvane-live's reloads, counts instructions under callgrind, and prints
# one table with both levels side by side; then times the browser's pages
# beside a hand-written WebGL page of the same geometry in headless Chromium
# (bench/web_timing.py) and prints their table, and quorvane-grade on a
# class of thirty beside its floor (bench/grade_timing.py).
# Usage: scripts/bench.sh [OUTDIR]   (default build-bench/results)
#   BENCH_REPETITIONS (default 9), BENCH_MIN_TIME (seconds per repetition,
#   default 0.05), VIEWER_ROUNDS (default 4), VIEWER_SECONDS (default 5),
#   LIVE_ROUNDS (default 8), LIVE_SECONDS (default 3), WEB_ROUNDS (default 3),
#   WEB_SECONDS (default 3), GRADE_JOBS (default 4) and GRADE_ROUNDS
#   (default 3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-bench/results}" && cd "${1:-$root/build-bench/results}" && pwd)
reps=${BENCH_REPETITIONS:-9}
min_time=${BENCH_MIN_TIME:-0.05}
compare=/usr/share/benchmark/compare.py

"$root/scripts/setup.sh" bench
# The presets of CMakePresets.json: bench (RelWithDebInfo) and bench-O3 (Release).
declare -A preset=([O2]=bench [O3]=bench-O3)
for level in O2 O3; do
  build="$root/build-bench/$level"
  (cd "$root" && cmake --preset "${preset[$level]}" >/dev/null)
  cmake --build "$build" -j2 --target bench_math bench_draw bench_frame quorvane hand_viewer quorvane_timing_shim \
    quorvane-record lit_mesh viewer_minimal_glut lit_mesh_minimal_glut retained_scene retained_hand load_bench \
    quorvane-live >/dev/null
  mkdir -p "$out/$level"
  rm -f "$out/$level"/*.json
done

{ echo "lscpu: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs"; echo "load before: $(cat /proc/loadavg)"; } | tee "$out/machine.txt"
for level in O2 O3; do
  build="$root/build-bench/$level"
  for bench in math draw frame; do
    echo "== -$level bench_$bench" >&2
    "$build/bench/bench_$bench" --benchmark_repetitions="$reps" --benchmark_min_time="$min_time" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
      --benchmark_out="$out/$level/$bench.json" --benchmark_out_format=json >/dev/null
  done
  echo "== -$level viewer and hand-written program under Xvfb" >&2
  /usr/bin/python3 "$root/bench/viewer_timing.py" "$build/quorvane" "$build/bench/hand_viewer" \
    "$build/bench/quorvane_timing_shim.so" "$out/$level/viewer.json" \
    --rounds "${VIEWER_ROUNDS:-4}" --seconds "${VIEWER_SECONDS:-5}" >/dev/null
  echo "== -$level off-screen: quorvane-record against a minimal off-screen GLUT, and a 500-frame GIF" >&2
  /usr/bin/python3 "$root/bench/offscreen_timing.py" "$build/offscreen/quorvane-record" "$build/quorvane" \
    "$build/examples/lit_mesh" "$build/bench/viewer_minimal_glut" "$build/bench/lit_mesh_minimal_glut" \
    "$out/$level/offscreen.json" --rounds "${OFFSCREEN_ROUNDS:-7}" >/dev/null
  echo "== -$level retained meshes against a vertex buffer by hand, and loadModel against tinyobjloader" >&2
  /usr/bin/python3 "$root/bench/retained_timing.py" "$build/offscreen/quorvane-record" "$build/bench/retained_scene" \
    "$build/bench/retained_hand" "$build/bench/load_bench" "$out/$level/retained.json" \
    --rounds "${RETAINED_ROUNDS:-7}" >/dev/null
done
# quorvane-live at the level the package is built at: the save of a one-file
# scene to its new build's first frame, beside the compile alone.
echo "== -O2 quorvane-live: save to first frame, and frames before and after each reload" >&2
/usr/bin/python3 "$root/bench/live_timing.py" "$root/build-bench/O2/live/quorvane-live" "$root/bench/live_scene.cpp" \
  "$root/build-bench/O2/include" "$root/build-bench/O2" "$out/O2/live.json" \
  --rounds "${LIVE_ROUNDS:-8}" --seconds "${LIVE_SECONDS:-3}" >/dev/null
echo "load after: $(cat /proc/loadavg)" | tee -a "$out/machine.txt"

for level in O2 O3; do
  echo "== -$level instructions per iteration under callgrind" >&2
  /usr/bin/python3 "$root/bench/instructions.py" "$out/$level/instructions.json" \
    "$root/build-bench/$level/bench/bench_math" "$root/build-bench/$level/bench/bench_draw" >/dev/null
done

# How each side's median time moves from -O2 to -O3, with the library's own
# tool (its U test needs more repetitions than a run usually has).
for bench in math draw frame; do
  /usr/bin/python3 "$compare" --no-color benchmarks "$out/O2/$bench.json" "$out/O3/$bench.json" |
    grep -E '^(Comparing|Benchmark|---)|_median '
done >"$out/O2-to-O3.txt"

/usr/bin/python3 "$root/bench/table.py" "$out"

# The browser: the pages in Release, as scripts/web.sh builds them, with the
# benchmark's scenes (the preset bench-web: build-bench/web/bench/).
(cd "$root" && cmake --preset bench-web 2> >(grep -v "^configure: cmake" >&2) >/dev/null)
(cd "$root" && cmake --build --preset bench-web -j"${QUORVANE_JOBS:-2}" >/dev/null)
echo "== the browser's pages beside a hand-written WebGL page, in headless Chromium" >&2
/usr/bin/python3 "$root/bench/web_timing.py" "$root/build-bench/web/bench" "$out/web.json" \
  --rounds "${WEB_ROUNDS:-3}" --seconds "${WEB_SECONDS:-3}" | tee "$out/web.md"

# quorvane-grade as the package builds it, installed into a prefix of its
# own, on the class of thirty beside its floor (bench/grade_timing.py).
echo "== -O2 quorvane-grade on the class of thirty" >&2
cmake --build "$root/build-bench/O2" -j2 >/dev/null
cmake --install "$root/build-bench/O2" --prefix "$root/build-bench/O2/prefix" >/dev/null
/usr/bin/python3 "$root/bench/grade_timing.py" "$root/build-bench/O2/prefix/bin/quorvane-grade" "$out/O2/grade.json" \
  --jobs "${GRADE_JOBS:-4}" --rounds "${GRADE_ROUNDS:-3}" | tee "$out/O2/grade.txt"
echo "raw results: $out"
