// A scene for the end-to-end tests of input, time and options: a 500 x 400
// window titled "Input test", no axes, the mouse the scene's. It prints what
// it reads on standard output, one line per change:
//   down K / up K         a watched key (a, x, Left) held or let go
//   presses x N           every press of x so far, counted frame by frame
//   button down / up      the left button
//   mouse X Y             the pointer, in centred units, when p is pressed
//   frame N T             the first and every 50th frame with its elapsedSeconds
// and draws a white disc of radius 100 units in the middle, which stays round
// whatever the window's shape. With --throw, frame 5 throws; with --slow MS
// each frame takes MS milliseconds more; with --orbit left drags orbit.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

bool throws = false;
bool orbit = false;
int slowMs = 0;
bool wasDown[3] = {};
bool buttonWasDown = false;
long xPresses = 0;

void report(const char* name, int key, int index) {
    const bool down = isKeyDown(key);
    if (down != wasDown[index]) std::printf("%s %s\n", down ? "down" : "up", name);
    wasDown[index] = down;
}

void scene() {
    if (throws && frameNumber() == 5) throw std::runtime_error("out of lives");
    if (slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    report("a", 'a', 0);
    report("x", 'x', 1);
    report("Left", KeyLeft, 2);
    if (keyPresses('x') > 0) {
        xPresses += keyPresses('x');
        std::printf("presses x %ld\n", xPresses);
    }
    if (isMouseButtonDown(MouseLeft) != buttonWasDown) {
        buttonWasDown = !buttonWasDown;
        std::printf("button %s\n", buttonWasDown ? "down" : "up");
    }
    if (wasKeyPressed('p')) std::printf("mouse %g %g\n", mousePosition().x, mousePosition().y);
    if (frameNumber() == 1 || frameNumber() % 50 == 0) std::printf("frame %ld %.3f\n", frameNumber(), elapsedSeconds());
    std::fflush(stdout);
    fillEllipse(-100, 100, 100, -100, makeColor3(1, 1, 1));
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--throw") == 0) throws = true;
        if (std::strcmp(argv[i], "--orbit") == 0) orbit = true;
        if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc) slowMs = std::atoi(argv[++i]);
    }
    ViewerOptions options;
    options.width = 500;
    options.height = 400;
    options.title = "Input test";
    options.background = {0, 0, 0.2f};
    options.axes = false;
    options.orbit = orbit;
    return startViewer(argc, argv, scene, options);
}
