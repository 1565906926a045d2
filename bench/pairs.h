// A benchmark row is a pair: the project's side and a reference side, each a
// plain out-of-line function called the same way. Registered as
// "<row>/project" and "<row>/<reference>" (each side timed alone; the library's
// repetitions, random interleaving and aggregates do the rest) and
// "<row>/paired", which times the two alternately and reports their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// For every function a row times that is written here: out of line and, with
// GCC, out of interprocedural analysis (no inlining, cloning, constant
// propagation or identical code folding), so it is compiled like the toolkit's
// functions, which live in a library of their own.
#if defined(__GNUC__) && !defined(__clang__)
#define BENCHED __attribute__((noipa))
#else
#define BENCHED __attribute__((noinline))
#endif

// QUORVANE_BENCH_ITERATIONS fixes every benchmark's iteration count, so
// instructions.py can count instructions per iteration under callgrind.
inline void fixIterations(benchmark::internal::Benchmark* b) {
    if (const char* fixed = std::getenv("QUORVANE_BENCH_ITERATIONS")) b->Iterations(std::atoi(fixed));
}

// Each iteration times a slice of about 50 us of calls of one side, then as
// many calls of the other (the order swapping every iteration). A change in
// machine load outlasts a pair of slices and falls on both alike, so the
// median of the pairs' ratios (counter "ratio") is what load moves least.
template <class Project, class Reference>
void timePaired(benchmark::State& state, Project project, Reference reference) {
    using Clock = std::chrono::steady_clock;
    int calls = 0;
    for (const auto start = Clock::now(); Clock::now() - start < std::chrono::microseconds(50); ++calls) project();
    const auto slice = [calls](auto& side) {
        const auto t0 = Clock::now();
        for (int k = 0; k < calls; ++k) side();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    std::vector<double> ratios;
    bool projectFirst = true;
    for (auto _ : state) {
        const double first = projectFirst ? slice(project) : slice(reference);
        const double second = projectFirst ? slice(reference) : slice(project);
        const double ours = projectFirst ? first : second, theirs = projectFirst ? second : first;
        projectFirst = !projectFirst;
        if (theirs > 0) ratios.push_back(ours / theirs);
    }
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

template <class Project, class Reference>
void registerPair(const std::string& row, const std::string& referenceName, Project project, Reference reference,
                  bool realTime = false) {
    const auto alone = [](auto side) {
        return [side](benchmark::State& state) {
            for (auto _ : state) side();
        };
    };
    benchmark::internal::Benchmark* b[] = {
        benchmark::RegisterBenchmark((row + "/project").c_str(), alone(project)),
        benchmark::RegisterBenchmark((row + "/" + referenceName).c_str(), alone(reference)),
        benchmark::RegisterBenchmark((row + "/paired").c_str(), [project, reference](benchmark::State& state) {
            timePaired(state, project, reference);
        })};
    for (auto* one : b) {
        fixIterations(one);
        if (realTime) one->UseRealTime();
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
