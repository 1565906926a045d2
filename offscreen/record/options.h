// quorvane-record's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::record {

struct Shot {
    std::int64_t frame;
    std::string path;
};

struct Options {
    std::int64_t frames = 100;
    int width = 0, height = 0;  // 0: the program's own window size
    std::string input;
    std::vector<Shot> shots;
    std::string pngDir;
    std::string gif;
    double timeoutSeconds = 60;
    double runTimeoutSeconds = 0;  // the whole run's limit, 0: none
    long long memoryMiB = 0;  // 0: no limit
    std::string result;       // where the outcome goes as JSON, or empty
    std::string program;
    std::vector<std::string> args;
    bool help = false;
};

constexpr const char* Usage =
    "usage: quorvane-record [--frames N] [--size WxH] [--input FILE] [--shot K:FILE]... [--png DIR]\n"
    "                       [--gif FILE] [--timeout S] [--run-timeout S] [--memory MiB] [--result FILE]\n"
    "                       PROGRAM [-- ARGS...]\n";

// The ranges the options take.
constexpr long long MaxFrames = 100000000;
constexpr double MaxTimeoutSeconds = 86400;
constexpr long long MaxMemoryMiB = 1 << 20;

// Reads argv; on a mistake returns false with what is wrong in error (one
// line, the offending text cut and escaped). options.result is set as soon
// as it is read, so that a mistake after it can still be reported there.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace quorvane::record
