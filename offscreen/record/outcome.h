// How a recording ended: what the recorder says on stderr, its exit status,
// and the same as one JSON object for --result (docs/offscreen.md, "The
// result of a run").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::record {

// An exception as the program reported it on stderr: the C++ runtime's
// report of one nobody caught, or the viewer's own line.
struct Thrown {
    std::string type, message;
};
Thrown thrownBy(const std::string& errors);

struct Outcome {
    std::string kind = "ok";  // ok, bad_usage, does_not_start, not_a_viewer, crashed, threw, exited,
                              // timed_out, out_of_memory, ended_early, malformed_channel, failed,
                              // cannot_write, interrupted
    std::string message;      // the line on stderr, without "quorvane-record: "; empty for ok
    int status = 0;           // the recorder's exit status
    std::int64_t frame = -1;  // the frame it happened in (the last drawn, for ended_early), -1: none
    std::string signal;       // crashed: SIGSEGV, ...
    int exitStatus = -1;      // exited: the program's status
    Thrown thrown;            // threw
    std::vector<std::string> files;  // written, as --result gives them
    std::vector<std::string> shown;  // written, as the recorder prints them
};

Outcome failed(const std::string& kind, const std::string& message, int status, std::int64_t frame = -1);

// A JSON string: UTF-8 kept, control characters escaped, and a byte that is
// no UTF-8 (a path may hold any) given as U+FFFD, so the file always parses.
std::string json(const std::string& text);
// The text with every byte that is no UTF-8 given as U+FFFD.
std::string utf8(const std::string& text);

// The outcome as one line of JSON.
std::string resultJson(const Outcome& outcome);

// SIGSEGV (Segmentation fault), for messages; the short name alone for --result.
std::string signalName(int signal);
std::string signalAbbreviation(int signal);

}  // namespace quorvane::record
