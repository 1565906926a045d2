// Starting the recorded program in a process group of its own, and ending it
// with every process it started, however they were started.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvane::record {

struct Launch {
    std::string path;                      // the program, as found
    std::vector<std::string> arguments;    // argv, its name first
    std::vector<std::string> environment;  // NAME=value, the recorder's own with the recording's set
    int errors = -1;                       // becomes the program's stderr
    std::vector<int> inherited;            // kept open across the exec (they are close-on-exec here)
    long long memoryBytes = 0;             // RLIMIT_DATA for the program, 0: none
};

// The recorder's environment with each of `set` (NAME=value) put in place of
// any variable of that name, and each of `unset` taken out.
std::vector<std::string> environmentWith(const std::vector<std::string>& set, const std::vector<std::string>& unset);

// Starts the program with stdin from /dev/null, as the leader of a new
// process group, killed if the recorder dies. Its pid, or -1 with the reason
// in error.
pid_t startProgram(const Launch& launch, std::string& error);

// Makes the recorder the reaper of every orphan among its descendants, so
// that a process the program starts in the background, or as a daemon of a
// session of its own, is still found at the end.
void adoptOrphans();

// Kills the program's process group and every descendant of the recorder,
// and reaps them all. The program's own wait status goes to status if it is
// reaped here.
void endTree(pid_t program, int& status);

}  // namespace quorvane::record
