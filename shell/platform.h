// Internal to the libraries: what the viewer asks of the system it runs on,
// as one small table. A platform is one file that fills it:
//   shell/desktop_platform.cpp       freeglut on Linux and on Windows, through
//                                    shell/glut_platform.cpp; under
//                                    quorvane-record, the off-screen table its
//                                    preloaded library offers
//   web/platform.cpp                 Emscripten's GLUT through the same calls,
//                                    with the page's mends
//   offscreen/glut/viewer_table.cpp  Mesa through EGL on the recorder's
//                                    virtual clock
// The frame loop (frame.cpp) and the rest of the shell are the same on all.
#pragma once

#include <string>
#include <vector>

#include "shell/callbacks.h"

namespace quorvane::detail {

struct WindowRequest {
    int width, height;  // pixels
    const char* title;
    bool depth;  // with a depth buffer
    bool orbit;  // left drags turn the camera (a page says so under the canvas)
};

struct Platform {
    const char* name;  // "GLUT", "browser", "off-screen"
    // Opens the one double-buffered RGB window; argc and argv go to the window
    // system, which takes its own options out of them.
    void (*openWindow)(int* argc, char** argv, const WindowRequest& window);
    // From now on the window's events go to each callback the table has (the
    // others stay as they were), taken in the table's order.
    void (*listen)(const Callbacks& callbacks);
    // Calls callback(value) once, milliseconds from now.
    void (*setTimer)(unsigned milliseconds, void (*callback)(int value), int value);
    // Asks for the display callback once the events waiting are handled.
    void (*redisplay)();
    // Runs the events and the timers; returns only if the window system does.
    void (*run)();
    // Milliseconds on the platform's clock.
    int (*now)();
    // Shows the frame just drawn.
    void (*present)();
    // Saves the frame just drawn, before it is shown, as a PNG for each path;
    // says on stderr which it could not write.
    void (*saveFrame)(const std::vector<std::string>& paths);
    // The window's size in pixels now (once it is open).
    void (*windowSize)(int* width, int* height);
};

// The platform of this program, chosen at the first call (defined by the
// platform file the build links: desktop_platform.cpp or web/platform.cpp).
const Platform& platform();

// The symbol under which the recorder's preloaded library offers its table to
// a viewer (const Platform, without saveFrame: the viewer writes its own
// screenshots). Its number changes with the table, so a viewer built with
// another table finds none and runs on the library's GLUT calls instead.
#define QUORVANE_OFFSCREEN_PLATFORM quorvane_offscreen_platform_2

}  // namespace quorvane::detail
