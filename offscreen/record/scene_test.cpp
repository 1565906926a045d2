// quorvane-scene-test: the command behind quorvane_add_scene_test. Records one
// frame of a scene program headless (through quorvane-record, found beside
// this program) and compares it with a golden picture.
//
//   quorvane-scene-test --name NAME --frame K --golden FILE [--input SCRIPT]
//                       [--tolerance T] [--timeout S] [--out DIR] PROGRAM [-- ARGS...]
//
// T is N (pixels that may differ, exactly as before) or C,S,N, the
// grader's tolerance (offscreen/record/compare.h); the default is exact. A
// script whose events go past frame K is cut there. S limits the whole
// recording (default 60 s). On failure writes DIR/NAME-actual.png and
// DIR/NAME-diff.png (the golden picture faded, the differing pixels red, the
// differences forgiven yellow) and prints their paths. With
// QUORVANE_UPDATE_GOLDEN=1 in the environment the golden picture (and its
// folder) is written from the frame recorded instead.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "offscreen/record/compare.h"
#include "offscreen/record/images.h"
#include "offscreen/script.h"

using quorvane::record::Image;
using quorvane::record::Tolerance;

namespace {

constexpr const char* Usage =
    "usage: quorvane-scene-test --name NAME --frame K --golden FILE [--input SCRIPT] [--tolerance N|C,S,N]\n"
    "                           [--timeout S] [--out DIR] PROGRAM [-- ARGS...]\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "quorvane-scene-test: %s\n%s", problem.c_str(), Usage);
    return 2;
}

std::string besideMe(const char* name) {
    char self[PATH_MAX];
    // readlink adds no terminator, hence the byte held back for it. From
    // /build/bin/quorvane-scene-test the result is /build/bin/ plus name. If the link cannot be
    // read, the bare name is returned, and execv looks for that in the current folder, not along
    // PATH.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    std::string dir = self;
    return dir.substr(0, dir.rfind('/')) + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name, frame, golden, input, out = ".", timeout = "60";
    Tolerance tolerance;  // exact
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0 || arg == "--") break;
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        std::string error;
        if (arg == "--name") name = value;
        else if (arg == "--frame") frame = value;
        else if (arg == "--golden") golden = value;
        else if (arg == "--input") input = value;
        else if (arg == "--out") out = value;
        else if (arg == "--timeout") timeout = value;
        else if (arg == "--tolerance") {
            if (!quorvane::record::parseTolerance(value, tolerance, error)) return usage("--tolerance: " + error);
        } else {
            return usage("unknown option " + quorvane::offscreen::shown(arg));
        }
    }
    if (name.empty() || frame.empty() || golden.empty() || i >= argc) return usage("--name, --frame, --golden and PROGRAM are needed");
    char* end = nullptr;
    const long k = std::strtol(frame.c_str(), &end, 10);
    if (*end != '\0' || k < 1) return usage("--frame needs a frame number, 1 or more");

    const std::string actualPath = out + "/" + name + "-actual.png";
    const std::string diffPath = out + "/" + name + "-diff.png";
    std::remove(diffPath.c_str());
    // The recorder writes frame K; its messages are the test's.
    std::vector<std::string> command = {besideMe("quorvane-record"), "--frames", frame, "--shot", frame + ":" + actualPath,
                                        "--timeout", timeout, "--run-timeout", timeout};
    if (!input.empty()) {
        // Checked here, under its own name, and handed over cut at frame K.
        std::string text;
        std::string error = quorvane::offscreen::readScriptText(input, 60000, text);
        const quorvane::offscreen::Script script = quorvane::offscreen::parseScript(text);
        if (error.empty() && !script.error.empty()) error = "input script " + input + ": " + script.error;
        if (!error.empty()) {
            std::fprintf(stderr, "quorvane-scene-test: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
        text = quorvane::offscreen::cutAfterFrame(text, script, k);
        const int fd = memfd_create("quorvane-scene-input", 0);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::fprintf(stderr, "quorvane-scene-test: %s: cannot hand over the input: %s\n", name.c_str(),
                         std::strerror(errno));
            return 1;
        }
        command.insert(command.end(), {"--input", "/dev/fd/" + std::to_string(fd)});
    }
    for (; i < argc; ++i) command.push_back(argv[i]);
    std::vector<char*> args;
    for (std::string& word : command) args.push_back(word.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(2, 1);  // the recorder's list of files written is no news here
        execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "quorvane-scene-test: %s: recording frame %s failed\n", name.c_str(), frame.c_str());
        return 1;
    }

    Image actual, expected;
    std::string why;
    if (!quorvane::record::readPng(actualPath, actual, why)) {
        std::fprintf(stderr, "quorvane-scene-test: %s: cannot read %s: %s\n", name.c_str(), actualPath.c_str(), why.c_str());
        return 1;
    }
    const char* update = std::getenv("QUORVANE_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(golden).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        if (!quorvane::record::savePng(actual, golden, why)) {
            std::fprintf(stderr, "quorvane-scene-test: %s: cannot write %s: %s\n", name.c_str(), golden.c_str(), why.c_str());
            return 1;
        }
        std::printf("%s: golden picture %s written from frame %s\n", name.c_str(), golden.c_str(), frame.c_str());
        return 0;
    }
    if (!quorvane::record::readPng(golden, expected, why)) {
        std::fprintf(stderr,
                     "quorvane-scene-test: %s: cannot read the golden picture %s: %s\n"
                     "  frame %s is in %s; run with QUORVANE_UPDATE_GOLDEN=1 to make it the golden picture\n",
                     name.c_str(), golden.c_str(), why.c_str(), frame.c_str(), actualPath.c_str());
        return 1;
    }
    const quorvane::record::Comparison result = quorvane::record::compare(expected, actual, tolerance);
    const std::string said = quorvane::record::describe(result, tolerance);
    if (result.match == quorvane::record::Match::Same || result.match == quorvane::record::Match::Pass) {
        std::printf("%s: frame %s matches %s: %s\n", name.c_str(), frame.c_str(), golden.c_str(), said.c_str());
        return 0;
    }
    if (result.match != quorvane::record::Match::Size)
        quorvane::record::savePng(quorvane::record::differencePicture(expected, actual, tolerance), diffPath, why);
    std::fprintf(stderr,
                 "quorvane-scene-test: %s: frame %s differs from %s: %s\n"
                 "  actual:     %s\n%s%s%s"
                 "  if the new picture is right, run with QUORVANE_UPDATE_GOLDEN=1 to make it the golden picture\n",
                 name.c_str(), frame.c_str(), golden.c_str(), said.c_str(), actualPath.c_str(),
                 result.match == quorvane::record::Match::Size ? "" : "  difference: ",
                 result.match == quorvane::record::Match::Size ? "" : diffPath.c_str(),
                 result.match == quorvane::record::Match::Size ? "" : "\n");
    return 1;
}
