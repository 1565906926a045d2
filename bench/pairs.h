// Registers a benchmark row as a pair: the project's side and a reference side,
// named "<row>/project" and "<row>/<reference>", so one run times both, plus
// "<row>/paired", which times the two alternately and reports their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Keeps a function out of line and, with GCC, out of identical code folding,
// so a control row really compares two copies of the same code.
#if defined(__GNUC__) && !defined(__clang__)
#define KEEP_APART __attribute__((noinline, no_icf))
#else
#define KEEP_APART __attribute__((noinline))
#endif

// QUORVANE_BENCH_ITERATIONS fixes every benchmark's iteration count, so
// instructions.py can count instructions per iteration under callgrind.
inline void applyFixedIterations(benchmark::internal::Benchmark* b) {
    if (const char* fixed = std::getenv("QUORVANE_BENCH_ITERATIONS")) b->Iterations(std::atoi(fixed));
}

template <class Body>
benchmark::internal::Benchmark* registerSide(const std::string& row, const std::string& side, Body body) {
    auto* b = benchmark::RegisterBenchmark((row + "/" + side).c_str(), [body](benchmark::State& state) {
        for (auto _ : state) body();
    });
    applyFixedIterations(b);
    return b;
}

// Each iteration times a slice of calls of one side, then the same number of
// calls of the other (the order swapping every iteration), and keeps the ratio
// of the two. A change in machine load lasts far longer than a pair of slices,
// so it falls on both sides of a pair alike: the median of the pairs' ratios,
// reported as the counter "ratio", is what load moves least.
template <class Project, class Reference>
benchmark::internal::Benchmark* registerPaired(const std::string& row, Project project, Reference reference) {
    auto* b = benchmark::RegisterBenchmark((row + "/paired").c_str(), [project, reference](benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        // Enough calls for a slice of about 50 microseconds of the project's side.
        int calls = 0;
        const auto start = Clock::now();
        do {
            project();
            ++calls;
        } while (Clock::now() - start < std::chrono::microseconds(50));
        std::vector<double> ratios;
        bool projectFirst = true;
        for (auto _ : state) {
            const auto slice = [calls](auto& side) {
                const auto t0 = Clock::now();
                for (int k = 0; k < calls; ++k) side();
                return std::chrono::duration<double>(Clock::now() - t0).count();
            };
            double ours, theirs;
            if (projectFirst) {
                ours = slice(project);
                theirs = slice(reference);
            } else {
                theirs = slice(reference);
                ours = slice(project);
            }
            projectFirst = !projectFirst;
            if (theirs > 0) ratios.push_back(ours / theirs);
        }
        if (!ratios.empty()) {
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
            state.counters["ratio"] = ratios[ratios.size() / 2];
        }
    });
    applyFixedIterations(b);
    return b;
}

// The three benchmarks of one row: each side alone, and the two paired.
template <class Project, class Reference>
void registerPair(const std::string& row, const std::string& referenceName, Project project, Reference reference,
                  bool realTime = false) {
    auto* ours = registerSide(row, "project", project);
    auto* theirs = registerSide(row, referenceName, reference);
    auto* paired = registerPaired(row, project, reference);
    if (realTime) {
        ours->UseRealTime();
        theirs->UseRealTime();
        paired->UseRealTime();
    }
}

// n floats drawn evenly from [lo, hi), the same for the same seed: both sides of
// a row get identical inputs.
inline std::vector<float> randomFloats(std::size_t n, unsigned seed, float lo, float hi) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(lo, hi);
    std::vector<float> v(n);
    for (auto& x : v) x = dist(gen);
    return v;
}
