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
    std::string program;
    std::vector<std::string> args;
    bool help = false;
};

constexpr const char* Usage =
    "usage: quorvane-record [--frames N] [--size WxH] [--input FILE] [--shot K:FILE]... [--png DIR]\n"
    "                       [--gif FILE] [--timeout S] PROGRAM [-- ARGS...]\n";

// Reads argv; on a mistake returns false with what is wrong in error.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace quorvane::record
