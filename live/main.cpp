// quorvane-live FILE.cpp [ARGS...]
// quorvane-live --project DIR TARGET [ARGS...]
// Shows the scene FILE builds in a window that stays open, and on every save
// of FILE or of a file beside it that it includes, rebuilds the scene and
// swaps it in (docs/live.md). This process is the supervisor: the window
// lives in a child process, so that a scene that ends it (a crash outside
// its own code, an abort, an endless loop) is reported, and the next save
// opens the window again where it was.
#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "live/live.h"

#ifndef QUORVANE_INCLUDE_FROM_BIN
// Relative to the folder of the executable, not to the current directory: main joins it to
// selfFolder().
#define QUORVANE_INCLUDE_FROM_BIN "../include"
#endif
#ifndef QUORVANE_DATA_FROM_BIN
#define QUORVANE_DATA_FROM_BIN "../share/quorvane"
#endif

using namespace quorvane::live;

namespace {

constexpr const char* Usage =
    "usage: quorvane-live FILE.cpp [ARGS...]\n"
    "       quorvane-live --project DIR TARGET [ARGS...]\n"
    "Shows the scene FILE.cpp builds (its main calls startViewer) and rebuilds it on every save of it or of\n"
    "the files beside it that it includes, in the same window: its size, camera, clock and frame count go\n"
    "on, the scene's globals start afresh. With --project, TARGET of the CMake project in DIR is built\n"
    "again as a library on every save of a source under DIR. ARGS go to the scene's main.\n";

// Measured in the 100 ms ticks of supervise, so 5 s is 5 * 10 = 50 ticks in a row without a new
// frame.
constexpr int HangSeconds = 5;

// Zero until a signal comes, then its number. The handler does nothing else; the loops poll this
// and turn it into the exit status 128 + number, 130 for SIGINT.
volatile sig_atomic_t interrupted = 0;
void onSignal(int signal) { interrupted = signal; }

std::string selfFolder() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for the one added below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    self[n] = '\0';
    std::string dir = self;
    return dir.substr(0, dir.rfind('/'));
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Resolves links and needs the path to exist; "" stands for failure, and callers test for it.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// The first candidate that holds the file named.
std::string firstHolding(const std::vector<std::string>& candidates, const std::string& file) {
    for (const std::string& c : candidates)
        if (isFile(c + "/" + file)) return absolute(c);
    return "";
}

void removeWork(const std::string& work) {
    // What the builds put there, folder by folder; a link is removed, never followed.
    std::vector<std::string> names;
    // The names are collected and the listing closed before anything is deleted, so no folder
    // changes while it is being read and the recursion holds no listing open.
    if (DIR* listing = opendir(work.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(listing);
    }
    for (const std::string& name : names) {
        const std::string path = work + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            removeWork(path);
        } else {
            unlink(path.c_str());
        }
    }
    // Succeeds only on an empty folder: if an entry could not be deleted, the folder stays,
    // without a message.
    rmdir(work.c_str());
}

// Whether the window can open: without a display the window's process could
// only end again and again, and no save would help. GLUT's -display NAME among
// the scene's words names one of its own.
bool displayOpens(const std::vector<std::string>& arguments, std::string& name) {
    const char* display = nullptr;
    // Starts at 1 because arguments[0] is the program's name. The last -display wins, and one at
    // the very end, with no name after it, is ignored.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-display") display = arguments[i + 1].c_str();
    if (display == nullptr) display = std::getenv("DISPLAY");
    // Handed back even on failure: main tells "no display named" (empty) from "named but cannot be
    // opened" by it.
    name = display != nullptr ? display : "";
    if (name.empty()) return false;
    Display* opened = XOpenDisplay(display);
    if (opened == nullptr) return false;
    // The connection was only a test; closed here, it is not inherited by the processes supervise
    // forks.
    XCloseDisplay(opened);
    return true;
}

// A file that is missing gives an empty list, which the callers take as "no build has listed its
// inputs yet".
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string howItEnded(int status) {
    // Order matters: the exit status and the signal number are each meaningful only when the
    // matching WIF test holds. A segmentation fault gives "Segmentation fault (signal 11)".
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (!WIFSIGNALED(status)) return "an unknown status";
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    std::string text = std::string(name != nullptr ? name : "a signal") + " (signal " + std::to_string(signal) + ")";
    if (signal == SIGABRT) text += ": an assert that failed, std::terminate, or the C library finding the heap broken";
    return text;
}

// Waits for a save of the files the last window process watched.
bool waitForSave(const Request& request) {
    Watcher watcher;
    std::string why;
    if (!openWatcher(watcher, why)) {
        say(why);
        return false;
    }
    if (!request.projectDir.empty()) {
        watchTree(watcher, request.projectDir);
    } else {
        // The window's process writes this list after a build. If it ended before that, the
        // scene's own file is all there is to watch.
        std::vector<std::string> files = readLines(request.work + "/watched");
        if (files.empty()) files = {request.file};
        watchFiles(watcher, files);
        // Lets a save of any source in the watched folders count, even one that is not in the
        // list.
        watcher.anySource = true;
    }
    bool got = false;
    // The 200 ms limit bounds how long a signal goes unnoticed if it arrives between the test of
    // interrupted and the wait inside saved.
    while (!interrupted && !(got = saved(watcher, 200))) {
    }
    close(watcher.fd);
    return got;
}

// Each pass of the outer loop is one life of the window's process: fork, watch until it ends or is
// killed, then return or go round. carry lies in shared memory, so what the child wrote there
// outlives it and reaches the next child.
int supervise(const Request& request, Carry& carry) {
    const pid_t self = getpid();
    while (true) {
        // Only these two belong to a single child. Left over from the last one, windowOpen would
        // start the stall count while the new child is still building. Size, camera, clock and
        // build number are kept on purpose.
        carry.windowOpen = false;
        carry.frames = 0;
        const pid_t child = fork();
        if (child < 0) {
            say(std::string("could not start the window's process: ") + std::strerror(errno));
            return EXIT_FAILURE;
        }
        if (child == 0) {
            // Has the kernel end the child if the supervisor dies, so no window is left without
            // one.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The supervisor may have died before prctl took effect, and then no signal would
            // come; a changed parent shows it.
            if (getppid() != self) _exit(EXIT_FAILURE);
            // The inherited handler would merely set a flag in the child, and the SIGTERM sent
            // below would not end it.
            for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
            // Ends in std::exit, so the child does not go on into the supervisor's loop.
            runWindow(request, carry);
        }
        // Watch it: its end, and frames that stop coming.
        int status = 0;
        std::uint64_t lastFrames = 0;
        int stalledTicks = 0;
        bool hung = false;
        Watcher watcher;
        while (true) {
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child) break;
            if (interrupted) {
                kill(child, SIGTERM);
                // Waits for the end, so the child is gone before main removes the folder it builds
                // in.
                waitpid(child, &status, 0);
                return 128 + interrupted;
            }
            const std::uint64_t frames = carry.frames.load();
            // No stall is counted before the first frame, since the first build may take longer
            // than HangSeconds. Any change of the count starts the 50 ticks again.
            if (!carry.windowOpen || frames != lastFrames) {
                lastFrames = frames;
                stalledTicks = 0;
                // The frames came back without a save, as after one very slow frame: the window's
                // process sees to saves again, and this watcher is dropped.
                if (hung) {
                    hung = false;
                    close(watcher.fd);
                    watcher = Watcher{};
                }
            } else if (++stalledTicks == HangSeconds * 10 && !hung) {
                hung = true;
                say("the window has drawn no frame for " + std::to_string(HangSeconds) +
                    " s: is the scene in an endless loop? Save a fix and the window starts again with it "
                    "(Ctrl-C ends quorvane-live)");
                std::string why;
                if (openWatcher(watcher, why)) {
                    std::vector<std::string> files = readLines(request.work + "/watched");
                    if (!request.projectDir.empty())
                        watchTree(watcher, request.projectDir);
                    else
                        watchFiles(watcher, files.empty() ? std::vector<std::string>{request.file} : files);
                }
            }
            // A timeout of 0 only looks: the pause of the loop is the usleep below.
            if (hung && watcher.fd >= 0 && saved(watcher, 0)) {
                kill(child, SIGKILL);  // our own child, stuck in the scene
                waitpid(child, &status, 0);
                close(watcher.fd);
                say("starting the window again with the saved scene");
                break;
            }
            usleep(100 * 1000);
        }
        if (hung) continue;
        // Tested before the report, as Ctrl-C in a terminal reaches the child too and its end is
        // then no crash.
        if (interrupted) return 128 + interrupted;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return EXIT_SUCCESS;  // the window was closed
        say("the window's process ended with " + howItEnded(status) +
            (carry.windowOpen ? " while the scene ran" : "") +
            ". Save a fix and the window opens again, with its size, camera and clock; Ctrl-C ends quorvane-live");
        // False without a signal means that the watcher could not be opened, so no save could ever
        // be seen.
        if (!waitForSave(request)) return interrupted ? 128 + interrupted : EXIT_FAILURE;
    }
}

}  // namespace

namespace quorvane::live {

void say(const std::string& what) { std::fprintf(stderr, "quorvane-live: %s\n", what.c_str()); }

}  // namespace quorvane::live

int main(int argc, char** argv) {
    Request request;
    int next = 1;
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return EXIT_SUCCESS;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--project") == 0) {
        if (argc < 4) {
            std::fputs(Usage, stderr);
            return 2;
        }
        request.projectDir = absolute(argv[2]);
        request.target = argv[3];
        // The empty path is tested first: joined to the file name it would give "/CMakeLists.txt",
        // in the root folder.
        if (request.projectDir.empty() || !isFile(request.projectDir + "/CMakeLists.txt")) {
            say(std::string(argv[2]) + " is not a folder with a CMakeLists.txt");
            return 2;
        }
        request.arguments = {request.target};
        next = 4;
    } else {
        if (argc < 2 || argv[1][0] == '-') {
            std::fputs(Usage, stderr);
            return 2;
        }
        request.file = absolute(argv[1]);
        if (request.file.empty() || !isFile(request.file)) {
            say(std::string(argv[1]) + " is not a file");
            return 2;
        }
        std::string name = request.file.substr(request.file.rfind('/') + 1);
        // The program name the scene's main sees: "/home/a/scene.cpp" gives "scene.cpp", then
        // "scene". A name without a dot stays whole.
        request.arguments = {name.substr(0, name.rfind('.'))};
        next = 2;
    }
    for (int i = next; i < argc; ++i) request.arguments.emplace_back(argv[i]);

    std::string display;
    if (!displayOpens(request.arguments, display)) {
        say(display.empty() ? "there is no display to open the window on (DISPLAY is not set): run it on a desktop"
                            : "the display " + display + " cannot be opened for the window");
        return EXIT_FAILURE;
    }

    const std::string bin = selfFolder();
    request.includeDir = firstHolding({bin + "/" + QUORVANE_INCLUDE_FROM_BIN, bin + "/../include"},
                                      "quorvane/quorvane.h");
    if (request.includeDir.empty()) {
        say("the headers <quorvane/...> are not installed beside it (install libquorvane-dev)");
        return EXIT_FAILURE;
    }
    if (!request.projectDir.empty()) {
        const std::string folder = firstHolding({bin, bin + "/" + QUORVANE_DATA_FROM_BIN}, "live-project.cmake");
        if (folder.empty()) {
            say("live-project.cmake is not installed beside it");
            return EXIT_FAILURE;
        }
        request.projectScript = folder + "/live-project.cmake";
    }

    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in this string itself, so
    // afterwards it holds the real path.
    std::string work = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quorvane-live.XXXXXX";
    if (mkdtemp(&work[0]) == nullptr) {
        say("could not make a folder for the builds in " + work.substr(0, work.rfind('/')) + ": " + std::strerror(errno));
        return EXIT_FAILURE;
    }
    request.work = work;

    // Shared and made before the first fork: in private memory the child's writes would stay in
    // its own copy, and the supervisor would see no frames.
    void* shared = mmap(nullptr, sizeof(Carry), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        say(std::string("mmap: ") + std::strerror(errno));
        removeWork(work);
        return EXIT_FAILURE;
    }
    Carry& carry = *new (shared) Carry;
    // With the default action a signal would end the supervisor at once, and the work folder would
    // stay behind.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigaction(s, &action, nullptr);
    }
    const int status = supervise(request, carry);
    removeWork(work);
    return status;
}
