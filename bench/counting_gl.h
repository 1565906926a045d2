// A GL sink that only counts: linked in place of the real libraries, so the
// drawing benchmarks measure the cost of issuing calls and not a driver's.
// For the check before timing it can also log every call with its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlCounts {
    std::uint64_t begins, ends, vertices, colors, normals, others;
};

// Running totals of the calls made since the program started.
extern GlCounts glCounts;

// One logged call: its name and its arguments' bits.
struct LoggedCall {
    const char* name;
    std::uint64_t args[9];
    bool operator==(const LoggedCall& other) const;
};

// Starts logging calls (besides counting them); stopCallLog() ends it and
// returns what was logged.
void startCallLog();
std::vector<LoggedCall> stopCallLog();
// The first call where two logs differ, described, or "" if they are equal.
std::string describeDifference(const std::vector<LoggedCall>& a, const std::vector<LoggedCall>& b);
