// How a recording ended, from quorvane-record's --result file, in the
// grader's words: a verdict's reason a teacher reads.
#pragma once

#include <cstdint>
#include <string>

namespace quorvane::grade {

struct RunResult {
    bool read = false;  // the file was there and parsed
    std::string outcome, message, signal, exceptionType, exceptionMessage;
    int status = -1, exitStatus = -1;
    std::int64_t frame = -1;
};

// Reads the recorder's one JSON object; never fails on what it cannot read
// (a submission's folder is writable by the submission), it just reads less.
RunResult readRunResult(const std::string& path);

// "crashed with SIGSEGV in frame 50", "timed out in frame 3 (...)", ...;
// empty for a run that went well.
std::string reasonOf(const RunResult& result, long long memoryMiB, double seconds);

}  // namespace quorvane::grade
