// quorvane-record: runs a viewer program off-screen on a virtual clock, with
// scripted input, and keeps the frames asked for as PNGs and an animated GIF.
// The program runs unchanged: the off-screen GLUT is preloaded in place of the
// system's, draws into Mesa without any X server, counts each frame in memory
// shared with this process and hands over the frames kept (offscreen/channel.h);
// this process writes the files, on the other core.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "offscreen/channel.h"
#include "offscreen/record/images.h"
#include "offscreen/record/launch.h"
#include "offscreen/record/options.h"
#include "offscreen/record/outputs.h"
#include "offscreen/record/shared_frames.h"
#include "offscreen/script.h"

#ifndef QUORVANE_GLUT_FROM_BIN
// Relative to the folder of the recorder's executable, which findGlut puts in front of it.
#define QUORVANE_GLUT_FROM_BIN "../lib/quorvane"
#endif

using namespace quorvane;
using namespace quorvane::record;
using offscreen::RecordHeader;
using offscreen::RecordKind;

namespace {

constexpr const char* GlutLibrary = "libquorvane_offscreen_glut.so";

// Zero until a signal comes, then its number. The handler only stores it, since little else is
// allowed in a handler; the loop in runRecording sees it, stops the program and reports.
volatile sig_atomic_t interrupted = 0;
void onSignal(int signal) { interrupted = signal; }

// Gives back the status it was passed, so a caller can report and leave in one statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "quorvane-record: %s\n", message.c_str());
    return status;
}

bool executable(const std::string& path) {
    struct stat info {};
    // Directories can pass the X_OK test too, hence the check for a regular file. stat follows
    // symbolic links, so a link to a program counts as one.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// PROGRAM as the shell would find it: a path, or a name on PATH.
std::string findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return executable(program) ? program : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is <= so that an empty last entry is still looked at: in "/usr/bin:" the colon is
    // at 8 and the size is 9, so start becomes 9, dir is empty and the candidate is in ".".
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (executable(candidate)) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

// The off-screen GLUT: named by QUORVANE_OFFSCREEN_GLUT, beside this program
// (a build tree), or where the install puts it.
std::string findGlut() {
    // The variable wins over both searched places. Set but empty, it gives an empty path, which
    // runRecording reports as not found.
    if (const char* named = std::getenv("QUORVANE_OFFSCREEN_GLUT")) return named;
    char self[PATH_MAX];
    // readlink does not end the text with a zero byte, so one byte of the buffer is held back for
    // it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = '\0';
    std::string dir = self;
    dir = dir.substr(0, dir.rfind('/'));
    for (const std::string& candidate : {dir + "/" + GlutLibrary, dir + "/" + QUORVANE_GLUT_FROM_BIN + "/" + GlutLibrary})
        if (access(candidate.c_str(), R_OK) == 0) return candidate;
    return "";
}

std::string signalName(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    const char* text = strsignal(signal);
    // The abbreviation comes without its prefix: signal 11 on Linux gives "SEGV", and so "SIGSEGV
    // (Segmentation fault)". A signal without an abbreviation is shown by its number.
    return std::string("SIG") + (abbrev ? abbrev : std::to_string(signal)) + " (" + (text ? text : "?") + ")";
}

// What the program said on stderr about its end: the C++ runtime's report of
// an exception nobody caught, or the viewer's own line.
std::string exceptionText(const std::string& err) {
    const std::string thrown = "terminate called after throwing an instance of '";
    // The search runs from the end, so if the text holds several reports the last one is taken.
    std::size_t at = err.rfind(thrown);
    if (at != std::string::npos) {
        const std::size_t start = at + thrown.size();
        const std::string type = err.substr(start, err.find('\'', start) - start);
        const std::string what = "what():  ";
        const std::size_t w = err.find(what, start);
        std::string text = type;
        // For type std::runtime_error and a line "what():  bad mesh" the result is "the scene
        // threw std::runtime_error: bad mesh". If no newline follows, the count wraps to a huge
        // value and substr stops at the end of the text.
        if (w != std::string::npos) text += ": " + err.substr(w + what.size(), err.find('\n', w) - w - what.size());
        return "the scene threw " + text;
    }
    // The viewer's own line: "quorvane: frame N: your scene threw ...".
    at = err.rfind("quorvane: frame ");
    if (at != std::string::npos) {
        const std::string line = err.substr(at, err.find('\n', at) - at);
        // The prefix "quorvane: frame " is 16 characters and has a ": " of its own, so the search
        // starts after it. "quorvane: frame 12: your scene threw X" gives "your scene threw X".
        const std::size_t colon = line.find(": ", 16);
        if (colon != std::string::npos) return line.substr(colon + 2);
    }
    return "";
}

// What is known of the running program: the loop in runRecording fills it from the two pipes and
// the shared count, and the checks after the loop judge the recording by it.
struct Run {
    pid_t pid = -1;
    // The read ends of the two pipes. -1 means closed; the loop goes on until both are.
    int channel = -1, errors = -1;
    // The record being read: its header, then its payload (a problem's text;
    // frames' pixels come through the shared memory), each read into place.
    RecordHeader header{};
    std::size_t headerRead = 0;
    std::vector<std::uint8_t> payload;
    std::size_t payloadRead = 0;
    std::string errorText;         // the program's stderr, its last 64 KiB
    bool loaded = false, window = false, done = false;
    std::string problem;
    std::int64_t frames = 0, nextTime = -1;  // frames drawn; when the next timer would fire
    // The raw status from waitpid, to be taken apart with WIFSIGNALED, WTERMSIG, WIFEXITED and
    // WEXITSTATUS.
    int status = 0;
};

void forwardErrors(Run& run, const char* data, std::size_t n) {
    std::fwrite(data, 1, n, stderr);
    run.errorText.append(data, n);
    // The tail is what matters, as exceptionText looks for the last words before the end. With
    // 70000 bytes held, the first 4464 go.
    if (run.errorText.size() > 65536) run.errorText.erase(0, run.errorText.size() - 65536);
}

// The kill is followed by a wait, so no zombie is left and status is set. Clearing pid keeps a
// later call from signalling a number the system may have given to another process.
void stopProgram(Run& run) {
    if (run.pid > 0) {
        kill(run.pid, SIGKILL);
        waitpid(run.pid, &run.status, 0);
        run.pid = -1;
    }
}

// Checks all it can before the program starts, then runs it, follows it and judges the result.
// Returns 2 when the program could not be started or its setup failed, 1 when the recording failed
// afterwards and 0 once the outputs are committed.
int runRecording(const Options& options) {
    const std::string program = findProgram(options.program);
    if (program.empty()) return fail(options.program + ": no such program (or it is not executable)", 2);
    offscreen::Script script;
    if (!options.input.empty()) {
        script = offscreen::readScript(options.input);
        if (!script.error.empty()) return fail("input script " + options.input + ": " + script.error, 2);
        for (const offscreen::ScriptEvent& event : script.events) {
            // An event on the last frame is accepted; a later one could not take effect, so it is
            // refused before anything runs.
            if (event.frame > options.frames)
                return fail("input script " + options.input + ": line " + std::to_string(event.line) + ": frame " +
                                std::to_string(event.frame) + " is beyond --frames " + std::to_string(options.frames),
                            2);
        }
    }
    const std::string glut = findGlut();
    if (glut.empty()) return fail(std::string("cannot find ") + GlutLibrary + " (set QUORVANE_OFFSCREEN_GLUT to its path)", 2);

    Outputs outputs;
    std::string error;
    if (!outputs.prepare(options, error)) return fail(error, 2);

    SharedFrames shared;
    if (!shared.create(error)) return fail(error, 2);
    int channel[2], errors[2];
    // Close-on-exec keeps the read ends out of the program. startProgram clears the flag on the
    // inherited descriptors and copies errors[1] onto descriptor 2.
    if (pipe2(channel, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) return fail(std::strerror(errno), 2);
    Launch launch;
    launch.path = program;
    // The program gets its name as the user typed it in argv[0], while the exec uses the path that
    // findProgram resolved.
    launch.arguments.push_back(options.program);
    launch.arguments.insert(launch.arguments.end(), options.args.begin(), options.args.end());
    launch.errors = errors[1];
    // Descriptors keep their numbers across the exec, which is why the environment below can pass
    // them as plain decimal text.
    launch.inherited = {channel[1], shared.fileForProgram(), shared.freeForProgram(), shared.progressForProgram()};
    // The off-screen library goes first, since the dynamic linker takes a symbol from the first
    // library that has it. Libraries the user already preloads follow after a colon.
    std::string preload = glut;
    if (const char* before = std::getenv("LD_PRELOAD")) preload += std::string(":") + before;
    // A sanitizer build of the program would refuse a library loaded ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The user's own options are kept: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    const std::string asanBefore = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
    const auto variable = [](const char* name, const std::string& value) { return std::string(name) + "=" + value; };
    std::vector<std::string> set = {
        variable("LD_PRELOAD", preload),
        variable("ASAN_OPTIONS", asanBefore + "verify_asan_link_order=0"),
        variable(offscreen::EnvFd, std::to_string(channel[1])),
        variable(offscreen::EnvShared, std::to_string(shared.fileForProgram())),
        variable(offscreen::EnvFree, std::to_string(shared.freeForProgram())),
        variable(offscreen::EnvProgress, std::to_string(shared.progressForProgram())),
        variable(offscreen::EnvFrames, std::to_string(options.frames)),
        variable(offscreen::EnvPixels, outputs.pixelFrames()),
    };
    std::vector<std::string> unset;
    // A width of zero means no --size was given. The variable is then removed, not just left
    // unset, so that a value in the recorder's own environment does not reach the program.
    if (options.width > 0)
        set.push_back(variable(offscreen::EnvSize, std::to_string(options.width) + "x" + std::to_string(options.height)));
    else
        unset.push_back(offscreen::EnvSize);
    if (!options.input.empty()) set.push_back(variable(offscreen::EnvInput, options.input));
    else unset.push_back(offscreen::EnvInput);
    launch.environment = environmentWith(set, unset);
    const pid_t pid = startProgram(launch, error);
    if (pid < 0) return fail(error, 2);
    // The recorder must drop its copies of the write ends. A pipe reports its end only when no
    // writer is left, so with these open the loop below would never see the program close them.
    close(channel[1]);
    close(errors[1]);
    shared.programStarted();
    Run run;
    run.pid = pid;
    run.channel = channel[0];
    run.errors = errors[0];

    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeoutSeconds));
    Clock::time_point deadline = Clock::now() + limit;
    std::string failure;
    bool timedOut = false;
    std::vector<char> buffer(1 << 16);
    // The watchdog times each frame: frames kept come as records, the others
    // only in the count, looked at every WatchMs, so a frame may run up to
    // that much longer than the limit before it is stopped.
    constexpr long long WatchMs = 100;
    // Moves the deadline only when the count has changed, so the limit applies to one frame and
    // not to the whole run. With a limit of 60 s, a recording of many minutes passes as long as
    // each new count comes in time.
    const auto noteProgress = [&] {
        const std::int64_t drawn = shared.framesDrawn();
        if (drawn != run.frames) {
            run.frames = drawn;
            deadline = Clock::now() + limit;
        }
    };
    while (run.channel >= 0 || run.errors >= 0) {
        if (interrupted) {
            failure = "stopped by " + signalName(interrupted);
            break;
        }
        // poll skips a negative descriptor and leaves its revents at zero, so a closed pipe needs
        // no special case here.
        pollfd fds[2] = {{run.channel, POLLIN, 0}, {run.errors, POLLIN, 0}};
        // Must come before the time left is worked out: a frame finished during the last wait then
        // renews the deadline instead of being taken for a timeout.
        noteProgress();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // Waits 100 ms at most, and less near the deadline: with 40 ms left it waits 40. The cap
        // also bounds how late a signal is noticed if it arrives just before the poll.
        const int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left, WatchMs)));
        if (ready < 0 && errno != EINTR) {
            failure = std::strerror(errno);
            break;
        }
        if (ready <= 0) continue;
        // Any event leads to a read, because a pipe whose writers are gone may show POLLHUP
        // without POLLIN. The read then returns 0 and the descriptor is closed.
        if (fds[1].revents) {
            const ssize_t n = read(run.errors, buffer.data(), buffer.size());
            if (n > 0) forwardErrors(run, buffer.data(), static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) {
                close(run.errors);
                run.errors = -1;
            }
        }
        if (!fds[0].revents) continue;
        // A pipe may deliver a record in pieces, so each pass asks only for what the current part
        // still lacks and puts it after what is there. If 10 bytes of the header have come, the
        // next read starts at offset 10. At most one read is made per pass, so stderr is served in
        // between.
        const bool inHeader = run.headerRead < sizeof run.header;
        char* into = inHeader ? reinterpret_cast<char*>(&run.header) + run.headerRead
                              : reinterpret_cast<char*>(run.payload.data()) + run.payloadRead;
        const std::size_t wanted = inHeader ? sizeof run.header - run.headerRead : run.payload.size() - run.payloadRead;
        const ssize_t n = wanted > 0 ? read(run.channel, into, wanted) : 0;
        if (n < 0 && errno == EINTR) continue;
        // End of the channel or a read error. A record that is only partly read is dropped, and
        // the loop stays on for stderr.
        if (n <= 0 && wanted > 0) {
            close(run.channel);
            run.channel = -1;
            continue;
        }
        if (inHeader) {
            run.headerRead += static_cast<std::size_t>(n);
            if (run.headerRead < sizeof run.header) continue;
            run.payload.resize(run.header.length);
            run.payloadRead = 0;
            // A record without a payload is complete with its header and is handled at once;
            // waiting for more would delay it until the next record.
            if (run.header.length > 0) continue;
        } else {
            run.payloadRead += static_cast<std::size_t>(n);
            if (run.payloadRead < run.payload.size()) continue;
        }
        // A whole record.
        const RecordHeader& header = run.header;
        // Makes the next pass start a new header. The current one stays intact until that read, so
        // the switch can still use it.
        run.headerRead = 0;
        switch (header.kind) {
        case RecordKind::Loaded: run.loaded = true; break;
        case RecordKind::Window: run.window = true; break;
        case RecordKind::Frame: {
            noteProgress();
            // The stated size must match width by height by 3 before the pixels are looked up, as
            // the view built below relies on it. A 640 by 480 frame needs 921600. The product is
            // taken in 64 bits so that it does not wrap at 32.
            const std::uint8_t* pixels = header.pixels == std::uint64_t{header.b} * header.c * 3
                                             ? shared.pixels(header.offset, header.pixels)
                                             : nullptr;
            if (pixels == nullptr) {
                failure = "frame " + std::to_string(header.a) + " came without its pixels";
                break;
            }
            outputs.add(header.a, header.time,
                        fromReadBack(pixels, static_cast<int>(header.b), static_cast<int>(header.c)), failure);
            // The view points straight into the shared slot, so the slot goes back only after add
            // has returned; earlier, the program could draw over pixels still being read.
            shared.giveBack();
            break;
        }
        case RecordKind::Done:
            run.done = true;
            run.nextTime = header.time;
            break;
        case RecordKind::Problem:
            // The text has no terminating zero to rely on, so its length comes from the header.
            run.problem.assign(reinterpret_cast<const char*>(run.payload.data()), header.length);
            break;
        }
        // The breaks inside the switch leave only the switch; this one ends the loop, for a frame
        // without pixels as well as for an error from add.
        if (!failure.empty()) break;
    }
    // After a timeout or failure the program may still be running or blocked, and a plain wait
    // might not return. Otherwise both pipes have ended and its own exit status is collected.
    if (timedOut || !failure.empty()) {
        stopProgram(run);
    } else if (run.pid > 0) {
        waitpid(run.pid, &run.status, 0);
        run.pid = -1;
    }
    if (run.channel >= 0) close(run.channel);
    if (run.errors >= 0) close(run.errors);
    // Read again now that the program has ended, to count frames drawn after the loop last looked.
    run.frames = shared.framesDrawn();

    const std::string name = options.program;
    // The frame being worked on at the end: with 49 drawn, messages speak of frame 50.
    const std::string next = "frame " + std::to_string(run.frames + 1);
    // The checks run from the most direct cause to the most general. A program killed for a
    // timeout also lacks its Done record and has died of a signal, so testing those first would
    // hide the real reason. Each failing branch abandons the outputs before it returns.
    if (timedOut) {
        outputs.abandon();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", options.timeoutSeconds);
        return fail(name + ": " + next + " did not finish within " + seconds +
                        " s (--timeout): the scene never returned, so the program was stopped",
                    1);
    }
    if (!failure.empty()) {
        outputs.abandon();
        return fail(name + ": " + failure, 1);
    }
    if (!run.problem.empty()) {
        outputs.abandon();
        return fail(name + ": " + run.problem, 1);
    }
    if (!run.loaded) {
        outputs.abandon();
        return fail(name + " is not a viewer program: the off-screen GLUT did not load into it "
                           "(it must be linked dynamically with GLUT, as programs linking Quorvane::viewer are)",
                    1);
    }
    if (!run.window) {
        outputs.abandon();
        std::string how = WIFSIGNALED(run.status) ? "died of " + signalName(WTERMSIG(run.status))
                                                  : "ended with status " + std::to_string(WEXITSTATUS(run.status));
        return fail(name + " is not a viewer program: it " + how + " without opening a GLUT window", 1);
    }
    const bool cleanEnd = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    // Both are required: a program that exits with 0 before its Done record has stopped early, and
    // one that crashes after it has still failed.
    if (!run.done || !cleanEnd) {
        outputs.abandon();
        const std::string thrown = exceptionText(run.errorText);
        std::string how;
        if (WIFSIGNALED(run.status)) how = "died of " + signalName(WTERMSIG(run.status));
        else if (!cleanEnd) how = "exited with status " + std::to_string(WEXITSTATUS(run.status));
        if (!how.empty())
            return fail(name + " " + how + " in " + next + (thrown.empty() ? "" : ": " + thrown), 1);
        // Reached by a clean exit without a Done record, such as "ended after frame 37, before
        // frame 100 (--frames)".
        return fail(name + " ended after frame " + std::to_string(run.frames) + ", before frame " +
                        std::to_string(options.frames) + " (--frames)",
                    1);
    }
    std::vector<std::string> written;
    if (!outputs.commit(run.nextTime, written, error)) {
        outputs.abandon();
        return fail(error, 1);
    }
    for (const std::string& path : written) std::printf("%s\n", path.c_str());
    // Only a notice on stderr: the recording has succeeded, and stdout carries nothing but the
    // paths written.
    if (const int reduced = outputs.gif().framesQuantised(); reduced > 0)
        std::fprintf(stderr,
                     "quorvane-record: %d of the GIF's %d frames have more than 256 colours where they change: the "
                     "GIF shows those reduced to 256 by giflib's quantiser (PNGs keep every colour)\n",
                     reduced, outputs.gif().framesWritten());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quorvane-record: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        std::fputs("Runs PROGRAM off-screen (no X server) on a virtual clock and keeps frames of it:\n"
                   "  --frames N     draw N frames, then stop (default 100)\n"
                   "  --size WxH     the window's size (default: the program's own)\n"
                   "  --input FILE   scripted input, one event a line: FRAME key|keydown|keyup KEY,\n"
                   "                 FRAME move X Y, FRAME press|release left|middle|right X Y\n"
                   "  --shot K:FILE  frame K as a PNG (repeatable)\n"
                   "  --png DIR      every frame as DIR/frame-00001.png ...\n"
                   "  --gif FILE     every frame as an animated GIF, each shown for its frame period\n"
                   "  --timeout S    the longest one frame may take, in seconds (default 60)\n"
                   "Prints the files written. Nothing is written unless the whole recording succeeds.\n",
                   stdout);
        return 0;
    }
    // The flags stay zero, so SA_RESTART is off and an interrupted poll returns with EINTR, which
    // takes the loop back to its test of interrupted.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A program that has ended no longer reads the slots given back.
    signal(SIGPIPE, SIG_IGN);
    return runRecording(options);
}
