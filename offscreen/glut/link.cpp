// The channel to quorvane-record: a record written to the pipe it handed the
// program for every frame, the frame's pixels with it when they are kept, and
// the recording it asked for, read from the environment.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sstream>

#include "offscreen/channel.h"
#include "offscreen/glut/state.h"

namespace quorvane::offscreen {

Recording recording;

namespace {

// Set by the load-time constructor, which may run before the dynamic
// initialisation of `recording`: constant-initialised plain ints.
int loadedFd = -1, inputFd = -1;

int inheritedFd(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return -1;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(text, &end, 10);
    const bool number = errno == 0 && end != text && *end == '\0' && fd >= 0 && fd <= INT_MAX;
    return number && fcntl(static_cast<int>(fd), F_GETFD) != -1 ? static_cast<int>(fd) : -1;
}

// The channel moves out of the way of the program's own descriptors, to a
// place picked at random in the upper half of what the program may open, so
// its first open() still returns 3 as on the desktop and a scene that writes
// to a descriptor it guessed does not find the channel; close-on-exec, so a
// child the scene starts does not inherit it.
int moveAside(int fd) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const long high = std::min<long>(limit.rlim_cur == RLIM_INFINITY ? 65536 : static_cast<long>(limit.rlim_cur), 65536);
    unsigned random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) random = getpid();
    const long half = high / 2;
    const int moved = half > 16 ? fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(half + random % (half - 8))) : -1;
    if (moved < 0) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    close(fd);
    return moved;
}

std::mutex sending;  // a failed allocation may be reported from any thread

void writeAll(iovec* parts, int count) {
    while (count > 0) {
        const ssize_t n = writev(recording.fd, parts, count);
        if (n < 0 && errno == EINTR) continue;
        // The recorder is gone: nobody wants the rest of the run.
        if (n <= 0) _exit(1);
        auto left = static_cast<std::size_t>(n);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
}

void send(RecordKind kind, std::uint32_t width, std::uint32_t height, std::int64_t frame, std::int64_t time,
          const void* payload = nullptr, std::size_t length = 0) {
    if (recording.fd < 0) return;
    RecordHeader header{kind, width, height, 0, frame, time, length};
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(payload), length}};
    std::lock_guard<std::mutex> lock(sending);
    writeAll(parts, length > 0 ? 2 : 1);
}

// Every process the recorder starts with the library preloaded says so, so the
// recorder can tell a program that is not dynamically linked with GLUT.
__attribute__((constructor)) void announce() {
    loadedFd = inheritedFd(EnvFd);
    if (loadedFd >= 0) loadedFd = moveAside(loadedFd);
    inputFd = inheritedFd(EnvInput);
    if (inputFd >= 0) fcntl(inputFd, F_SETFD, FD_CLOEXEC);
    recording.fd = loadedFd;
    // Children the program starts, even before glutInit, get neither the
    // descriptors' numbers nor the library.
    for (const char* name : {EnvFd, EnvInput, "LD_PRELOAD"}) unsetenv(name);
    send(RecordKind::Loaded, 0, 0, 0, 0);
}

// Under a memory limit, the first allocation that fails is reported with the
// frame it failed in, then the program's own handling goes on as before (the
// handler gives way to the one it replaced, so the allocation is tried once
// more and then throws as it would have).
std::new_handler before = nullptr;
void outOfMemory() {
    std::set_new_handler(before);
    send(RecordKind::OutOfMemory, 0, 0, glut.framesDrawn + 1, glut.now);
}

bool wholeNumber(const char* text, long long low, long long high, long long& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// The script's text, handed over by the recorder, which read it once.
std::string inputText() {
    std::string text;
    char buffer[65536];
    off_t at = 0;
    while (true) {
        const ssize_t n = pread(inputFd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem(std::string("cannot read the input script the recorder handed over: ") + std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    close(inputFd);
    inputFd = -1;
    return text;
}

}  // namespace

void readRecording() {
    recording.fd = loadedFd;
    if (recording.fd < 0) {
        std::fputs("quorvane: this is the off-screen GLUT of quorvane-record; run the program through "
                   "quorvane-record instead of preloading the library yourself\n",
                   stderr);
        std::exit(2);
    }
    long long frames = 100;
    if (const char* text = std::getenv(EnvFrames); text && !wholeNumber(text, 1, INT64_MAX, frames))
        problem("the recorder asked for frames the off-screen GLUT cannot read");
    recording.frames = frames;
    if (const char* size = std::getenv(EnvSize)) {
        if (std::sscanf(size, "%dx%d", &recording.width, &recording.height) != 2 || recording.width < 1 ||
            recording.height < 1 || recording.width > static_cast<int>(MaxSide) ||
            recording.height > static_cast<int>(MaxSide))
            problem("the recorder asked for a window size the off-screen GLUT cannot read");
    }
    if (const char* pixels = std::getenv(EnvPixels)) {
        if (std::strcmp(pixels, "all") == 0) {
            recording.allPixels = true;
        } else {
            std::istringstream list(pixels);
            std::string item;
            while (std::getline(list, item, ','))
                if (!item.empty()) recording.pixelFrames.push_back(std::strtoll(item.c_str(), nullptr, 10));
            std::sort(recording.pixelFrames.begin(), recording.pixelFrames.end());
        }
    }
    if (inputFd >= 0) {
        glut.script = parseScript(inputText());
        if (!glut.script.error.empty()) problem("input script: " + glut.script.error);
        for (const ScriptEvent& event : glut.script.events)
            if (event.kind == EventKind::Time) glut.frameTimes.push_back(event);
    }
    rlimit memory{};
    if (getrlimit(RLIMIT_DATA, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY)
        before = std::set_new_handler(outOfMemory);
    for (const char* name : {EnvFrames, EnvSize, EnvPixels}) unsetenv(name);
}

void sendWindow(int width, int height) {
    send(RecordKind::Window, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, 0);
}

void sendFrame(std::int64_t frame, std::int64_t time, int width, int height) {
    std::size_t bytes = 0;
    if (recording.allPixels || std::binary_search(recording.pixelFrames.begin(), recording.pixelFrames.end(), frame)) {
        bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
        recording.pixels.resize(bytes);
        readPixels(width, height, recording.pixels.data());
    }
    send(RecordKind::Frame, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), frame, time,
         recording.pixels.data(), bytes);
}

void sendDone(std::int64_t nextTimer) { send(RecordKind::Done, 0, 0, glut.framesDrawn, nextTimer); }

void endProgram(int status) {
    std::fflush(nullptr);
    // Not exit(): the program's static destructors and atexit handlers would
    // run in the middle of a callback.
    _exit(status);
}

void problem(const std::string& message) {
    const std::string line = message.substr(0, MaxProblemBytes);
    send(RecordKind::Problem, 0, 0, glut.framesDrawn + 1, glut.now, line.data(), line.size());
    endProgram(ProblemStatus);
}

}  // namespace quorvane::offscreen

extern "C" void quorvane_offscreen_unavailable(const char* function) {
    quorvane::offscreen::problem(std::string("the program calls ") + function +
                                 ", which the off-screen GLUT does not provide (shapes, fonts, menus, game mode, "
                                 "overlays and input devices other than keyboard and mouse are not there)");
}
