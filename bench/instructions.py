#!/usr/bin/python3
"""Counts the instructions each benchmark executes per iteration, under
callgrind: a measure of the work each side does that neither machine load nor
code placement moves.

Each binary runs twice under callgrind with every benchmark's iteration count
fixed (N1, then N2); collection is on only inside the benchmarks' bodies and a
profile part is dumped as each timed loop ends. Instructions per iteration are
(part at N2 - part at N1) / (N2 - N1), which cancels the fixed cost of
starting and ending a loop.

Usage: instructions.py OUT.json BINARY...
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

N1, N2 = 5, 25
RUN = "*LambdaBenchmark*::Run*"


def parts(binary, iterations, workdir):
    prefix = os.path.join(workdir, "cg.%d" % iterations)
    env = dict(os.environ, QUORVANE_BENCH_ITERATIONS=str(iterations))
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + prefix + ".%p",
                    "--toggle-collect=" + RUN, "--dump-after=benchmark::State::FinishKeepRunning()", binary,
                    "--benchmark_repetitions=1", "--benchmark_filter=-/paired"],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    totals = []
    # One part per benchmark, numbered from 1 in the order they ran, each
    # dumped as its timed loop ends; the file without a number is the rest.
    files = [f for f in glob.glob(prefix + ".*.*")]
    for f in sorted(files, key=lambda f: int(f.rsplit(".", 1)[1])):
        for line in open(f):
            if line.startswith("totals:") or line.startswith("summary:"):
                totals.append(int(line.split()[1]))
                break
    return totals


def main():
    out, binaries = sys.argv[1], sys.argv[2:]
    result = {}
    for binary in binaries:
        names = subprocess.run([binary, "--benchmark_list_tests=true", "--benchmark_filter=-/paired"], check=True,
                               capture_output=True,
                               text=True).stdout.splitlines()
        with tempfile.TemporaryDirectory() as workdir:
            low, high = parts(binary, N1, workdir), parts(binary, N2, workdir)
        if len(low) != len(names) or len(high) != len(names):
            raise SystemExit("%s: %d benchmarks but %d/%d profile parts" % (binary, len(names), len(low), len(high)))
        for name, a, b in zip(names, low, high):
            result[name] = (b - a) / (N2 - N1)
    json.dump(result, open(out, "w"), indent=1)
    print("instructions per iteration: %d benchmarks -> %s" % (len(result), out))


if __name__ == "__main__":
    main()
