// Starting the recorded program: its arguments, environment and descriptors
// are all made before it is started, so that the child in between runs only
// calls that are safe there (the recorder has threads by then, and the child
// shares its memory until the exec).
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
};

// The recorder's environment with each of `set` (NAME=value) put in place of
// any variable of that name, and each of `unset` taken out.
std::vector<std::string> environmentWith(const std::vector<std::string>& set, const std::vector<std::string>& unset);

// Starts the program with stdin from /dev/null, killed if the recorder dies.
// Its pid, or -1 with the reason in error.
pid_t startProgram(const Launch& launch, std::string& error);

}  // namespace quorvane::record
