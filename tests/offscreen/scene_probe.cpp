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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include <quorvane/quorvane.h>

#include "shell/platform.h"  // internal to the libraries, as the angles are
#include "shell/state.h"

using namespace quorvane;

namespace {

std::string mode = "plain";
int at = 0;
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
    return startViewer(argc, argv, scene);
}
