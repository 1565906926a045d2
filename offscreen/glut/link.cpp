// The channel to quorvane-record: records written to the pipe it handed the
// program, the frame count in the memory it shares, the slots for the frames
// kept, and the recording it asked for, read from the environment.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "offscreen/channel.h"
#include "offscreen/glut/state.h"

namespace quorvane::offscreen {

Recording recording;

namespace {

// Set by the load-time constructor, which may run before the dynamic
// initialisation of `recording`: a constant-initialised plain int.
int loadedFd = -1;

int inheritedFd(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return (*end == '\0' && fd >= 0 && fcntl(static_cast<int>(fd), F_GETFD) != -1) ? static_cast<int>(fd) : -1;
}

void writeAll(const void* data, std::size_t length) {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = write(recording.fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        // The recorder is gone: nobody wants the rest of the run.
        if (n <= 0) _exit(1);
        p += n;
        length -= static_cast<std::size_t>(n);
    }
}

void send(RecordKind kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::int64_t time, const void* payload,
          std::size_t length, std::uint64_t offset = 0, std::uint64_t pixels = 0) {
    if (recording.fd < 0) return;
    const RecordHeader header{kind, a, b, c, time, length, offset, pixels};
    writeAll(&header, sizeof header);
    if (length > 0) writeAll(payload, length);
}

// Every process the recorder starts with the library preloaded says so, so the
// recorder can tell a program that is not dynamically linked with GLUT.
__attribute__((constructor)) void announce() {
    loadedFd = inheritedFd(EnvFd);
    recording.fd = loadedFd;
    send(RecordKind::Loaded, 0, 0, 0, 0, nullptr, 0);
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
    // The program's own children neither inherit the pipes nor load the library.
    fcntl(recording.fd, F_SETFD, FD_CLOEXEC);
    recording.sharedFd = inheritedFd(EnvShared);
    recording.freeFd = inheritedFd(EnvFree);
    const int progressFd = inheritedFd(EnvProgress);
    for (const int fd : {recording.sharedFd, recording.freeFd})
        if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
    void* progress = progressFd < 0 ? MAP_FAILED
                                    : mmap(nullptr, ProgressBytes, PROT_READ | PROT_WRITE, MAP_SHARED, progressFd, 0);
    if (progressFd >= 0) close(progressFd);
    if (progress == MAP_FAILED) problem("the recorder gave no shared memory for the frame count");
    recording.progress = static_cast<Progress*>(progress);
    const char* frames = std::getenv(EnvFrames);
    recording.frames = frames ? std::strtoll(frames, nullptr, 10) : 100;
    if (const char* size = std::getenv(EnvSize)) std::sscanf(size, "%dx%d", &recording.width, &recording.height);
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
    if (const char* input = std::getenv(EnvInput)) {
        glut.script = readScript(input);
        if (!glut.script.error.empty()) problem("input script: " + glut.script.error);
    }
    for (const char* name : {EnvFd, EnvFrames, EnvSize, EnvPixels, EnvInput, EnvShared, EnvFree, EnvProgress, "LD_PRELOAD"})
        unsetenv(name);
}

bool pixelsWanted(std::int64_t frame) {
    return recording.allPixels ||
           std::binary_search(recording.pixelFrames.begin(), recording.pixelFrames.end(), frame);
}

void sendLoaded() { send(RecordKind::Loaded, 0, 0, 0, 0, nullptr, 0); }

void sendWindow(int width, int height) {
    send(RecordKind::Window, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, 0, nullptr, 0);
}

namespace {

// The program's side of the shared frame slots.
struct Slots {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;    // of each slot
    int next = 0, held = 0;  // the slot to fill next; slots the recorder has not given back
} slots;

// Waits until the recorder gives the oldest slot back.
void awaitSlot() {
    char byte;
    while (true) {
        const ssize_t n = read(recording.freeFd, &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        _exit(1);  // the recorder is gone: nobody wants the rest of the run
    }
    --slots.held;
}

}  // namespace

std::uint8_t* frameSlot(std::size_t bytes, std::uint64_t& offset) {
    if (recording.sharedFd < 0 || recording.freeFd < 0) problem("the recorder gave no shared memory for the frames");
    if (bytes > slots.size) {
        // Larger frames (the first, or a window grown): once every slot is
        // back, the file grows and is mapped anew.
        while (slots.held > 0) awaitSlot();
        if (slots.base != nullptr) munmap(slots.base, slots.size * FrameSlots);
        slots.base = nullptr;
        const std::size_t total = bytes * FrameSlots;
        if (ftruncate(recording.sharedFd, static_cast<off_t>(total)) != 0)
            problem(std::string("cannot make room for the frames: ") + std::strerror(errno));
        void* mapped = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, recording.sharedFd, 0);
        if (mapped == MAP_FAILED) problem(std::string("cannot map the frames' memory: ") + std::strerror(errno));
        slots.base = static_cast<std::uint8_t*>(mapped);
        slots.size = bytes;
        slots.next = 0;
    }
    if (slots.held == FrameSlots) awaitSlot();
    offset = static_cast<std::uint64_t>(slots.next) * slots.size;
    slots.next = (slots.next + 1) % FrameSlots;
    ++slots.held;
    return slots.base + offset;
}

void countFrame(std::int64_t frame) { recording.progress->framesDrawn.store(frame, std::memory_order_release); }

void sendFrame(std::int64_t frame, std::int64_t time, int width, int height, std::uint64_t offset,
               std::uint64_t pixels) {
    send(RecordKind::Frame, static_cast<std::uint32_t>(frame), static_cast<std::uint32_t>(width),
         static_cast<std::uint32_t>(height), time, nullptr, 0, offset, pixels);
}

void sendDone(std::int64_t nextTimer) { send(RecordKind::Done, 0, 0, 0, nextTimer, nullptr, 0); }

void endProgram(int status) {
    std::fflush(nullptr);
    // Not exit(): the program's static destructors and atexit handlers would
    // run in the middle of a callback.
    _exit(status);
}

void problem(const std::string& message) {
    send(RecordKind::Problem, 0, 0, 0, glut.now, message.data(), message.size());
    endProgram(ProblemStatus);
}

}  // namespace quorvane::offscreen

extern "C" void quorvane_offscreen_unavailable(const char* function) {
    quorvane::offscreen::problem(std::string("the program calls ") + function +
                                 ", which the off-screen GLUT does not provide (shapes, fonts, menus, game mode, "
                                 "overlays and input devices other than keyboard and mouse are not there)");
}
