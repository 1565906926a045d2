// The browser's GLUT, made to behave as the desktop's does for the viewer:
// the window title becomes the page's title and heading, and the page's line
// on how to orbit shows only where a left drag orbits the camera.
#include <GL/glut.h>

#include "shell/view_state.h"

// The viewer's options, when the program has the viewer; weak, so that a
// program of the toolkit alone (no orbit camera) links without it.
namespace quorvane::detail {
extern ViewState view __attribute__((weak));
}

extern "C" {
int __real_glutCreateWindow(const char* title);
// page.js
void quorvaneShowTitle(const char* title);
void quorvaneShowOrbitHint(int shown);
}

extern "C" int __wrap_glutCreateWindow(const char* title) {
    const int window = __real_glutCreateWindow(title);
    quorvaneShowTitle(title);
    // startViewer sets the options before it opens the window.
    quorvaneShowOrbitHint(&quorvane::detail::view != nullptr && quorvane::detail::view.orbit);
    return window;
}
