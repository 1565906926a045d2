// A scene program for the recorder's tests, on the viewer like any scene:
//   scene_probe angles     prints the camera's angles each frame, as the
//                          float bits, and draws the face
//   scene_probe throw N    the scene throws at its Nth frame
//   scene_probe hang N     the scene never returns from its Nth frame
//   scene_probe exit N     the program ends at its Nth frame, status 0
//   scene_probe terminate N  at its Nth frame, an exception reaches a noexcept
//                          function: the C++ runtime reports it and aborts,
//                          past the viewer's own report
//   scene_probe slow MS    every frame waits MS milliseconds first
//   scene_probe plain      a grey square and nothing more
//   scene_probe platform   the same, after printing the name of the platform
//                          the viewer runs on
//   scene_probe spawn      at its 2nd frame starts a background shell job, a
//                          forked child and a daemon in a session of its own,
//                          each sleeping 300 s, and prints their pids
//   scene_probe scribble   at its 2nd frame writes a line of text to every
//                          descriptor it may have, as a scene with a wild
//                          descriptor would
//   scene_probe leak MIB   allocates and fills MIB more MiB every frame
//   scene_probe segv N     dies of SIGSEGV at its Nth frame
//   scene_probe mkdir PATH makes a folder at PATH at its 2nd frame
//   scene_probe screenshot PATH   saveScreenshot(PATH) at its 2nd frame
//   scene_probe screenshots PATH  saveScreenshot(PATH) every frame
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <quorvane/quorvane.h>

#include "shell/platform.h"  // internal to the libraries, as the angles are
#include "shell/state.h"

using namespace quorvane;

namespace {

std::string mode = "plain";
int at = 0;
std::string path;
int frame = 0;

unsigned bits(float value) {
    unsigned out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

[[noreturn]] __attribute__((noinline)) void thrower() { throw std::out_of_range("no point 12"); }
void unwindable() noexcept { thrower(); }

void scene() {
    ++frame;
    if (mode == "angles") {
        std::printf("frame %d azimuth %08x elevation %08x\n", frame, bits(detail::viewer.camera.azimuth),
                    bits(detail::viewer.camera.elevation));
        std::fflush(stdout);
        drawBouncingFace();
        return;
    }
    if (mode == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(at));
    if (mode == "spawn" && frame == 2) {
        std::fflush(stdout);
        if (std::system("sleep 300 & echo background $!") != 0) std::puts("no shell");
        const pid_t child = fork();
        if (child == 0) {
            sleep(300);
            _exit(0);
        }
        std::printf("forked %d\n", static_cast<int>(child));
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) std::abort();
        if (fork() == 0) {
            setsid();
            const pid_t daemon = fork();
            if (daemon == 0) {
                close(pipeEnds[0]);
                close(pipeEnds[1]);
                sleep(300);
                _exit(0);
            }
            if (write(pipeEnds[1], &daemon, sizeof daemon) != sizeof daemon) _exit(1);
            _exit(0);
        }
        pid_t daemon = 0;
        if (read(pipeEnds[0], &daemon, sizeof daemon) != sizeof daemon) std::abort();
        std::printf("daemon %d\n", static_cast<int>(daemon));
        std::fflush(stdout);
    }
    if (mode == "scribble" && frame == 2) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        const char text[] = "a scene's own line of text, 48 bytes long......\n";
        for (int fd = 3; fd < static_cast<int>(limit.rlim_cur) && fd < 65536; ++fd)
            if (write(fd, text, sizeof text - 1) < 0) continue;
    }
    if (mode == "leak") {
        // Kept where the compiler sees it stay, so it cannot leave the allocation out.
        static std::vector<char*> kept;
        kept.push_back(new char[static_cast<std::size_t>(at) << 20]);
        std::memset(kept.back(), frame, static_cast<std::size_t>(at) << 20);
    }
    if (mode == "segv" && frame == at) {
        signal(SIGSEGV, SIG_DFL);  // past a sanitizer's own handler
        raise(SIGSEGV);
    }
    if (mode == "mkdir" && frame == 2) mkdir(path.c_str(), 0755);
    if ((mode == "screenshot" && frame == 2) || mode == "screenshots") saveScreenshot(path.c_str());
    if (frame == at) {
        if (mode == "throw") throw std::runtime_error("the scene ran out of points");
        if (mode == "hang")
            for (volatile unsigned spin = 0;; spin = spin + 1u) {
            }
        if (mode == "exit") std::exit(0);
        if (mode == "terminate") unwindable();
    }
    fillRectangle(-100, 100, 100, -100, makeColor3(0.3f, 0.3f, 0.3f));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) mode = argv[1];
    if (argc > 2) at = std::atoi(argv[2]);
    if (mode == "platform") {
        std::printf("platform %s\n", detail::platform().name);
        std::fflush(stdout);
    }
    if (argc > 2) path = argv[2];
    return startViewer(argc, argv, scene);
}
