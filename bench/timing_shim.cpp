// Preloaded into the viewer (LD_PRELOAD) to time its frames from outside
// without changing it. Wraps glutTimerFunc and glutSwapBuffers and appends one
// line per event to the file named by QUORVANE_TIMING_LOG:
//   timer <ns>  a timer callback starts (the frame's drawing begins)
//   rearm <ns>  the timer is armed again (the frame's drawing has ended)
//   swap <ns>   buffers are swapped (any frame: timer, motion or display)
// Times are CLOCK_MONOTONIC nanoseconds. Lines are written unbuffered, so the
// log is complete even when the viewer is killed.
#include <GL/glut.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int logFd() {
    static const int fd = [] {
        const char* path = std::getenv("QUORVANE_TIMING_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

void note(const char* event) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", event,
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (logFd() >= 0 && n > 0) (void)!write(logFd(), line, static_cast<size_t>(n));
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The viewer arms one timer callback at a time, always the same function.
void (*timerCallback)(int) = nullptr;

void timerTrampoline(int value) {
    note("timer");
    timerCallback(value);
}

}  // namespace

void glutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
    static const auto real = next<void (*)(unsigned int, void (*)(int), int)>("glutTimerFunc");
    note("rearm");
    timerCallback = callback;
    real(ms, timerTrampoline, value);
}

void glutSwapBuffers() {
    static const auto real = next<void (*)()>("glutSwapBuffers");
    note("swap");
    real();
}
