// The viewer's table on the off-screen platform (shell/platform.h). A program
// built with the viewer finds it in this library once quorvane-record has
// preloaded it (shell/desktop_platform.cpp), and then its window, callbacks,
// timers, loop and clock go straight to the platform, with no GLUT call
// between. The window is the desktop's: placed at (100, 100), double-buffered.
#include "offscreen/glut/state.h"
#include "shell/platform.h"

namespace {

using namespace quorvane::offscreen;
using quorvane::detail::Platform;
using quorvane::detail::WindowRequest;

void openWindow(int* argc, char** argv, const WindowRequest& window) {
    initialise(argc, argv);
    glut.displayMode = window.depth ? GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH : GLUT_DOUBLE | GLUT_RGB;
    setInitialPosition(100, 100);
    setInitialSize(window.width, window.height);
    createWindow(window.title);
}

int now() { return static_cast<int>(glut.now); }

// What the program has been told by the configure events; the surface's size
// until the first comes.
void windowSize(int* width, int* height) {
    const Window& w = glut.window;
    *width = w.width > 0 ? w.width : w.surfaceWidth;
    *height = w.height > 0 ? w.height : w.surfaceHeight;
}

}  // namespace

// Without saveFrame: the viewer saves its screenshots itself, as on the desktop.
extern "C" const Platform QUORVANE_OFFSCREEN_PLATFORM = {
    "off-screen", openWindow, listen, setTimer, postRedisplay, runLoop, now, present, nullptr, windowSize};
