// Running a step of a submission (its build, its recording) contained: in
// bubblewrap's sandbox where the kernel allows it (its own mount, process,
// network and user namespaces: only the system's programs and libraries,
// Quorvane's install and the folders the step is given, no network), always
// in a process group of its own under limits of time, memory and file size,
// with its output in a log file (never a pipe, so nothing it leaves running
// can hold the grader up), and ended whole when it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quorvane::grade {

struct Step {
    std::vector<std::string> command;    // the program (a path or a name on the sandbox's PATH) and its arguments
    std::vector<std::string> readable;   // paths seen read-only, at the same place
    std::vector<std::string> writable;   // paths seen read-write, at the same place
    std::vector<std::string> environment;  // NAME=value, over a plain environment
    std::string folder;                  // the working folder
    std::string log;                     // stdout and stderr go here (appended)
    double seconds = 60;                 // wall-clock limit
    long long memoryMiB = 0;             // RLIMIT_DATA of the step's processes, 0: none
};

struct Running {
    pid_t pid = -1;
    int pidfd = -1;
    std::chrono::steady_clock::time_point deadline;
    bool killed = false;  // ended by its time limit
};

struct Finished {
    bool timedOut = false;
    int status = 0;  // a wait status
};

class Sandbox {
public:
    // Tries bubblewrap with the namespaces, then without the network's;
    // `extra` are paths every step sees read-only (Quorvane's install).
    void probe(const std::vector<std::string>& extra);
    bool contained() const { return bwrap_; }
    bool offline() const { return offline_; }
    // What holds here, in a sentence for the terminal and the report.
    const std::string& description() const { return description_; }

    Running start(const Step& step) const;

private:
    std::vector<std::string> wrap(const Step& step) const;
    bool bwrap_ = false, offline_ = false;
    std::string bwrapPath_;
    std::vector<std::string> extra_;
    std::string description_;
};

// Makes the grader the reaper of every orphan its steps leave.
void adoptOrphans();
// A step whose first process has ended (reaped with status): the rest of
// its process group is killed (bubblewrap's namespace went with its first
// process already).
Finished finish(Running& running, int status);
// Kills the step's whole group (its time is up).
void stop(Running& running);
// Reaps orphans that came to the grader, and kills any left of ended steps.
void reapOrphans(const std::vector<pid_t>& live);
// Kills whatever is left below the grader and waits until it is gone (at
// most 10 s), so that nothing outlives the grading.
void endAll();

}  // namespace quorvane::grade
