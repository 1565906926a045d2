// What a submission is and how it is built against the installed library: a
// single .cpp file, a folder of .cpp files (compiled together, the folder on
// the include path) or a folder holding a CMake project (configured with the
// installed CMake package, its one program built, or the one --target names).
#pragma once

#include <string>
#include <vector>

#include "offscreen/grade/sandbox.h"

namespace quorvane::grade {

// Where Quorvane is installed, and how a scene is compiled against it.
struct Library {
    std::string prefix;
    std::vector<std::string> compileFlags;  // from its pkg-config module
    std::vector<std::string> visible;       // what a step must see of it
    std::string error;                      // why it cannot be used, or empty
};
Library findLibrary(const std::string& prefix);

enum class Kind { File, Sources, CMake };

struct Source {
    Kind kind = Kind::File;
    std::string error;  // why it cannot be built at all, or empty
};

// Looks at the submission and copies it into folder/src (links copied as
// links, nothing but files and folders, at most a limit of bytes).
Source copySubmission(const std::string& given, const std::string& folder);

// The step that builds folder/src into folder/build; the program is then
// found by builtProgram.
Step buildStep(const Source& source, const std::string& folder, const Library& library, const std::string& target,
               double seconds, long long memoryMiB);

// The program built, or empty with the reason in error.
std::string builtProgram(const Source& source, const std::string& folder, const std::string& target,
                         std::string& error);

// The compiler's (or CMake's) first error in a build's log, in one line.
std::string firstError(const std::string& log);

}  // namespace quorvane::grade
