// The scene's builds: one compiler run for a file, CMake for a project. Each
// build writes a library under a name of its own (scene-N.so), so a library
// still loaded can never be overwritten or found again under its old name.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "live/live.h"

// Runs a scene's build as a child process and turns its end into a library path or an error line.
// startBuild picks the names for the build and spawns either the compiler or a CMake step;
// buildFinished is then called with the same Build until it returns true. A project goes through
// two children under one Build, configure and then build, and files in its work folder record
// which step is due. The text parsers at the end turn the child's log into one error line and its
// dependency file into the list of inputs to watch.
extern char** environ;

namespace quorvane::live {

namespace {

// The flags of the scene's library, chosen by measurement (docs/live.md):
// -O1 compiles as fast as -O0 here and runs the scene's own code near the
// speed of an ordinary build; -g lets a crash be told by file and line.
// -fno-gnu-unique: a GNU unique symbol (an inline function's static, a
// template's static member) would keep every build loaded after dlclose.
const char* const SceneFlags[] = {"-std=c++17",      "-O1", "-g", "-fPIC", "-shared", "-fno-gnu-unique",
                                  "-ffp-contract=off", "-fdiagnostics-color=never"};

// An empty CXX counts as unset, so both cases fall back to c++.
std::string compiler() {
    const char* cxx = std::getenv("CXX");
    return cxx != nullptr && *cxx != '\0' ? cxx : "c++";
}

// A file that cannot be opened reads as an empty string, so a missing log or dependency file needs
// no check of its own in buildFinished.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Runs argv with its output (both streams) into log, input from /dev/null.
int spawn(const std::vector<std::string>& arguments, const std::string& log, std::string& why) {
    std::vector<char*> argv;
    // The pointers borrow the strings of arguments, which must stay alive until posix_spawnp
    // returns; the cast is there only because its parameter type lacks const.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the log here.
    // Duplicating it gives both streams one file offset, and errors and normal output follow each
    // other instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    if (error != 0) {
        why = "could not run " + arguments[0] + ": " + std::strerror(error);
        return -1;
    }
    return pid;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Newlines are not stripped, as callers pass single lines; the carriage return covers output with
// CRLF line ends.
std::string trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

std::string projectFolder(const Request& request) { return request.work + "/project"; }
std::string projectLibrary(const Request& request) { return request.work + "/project-out/quorvane_live_scene.so"; }

// Reading through rdbuf leaves the state of in alone, so in.good() tells whether the source
// opened. Inserting no characters sets failbit on out, so an empty source also counts as a failed
// copy.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in.good() && out.good();
}

// Starts the step a project needs next: configured once, then built.
bool startProjectStep(const Request& request, Build& build, std::string& why) {
    std::vector<std::string> argv;
    // The cache file decides the step: without it CMake configures, with it CMake builds. A failed
    // configure can leave a cache behind, which is why buildFinished deletes it in that case.
    if (!exists(projectFolder(request) + "/CMakeCache.txt")) {
        argv = {"cmake",
                "-S",
                request.projectDir,
                "-B",
                projectFolder(request),
                "-DCMAKE_BUILD_TYPE=Debug",
                "-DCMAKE_POSITION_INDEPENDENT_CODE=ON",
                "-DCMAKE_PROJECT_INCLUDE=" + request.projectScript,
                "-DQUORVANE_LIVE_TARGET=" + request.target,
                "-DQUORVANE_LIVE_INCLUDE=" + request.includeDir,
                "-DQUORVANE_LIVE_OUTPUT=" + request.work + "/project-out"};
    } else {
        argv = {"cmake", "--build", projectFolder(request), "--target", "quorvane_live_scene", "-j", "4"};
    }
    build.pid = spawn(argv, build.log, why);
    return build.pid > 0;
}

}  // namespace

// Only differences between two readings mean anything; changes to the wall clock do not affect
// them. The seconds are widened before the multiplication so that it is done in long long.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int runTool(const std::vector<std::string>& argv, const std::string& log) {
    std::string why;
    const int pid = spawn(argv, log, why);
    if (pid <= 0) return -1;
    int status = 0;
    // A signal handled during the wait interrupts it with EINTR, which is no result, so the wait
    // is repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool startBuild(const Request& request, Build& build, std::string& why) {
    // Counted before anything can fail, so a number is not used twice, even after a failed start.
    // With work /tmp/w and number 3 the files are /tmp/w/scene-3.so, scene-3.log and scene-3.d.
    ++build.number;
    const std::string stem = request.work + "/scene-" + std::to_string(build.number);
    build.library = stem + ".so";
    build.log = stem + ".log";
    build.deps = stem + ".d";
    build.startedNs = monotonicNs();
    if (!request.projectDir.empty()) return startProjectStep(request, build, why);
    const std::vector<std::string> flags(std::begin(SceneFlags), std::end(SceneFlags));
    std::vector<std::string> argv = {compiler()};
    argv.insert(argv.end(), flags.begin(), flags.end());
    // The compiler leaves headers found through -isystem out of what -MMD writes, so the toolkit's
    // own headers do not become watched inputs.
    for (const std::string& a : {std::string("-isystem"), request.includeDir, std::string("-MMD"), std::string("-MF"),
                                 build.deps, std::string("-o"), build.library, request.file})
        argv.push_back(a);
    build.pid = spawn(argv, build.log, why);
    return build.pid > 0;
}

bool buildFinished(const Request& request, Build& build, BuildResult& result, bool wait) {
    // pid is reset once the child is reaped, so a finished build is reported once and later calls
    // return false.
    if (build.pid <= 0) return false;
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(build.pid, &status, wait ? 0 : WNOHANG);
    } while (ended < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child is still running; nothing has been changed yet, so the
    // caller can simply ask again.
    if (ended == 0) return false;
    build.pid = -1;
    const bool ok = ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string output = readAll(build.log);
    unlink(build.log.c_str());
    result = BuildResult{};
    result.output += output;
    const bool project = !request.projectDir.empty();
    // Success without the marker file means the child that just ended was the configure step.
    if (project && ok && !exists(projectFolder(request) + "/.quorvane-live-configured")) {
        // Configured: now the build itself.
        std::ofstream(projectFolder(request) + "/.quorvane-live-configured") << "configured\n";
        std::string why;
        if (startProjectStep(request, build, why)) {
            // build.pid now belongs to the build step, so a polling caller sees one build that is
            // still running.
            if (!wait) return false;
            BuildResult built;
            buildFinished(request, build, built, true);
            built.output = output + built.output;
            result = built;
            return true;
        }
        result.output += why + "\n";
        result.firstError = why;
        return true;
    }
    if (project && !ok && !exists(projectFolder(request) + "/.quorvane-live-configured")) {
        // A project that does not configure is configured afresh next time.
        unlink((projectFolder(request) + "/CMakeCache.txt").c_str());
    }
    if (project) {
        result.inputs = {request.projectDir};
    } else {
        result.inputs = dependenciesOf(readAll(build.deps));
        unlink(build.deps.c_str());
        if (result.inputs.empty()) result.inputs = {request.file};  // not even read: watch the file itself
    }
    // CMake writes to the same path on every build, so the result is copied to this build's own
    // name, such as scene-3.so, before anyone loads it.
    if (ok && project && !copyFile(projectLibrary(request), build.library)) {
        result.output += "could not copy " + projectLibrary(request) + "\n";
        result.firstError = "the project built no library for " + request.target;
        return true;
    }
    if (!ok) {
        if (ended < 0 || !WIFEXITED(status)) result.output += "the build ended without a status\n";
        result.firstError = firstErrorOf(result.output);
        unlink(build.library.c_str());
        return true;
    }
    result.ok = true;
    result.library = build.library;
    return true;
}

// Prefers a located compiler error or a CMake message, whichever comes first, then the first line
// that looks like an error, then the first line with any text.
std::string firstErrorOf(const std::string& output) {
    std::istringstream lines(output);
    std::string line, cmakeAt, fallback;
    bool cmakeMessage = false;
    while (std::getline(lines, line)) {
        if (cmakeMessage) {
            const std::string text = trimmed(line);
            if (!text.empty()) return cmakeAt + ": " + text;
            continue;
        }
        // "path/scene.cpp:12:5: error: expected ';' before '}' token"
        for (const char* kind : {": fatal error: ", ": error: "}) {
            // For "/home/me/scene.cpp:12:5: error: expected ';'", where is
            // "/home/me/scene.cpp:12:5", position shrinks from "12:5" to "12", and the result is
            // "scene.cpp:12: expected ';'".
            const std::size_t at = line.find(kind);
            if (at == std::string::npos) continue;
            std::string where = line.substr(0, at);
            // file:line[:column]: the column is dropped, the file named by its last part
            const std::size_t firstColon = where.find(':');
            std::string file = where.substr(0, firstColon), position;
            if (firstColon != std::string::npos) {
                position = where.substr(firstColon + 1);
                const std::size_t column = position.find(':');
                if (column != std::string::npos) position = position.substr(0, column);
            }
            const std::string message = trimmed(line.substr(at + std::strlen(kind)));
            // collect2 only reports that the linker failed; leaving the inner loop keeps the
            // search going, and an earlier ld line saved in fallback says more.
            if (file == "collect2" || file.empty()) break;
            return baseName(file) + (position.empty() ? "" : ":" + position) + ": " + message;
        }
        // "CMake Error at CMakeLists.txt:5 (add_executable):" then the message, indented
        const std::size_t cmake = line.find("CMake Error at ");
        if (cmake != std::string::npos) {
            std::string where = line.substr(cmake + std::strlen("CMake Error at "));
            where = where.substr(0, where.find(' '));
            cmakeAt = baseName(where);
            cmakeMessage = true;
            continue;
        }
        if (fallback.empty() && (line.find("error") != std::string::npos || line.rfind("/usr/bin/ld:", 0) == 0))
            fallback = trimmed(line);
    }
    if (!fallback.empty()) return fallback;
    std::istringstream again(output);
    while (std::getline(again, line))
        if (!trimmed(line).empty()) return trimmed(line);
    return "the build failed and said nothing";
}

std::vector<std::string> dependenciesOf(const std::string& text) {
    // "scene-1.so: /home/me/scene.cpp /home/me/my\ shapes.h \<newline> ..."
    std::vector<std::string> files;
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos) return files;
    std::string current;
    for (std::size_t i = colon + 2; i < text.size(); ++i) {
        const char c = text[i];
        // A continued line is skipped as a pair, so its newline does not reach the test below that
        // ends the rule.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '#')) {
            current += text[++i];
            continue;
        }
        if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            current += '$';
            ++i;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            if (!current.empty()) files.push_back(current);
            current.clear();
            if (c == '\n') break;  // the first rule is the library's
            continue;
        }
        current += c;
    }
    // Text that stops without a final newline still holds its last name here.
    if (!current.empty()) files.push_back(current);
    return files;
}

}  // namespace quorvane::live
