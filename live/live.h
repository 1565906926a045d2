// quorvane-live: a scene program rebuilt as a shared library on every save and
// swapped into a window that stays open (docs/live.md). Internal to the tool.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::live {

// What the command line asked for.
struct Request {
    std::string file;                    // the scene's source, absolute; empty with a project
    std::string projectDir, target;      // --project DIR TARGET
    std::vector<std::string> arguments;  // the scene's argv: its name, then what followed FILE
    std::string work;                    // the private folder of the builds, removed at the end
    std::string includeDir;              // where <quorvane/...> is, for the scene's build
    std::string projectScript;           // live/project.cmake, for --project
};

// What one window process hands on to the next, should it die: a mapping
// shared with the supervisor, made before the first one starts.
struct Carry {
    std::atomic<std::uint64_t> frames{0};  // frames drawn by this window process: its heartbeat
    std::atomic<bool> windowOpen{false};
    // Written every frame, read by the next window process.
    bool valid = false;
    int width = 0, height = 0;
    float elevation = 0, azimuth = 0;
    int zoomLevel = 0;                              // the wheel's steps, and the distance they gave
    float zoomedDistance = 0;
    float nearPlane = 0, farPlane = 0, distance = 0;  // the options they were counted from
    long frameNumber = 0;
    int elapsedMs = 0;
    int builds = 0;  // so that the next process names its builds anew
};

// ---- builds (build.cpp)

struct BuildResult {
    bool ok = false;
    std::string library;       // the shared library built, a new name each time
    std::string output;        // what the compiler (or CMake) said, whole
    std::string firstError;    // "scene.cpp:12: expected ';' before '}' token", or empty
    std::vector<std::string> inputs;  // the files the build read that a save should rebuild
};

struct Build {
    int pid = -1;        // of the compiler, or of CMake; -1 when none runs
    int number = 0;      // builds started, this one included
    std::string library, log, deps;
    long long startedNs = 0;
};

// Starts the next build of the scene in the background (no shell is involved:
// every path is one argument of its own). False, with why, if it could not start.
bool startBuild(const Request& request, Build& build, std::string& why);
// True once the build has ended, with its result (the build is then over).
bool buildFinished(const Request& request, Build& build, BuildResult& result, bool wait);
// Runs a tool to its end, its output into log; its exit status, or -1.
int runTool(const std::vector<std::string>& argv, const std::string& log);
// The first error of a compiler's or CMake's output, as a short line.
std::string firstErrorOf(const std::string& output);
// The files a make-style dependency file lists after its target.
std::vector<std::string> dependenciesOf(const std::string& text);

// ---- watching (watch.cpp)

struct Watcher {
    int fd = -1;
    std::vector<std::string> files;                 // absolute paths of the files watched
    std::vector<std::pair<int, std::string>> dirs;  // watch descriptor, folder
    bool recursive = false;                         // a project: every source under its folders
    bool anySource = false;                         // any source saved in those folders counts (after a failed build)
};

bool openWatcher(Watcher& watcher, std::string& why);
// Watches these files (a save replaces a file or writes it in place), or,
// for a project, every folder under dir.
void watchFiles(Watcher& watcher, const std::vector<std::string>& files);
void watchTree(Watcher& watcher, const std::string& dir);
// True if a watched file was saved since the last call. Waits up to
// timeoutMs for one (0: only looks; -1: for ever).
bool saved(Watcher& watcher, int timeoutMs);

// ---- the window process (window.cpp) and the supervisor (main.cpp)

[[noreturn]] void runWindow(const Request& request, Carry& carry);

long long monotonicNs();
// Says something on the terminal, prefixed with the tool's name.
void say(const std::string& what);

}  // namespace quorvane::live
