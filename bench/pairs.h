// Registers a benchmark row as a pair: the project's side and a reference side,
// named "<row>/project" and "<row>/<reference>", so one run times both and
// ratios.py can divide them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// QUORVANE_BENCH_ITERATIONS fixes every benchmark's iteration count, so
// instructions.py can count instructions per iteration under callgrind.
template <class Body>
benchmark::internal::Benchmark* registerSide(const std::string& row, const std::string& side, Body body) {
    auto* b = benchmark::RegisterBenchmark((row + "/" + side).c_str(), [body](benchmark::State& state) {
        for (auto _ : state) body();
    });
    if (const char* fixed = std::getenv("QUORVANE_BENCH_ITERATIONS")) b->Iterations(std::atoi(fixed));
    return b;
}
