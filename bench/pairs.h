// Registers a benchmark row as a pair: the project's side and a reference side,
// named "<row>/project" and "<row>/<reference>", so one run times both and
// ratios.py can divide them.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

template <class Body>
benchmark::internal::Benchmark* registerSide(const std::string& row, const std::string& side, Body body) {
    return benchmark::RegisterBenchmark((row + "/" + side).c_str(), [body](benchmark::State& state) {
        for (auto _ : state) body();
    });
}
