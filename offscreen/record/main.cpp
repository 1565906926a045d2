// quorvane-record: runs a viewer program off-screen on a virtual clock, with
// scripted input, and keeps the frames asked for as PNGs and an animated GIF.
// The program runs unchanged: the off-screen GLUT is preloaded in place of the
// system's, draws into Mesa without any X server and sends a record of each
// frame through a pipe, with the pixels of those kept (offscreen/channel.h);
// this process writes the files meanwhile. It owns the program's whole
// process tree and ends it with the run.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
#include "offscreen/record/outcome.h"
#include "offscreen/record/outputs.h"
#include "offscreen/script.h"

#ifndef QUORVANE_GLUT_FROM_BIN
// Relative to the folder of the recorder's executable, which findGlut puts in front of it.
#define QUORVANE_GLUT_FROM_BIN "../lib/quorvane"
#endif

using namespace quorvane;
using namespace quorvane::record;
using offscreen::RecordHeader;
using offscreen::RecordKind;
using offscreen::shown;

namespace {

constexpr const char* GlutLibrary = "libquorvane_offscreen_glut.so";

volatile sig_atomic_t interrupted = 0;
void onSignal(int signal) { interrupted = signal; }
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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

// The records of the channel as they come, each checked against what the
// off-screen GLUT sends; a frame's pixels land in a buffer used again.
struct Channel {
    RecordHeader header{};
    std::size_t headerRead = 0;
    std::vector<std::uint8_t> payload;
    std::size_t payloadRead = 0;
    bool inPayload = false;

    // Reads what is there; true once a whole record is in (header, payload).
    // Sets error if what came cannot be a record.
    bool read(int fd, std::string& error, bool& closed) {
        while (true) {
            char* into = inPayload ? reinterpret_cast<char*>(payload.data()) + payloadRead
                                   : reinterpret_cast<char*>(&header) + headerRead;
            const std::size_t wanted = inPayload ? payload.size() - payloadRead : sizeof header - headerRead;
            const ssize_t n = ::read(fd, into, wanted);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return false;
            if (n <= 0) {
                // A record cut short is one the program died writing: its
                // end says what happened, not the record.
                closed = true;
                return false;
            }
            if (inPayload) {
                payloadRead += static_cast<std::size_t>(n);
                if (payloadRead < payload.size()) continue;
                inPayload = false;
                return true;
            }
            headerRead += static_cast<std::size_t>(n);
            if (headerRead < sizeof header) continue;
            headerRead = 0;
            if (!checkLength(error)) return false;
            if (header.length == 0) return true;
            payload.resize(header.length);
            payloadRead = 0;
            inPayload = true;
        }
    }

    // A payload only as long as its record can be, before anything is allocated.
    bool checkLength(std::string& error) const {
        const std::uint64_t pixels = std::uint64_t{header.width} * header.height * 3;
        const bool ok = header.kind == RecordKind::Frame ? header.length == 0 || header.length == pixels
                        : header.kind == RecordKind::Problem ? header.length <= offscreen::MaxProblemBytes
                                                              : header.length == 0;
        if (!ok || header.width > offscreen::MaxSide || header.height > offscreen::MaxSide)
            error = "a record of " + std::to_string(header.length) + " bytes that cannot be one";
        return error.empty();
    }
};

struct Run {
    pid_t pid = -1;
    int pidfd = -1, channel = -1, errors = -1;
    bool loaded = false, window = false, done = false, exited = false;
    std::string problem;
    std::int64_t frames = 0, nextTime = -1;  // frames drawn; when the next timer would fire
    std::int64_t outOfMemoryFrame = -1;      // where the program's first allocation failed
    int status = 0;
    rusage usage{};
    std::string errorText;  // the program's stderr, its last 64 KiB
};

void forwardErrors(Run& run, bool untilEmpty) {
    char buffer[65536];
    while (run.errors >= 0) {
        const ssize_t n = read(run.errors, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (untilEmpty) return;
            continue;
        }
        if (n <= 0) {
            close(run.errors);
            run.errors = -1;
            return;
        }
        std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
        run.errorText.append(buffer, static_cast<std::size_t>(n));
        if (run.errorText.size() > 65536) run.errorText.erase(0, run.errorText.size() - 65536);
        if (!untilEmpty) return;
    }
}

// One whole record: checked, and taken in. Empty, or what is wrong with it.
std::string take(Run& run, const Channel& c, Outputs& outputs, std::string& failure) {
    const RecordHeader& h = c.header;
    switch (h.kind) {
    case RecordKind::Loaded:
        if (run.loaded) return "the library said it loaded twice";
        run.loaded = true;
        return "";
    case RecordKind::Window:
        if (!run.loaded || run.window || h.width < 1 || h.height < 1) return "a window record out of place";
        run.window = true;
        return "";
    case RecordKind::Frame: {
        if (!run.window || run.done || h.frame != run.frames + 1 || h.width < 1 || h.height < 1)
            return "a record of frame " + std::to_string(h.frame) + " after frame " + std::to_string(run.frames);
        if ((h.length > 0) != outputs.wantsPixels(h.frame))
            return "frame " + std::to_string(h.frame) + (h.length > 0 ? " came with pixels not asked for" : " came without its pixels");
        run.frames = h.frame;
        if (h.length > 0 && failure.empty())
            outputs.add(h.frame, h.time, fromReadBack(c.payload.data(), static_cast<int>(h.width), static_cast<int>(h.height)),
                        failure);
        return "";
    }
    case RecordKind::Done:
        if (run.done || h.frame != run.frames) return "a record of the end after frame " + std::to_string(run.frames);
        run.done = true;
        run.nextTime = h.time;
        return "";
    case RecordKind::Problem:
        if (!run.problem.empty()) return "a second problem record";
        run.problem = shown(std::string(reinterpret_cast<const char*>(c.payload.data()), h.length), 300);
        if (run.problem.empty()) run.problem = "the off-screen GLUT stopped the program";
        return "";
    case RecordKind::OutOfMemory:
        if (run.outOfMemoryFrame < 0) run.outOfMemoryFrame = h.frame;
        return "";
    }
    return "a record of unknown kind " + std::to_string(static_cast<std::uint32_t>(h.kind));
}

bool memoryShort(const Run& run, const Options& options) {
    if (options.memoryMiB <= 0) return false;
    const std::string& err = run.errorText;
    return run.outOfMemoryFrame >= 0 || err.find("std::bad_alloc") != std::string::npos ||
           err.find("Unable to allocate") != std::string::npos || err.find("out of memory") != std::string::npos ||
           err.find("Cannot allocate memory") != std::string::npos ||
           // ru_maxrss is in KiB: within a tenth of the limit.
           run.usage.ru_maxrss >= options.memoryMiB * 1024 * 9 / 10 ||
           // Mesa starts its drawing threads and compiler with the context.
           (!run.window && (run.problem.find("EGL") != std::string::npos || run.problem.find("Mesa") != std::string::npos));
}

Outcome runRecording(const Options& options) {
    const std::string name = shown(options.program, 200);
    const std::string program = findProgram(options.program);
    if (program.empty()) return failed("does_not_start", name + ": no such program (or it is not executable)", 2);
    const long long timeoutMs = static_cast<long long>(options.timeoutSeconds * 1000);
    std::string scriptText;
    const std::string inputName = "input script " + shown(options.input, 200);
    if (!options.input.empty()) {
        const std::string error = offscreen::readScriptText(options.input, timeoutMs, scriptText);
        if (!error.empty()) return interrupted ? failed("interrupted", "stopped by " + signalName(interrupted), 128 + interrupted)
                                               : failed("bad_usage", error, 2);
        const offscreen::Script script = offscreen::parseScript(scriptText);
        if (!script.error.empty()) return failed("bad_usage", inputName + ": " + script.error, 2);
        for (const offscreen::ScriptEvent& event : script.events) {
            if (event.frame > options.frames)
                return failed("bad_usage",
                              inputName + ": line " + std::to_string(event.line) + ": frame " +
                                  std::to_string(event.frame) + " is beyond --frames " + std::to_string(options.frames),
                              2);
        }
    }
    const std::string glut = findGlut();
    if (glut.empty())
        return failed("does_not_start", std::string("cannot find ") + GlutLibrary + " (set QUORVANE_OFFSCREEN_GLUT to its path)", 2);

    Outputs outputs;
    std::string error;
    if (!outputs.prepare(options, error)) return failed("bad_usage", error, 2);

    // The script's text, read once here, is what the program reads too.
    int input = -1;
    if (!options.input.empty()) {
        input = memfd_create("quorvane-input", MFD_CLOEXEC);
        if (input < 0 || write(input, scriptText.data(), scriptText.size()) != static_cast<ssize_t>(scriptText.size()))
            return failed("does_not_start", std::string("cannot hand over the input script: ") + std::strerror(errno), 2);
    }
    int channel[2], errors[2];
    if (pipe2(channel, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
        return failed("does_not_start", std::strerror(errno), 2);
    // Room for a whole frame, so the program draws the next one while this
    // process writes the files (as far as the system allows; 1 MiB by default).
    fcntl(channel[0], F_SETPIPE_SZ, 1 << 20);
    Launch launch;
    launch.path = program;
    launch.arguments.push_back(options.program);
    launch.arguments.insert(launch.arguments.end(), options.args.begin(), options.args.end());
    launch.errors = errors[1];
    launch.inherited = {channel[1]};
    launch.memoryBytes = options.memoryMiB << 20;
    std::string preload = glut;
    if (const char* before = std::getenv("LD_PRELOAD")) preload += std::string(":") + before;
    // A sanitizer build of the program would refuse a library loaded ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
    const auto variable = [](const char* key, const std::string& value) { return std::string(key) + "=" + value; };
    const std::string pixelFrames = outputs.pixelFrames();
    std::vector<std::string> set = {
        variable("LD_PRELOAD", preload),
        variable("ASAN_OPTIONS", asanBefore + "verify_asan_link_order=0"),
        variable(offscreen::EnvFd, std::to_string(channel[1])),
        variable(offscreen::EnvFrames, std::to_string(options.frames)),
        variable(offscreen::EnvPixels, pixelFrames),
    };
    std::vector<std::string> unset;
    if (options.width > 0)
        set.push_back(variable(offscreen::EnvSize, std::to_string(options.width) + "x" + std::to_string(options.height)));
    else
        unset.push_back(offscreen::EnvSize);
    if (input >= 0) {
        set.push_back(variable(offscreen::EnvInput, std::to_string(input)));
        launch.inherited.push_back(input);
    } else {
        unset.push_back(offscreen::EnvInput);
    }
    launch.environment = environmentWith(set, unset);
    Run run;
    run.pid = startProgram(launch, error);
    close(channel[1]);
    close(errors[1]);
    if (input >= 0) close(input);
    if (run.pid < 0) {
        close(channel[0]);
        close(errors[0]);
        return failed("does_not_start", error, 2);
    }
    run.pidfd = static_cast<int>(syscall(SYS_pidfd_open, run.pid, 0));
    run.channel = channel[0];
    run.errors = errors[0];
    fcntl(run.channel, F_SETFL, O_NONBLOCK);
    fcntl(run.errors, F_SETFL, O_NONBLOCK);

    // The watchdog times each frame: the limit starts again at every record.
    // When no output wants every frame, the records are read ten times a
    // second rather than as each comes: the program's write then wakes no
    // one (a wake-up a frame cost a fast scene 5% of its speed), and a frame
    // may run up to a tenth of a second past the limit.
    constexpr long long BatchMs = 100;
    const bool wakeForRecords = pixelFrames == "all";
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(timeoutMs);
    // --run-timeout: the whole run's end, which no record moves.
    const Clock::time_point runEnd =
        options.runTimeoutSeconds > 0
            ? Clock::now() + std::chrono::milliseconds(static_cast<long long>(options.runTimeoutSeconds * 1000))
            : Clock::time_point::max();
    const auto nextDeadline = [&] { return std::min(Clock::now() + limit, runEnd); };
    Clock::time_point deadline = nextDeadline();
    Channel reader;
    std::string failure, malformed;
    bool timedOut = false;
    while (!run.exited && !interrupted && failure.empty() && malformed.empty()) {
        const short records = wakeForRecords ? POLLIN : 0;  // 0: only the pipe's end wakes
        pollfd fds[3] = {{run.channel, records, 0}, {run.errors, POLLIN, 0}, {run.pidfd, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // Without a pidfd (an old kernel) the program's end is looked for as often.
        const bool everyTenth = !wakeForRecords || run.pidfd < 0;
        const int ready = poll(fds, 3, static_cast<int>(std::min<long long>(left, everyTenth ? BatchMs : INT_MAX)));
        if (ready < 0 && errno != EINTR) {
            failure = std::strerror(errno);
            break;
        }
        if (fds[1].revents) forwardErrors(run, true);
        if (run.channel >= 0 && (fds[0].revents || !wakeForRecords)) {
            bool closed = false;
            while (malformed.empty() && reader.read(run.channel, malformed, closed)) {
                malformed = take(run, reader, outputs, failure);
                deadline = nextDeadline();
            }
            if (closed) {
                close(run.channel);
                run.channel = -1;
            }
        }
        if (fds[2].revents || run.pidfd < 0) {
            if (wait4(run.pid, &run.status, WNOHANG, &run.usage) == run.pid) run.exited = true;
        }
    }
    // What the program sent before it ended is still in the pipe.
    if (run.exited && run.channel >= 0 && malformed.empty()) {
        bool closed = false;
        while (malformed.empty() && reader.read(run.channel, malformed, closed))
            malformed = take(run, reader, outputs, failure);
    }
    if (!run.exited) {
        kill(-run.pid, SIGKILL);
        if (wait4(run.pid, &run.status, 0, &run.usage) == run.pid) run.exited = true;
    }
    endTree(run.pid, run.status);
    forwardErrors(run, true);
    for (const int fd : {run.channel, run.errors, run.pidfd})
        if (fd >= 0) close(fd);

    const std::string next = "frame " + std::to_string(run.frames + 1);
    if (interrupted) return failed("interrupted", "stopped by " + signalName(interrupted), 128 + interrupted, run.frames + 1);
    if (!malformed.empty())
        return failed("malformed_channel",
                      name + ": the recorder's channel carried " + malformed +
                          ", which the off-screen GLUT does not send (did the program write to a descriptor it did not open?)",
                      1, run.frames + 1);
    if (!failure.empty()) return failed("cannot_write", failure, 1, run.frames + 1);
    if (memoryShort(run, options) && !run.done) {
        const std::int64_t at = run.outOfMemoryFrame >= 0 ? run.outOfMemoryFrame : run.frames + 1;
        return failed("out_of_memory",
                      name + " ran out of memory in frame " + std::to_string(at) + ": it needed more than --memory " +
                          std::to_string(options.memoryMiB) + " MiB" +
                          (run.window ? "" : " (Mesa's drawing alone needs a few hundred MiB)"),
                      1, at);
    }
    // A program that drew every frame and then hung is stopped, its frames kept.
    if (timedOut && !run.done) {
        char seconds[32];
        const bool wholeRun = runEnd <= Clock::now();
        std::snprintf(seconds, sizeof seconds, "%g", wholeRun ? options.runTimeoutSeconds : options.timeoutSeconds);
        return failed("timed_out",
                      name + ": " + next + " did not finish within " +
                          (wholeRun ? std::string("the run's ") + seconds + " s (--run-timeout)"
                                    : std::string(seconds) + " s (--timeout): the scene never returned") +
                          ", so the program was stopped",
                      1, run.frames + 1);
    }
    if (!run.problem.empty()) return failed("failed", name + ": " + run.problem, 1, run.frames + 1);
    if (!run.loaded)
        return failed("not_a_viewer",
                      name + " is not a viewer program: the off-screen GLUT did not load into it "
                             "(it must be linked dynamically with GLUT, as programs linking Quorvane::viewer are)",
                      1);
    const bool signalled = WIFSIGNALED(run.status);
    const std::string how = signalled ? "died of " + signalName(WTERMSIG(run.status))
                                      : "exited with status " + std::to_string(WEXITSTATUS(run.status));
    Outcome o;
    if (!run.window) {
        o = failed("not_a_viewer", name + " is not a viewer program: it " +
                                       (signalled ? how : "ended with status " + std::to_string(WEXITSTATUS(run.status))) +
                                       " without opening a GLUT window",
                   1);
    } else if (!run.done && (signalled || WEXITSTATUS(run.status) != 0)) {
        const Thrown thrown = thrownBy(run.errorText);
        std::string text = thrown.type.empty() ? "" : "the scene threw " + thrown.type;
        if (!thrown.message.empty()) text += ": " + thrown.message;
        if (!signalled && !thrown.type.empty() && run.errorText.find("your scene threw") != std::string::npos)
            text = "your scene threw " + thrown.type + (thrown.message.empty() ? "" : ": " + thrown.message);
        o = failed(thrown.type.empty() ? (signalled ? "crashed" : "exited") : "threw",
                   name + " " + how + " in " + next + (text.empty() ? "" : ": " + shown(text, 300)), 1, run.frames + 1);
        o.thrown = thrown;
    } else if (!run.done) {
        o = failed("ended_early",
                   name + " ended after frame " + std::to_string(run.frames) + ", before frame " +
                       std::to_string(options.frames) + " (--frames)",
                   1, run.frames);
    } else {
        // Every frame is in: the verdict is the frames', whatever the
        // program's children did (they were ended above).
        sigset_t all, before;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);  // all the outputs, or none
        std::vector<std::string> written;
        const bool ok = outputs.commit(run.nextTime, written, error);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (!ok) return failed("cannot_write", error, 1);
        o.files = written;
        for (const std::string& path : written) o.shown.push_back(outputs.shownAs(path));
        if (const int reduced = outputs.gif().framesQuantised(); reduced > 0)
            std::fprintf(stderr,
                         "quorvane-record: %d of the GIF's %d frames have more than 256 colours where they change: the "
                         "GIF shows those reduced to 256 by giflib's quantiser (PNGs keep every colour)\n",
                         reduced, outputs.gif().framesWritten());
        return o;
    }
    if (signalled) o.signal = signalAbbreviation(WTERMSIG(run.status));
    else o.exitStatus = WEXITSTATUS(run.status);
    return o;
}

// --result's path from a command line that may be wrong elsewhere.
std::string resultPath(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" || arg.rfind("--", 0) != 0) break;
        if (arg == "--result" && i + 1 < argc) return argv[i + 1];
        if (arg.rfind("--result=", 0) == 0) return arg.substr(9);
    }
    return "";
}

int finish(const Outcome& o, const std::string& result) {
    if (!o.message.empty()) std::fprintf(stderr, "quorvane-record: %s\n", o.message.c_str());
    for (const std::string& line : o.shown) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    std::string error;
    if (!result.empty() && !writeWhole(result, resultJson(o), error)) {
        std::fprintf(stderr, "quorvane-record: %s\n", error.c_str());
        return o.status == 0 ? 1 : o.status;
    }
    return o.status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s", Usage);
        return finish(failed("bad_usage", error, 2), options.result.empty() ? resultPath(argc, argv) : options.result);
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        std::fputs("Runs PROGRAM off-screen (no X server) on a virtual clock and keeps frames of it:\n"
                   "  --frames N      draw N frames, then stop (default 100)\n"
                   "  --size WxH      the window's size (default: the program's own)\n"
                   "  --input FILE    scripted input, one event a line: FRAME key|keydown|keyup KEY,\n"
                   "                  FRAME move X Y, FRAME press|release left|middle|right X Y\n"
                   "  --shot K:FILE   frame K as a PNG (repeatable)\n"
                   "  --png DIR       every frame as DIR/frame-00001.png ...\n"
                   "  --gif FILE      every frame as an animated GIF, each shown for its frame period\n"
                   "  --timeout S     the longest one frame may take, in seconds (default 60)\n"
                   "  --run-timeout S the longest the whole run may take, in seconds (default: no limit)\n"
                   "  --memory MiB    the most memory the program may allocate (default: no limit)\n"
                   "  --result FILE   how the run ended, as JSON, whatever happened\n"
                   "Prints the files written. Nothing is written unless the whole recording succeeds.\n",
                   stdout);
        return 0;
    }
    if (!options.result.empty() && !resultUsable(options, error)) {
        std::fprintf(stderr, "quorvane-record: %s\n", error.c_str());
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;  // no SA_RESTART: a wait ends at once
    for (const int signal : Signals) sigaction(signal, &action, nullptr);
    // A program that has ended no longer reads what it is sent.
    signal(SIGPIPE, SIG_IGN);
    adoptOrphans();
    const Outcome outcome = runRecording(options);
    const int status = finish(outcome, options.result);
    if (outcome.kind == "interrupted") {
        // Ended as the signal would have ended it, now that nothing is left
        // behind (and no core file, which SIGQUIT would write).
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(interrupted, SIG_DFL);
        raise(interrupted);
    }
    return status;
}
