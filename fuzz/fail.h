// How a fuzz target reports a broken expectation: it aborts, so libFuzzer
// keeps the input. The GL stand-in reports a broken call protocol the same way.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
