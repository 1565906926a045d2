// The browser's GLUT, made to behave as the desktop's does for the viewer:
// the window title becomes the page's title and heading.
#include <GL/glut.h>

extern "C" {
int __real_glutCreateWindow(const char* title);
// page.js
void quorvaneShowTitle(const char* title);
}

extern "C" int __wrap_glutCreateWindow(const char* title) {
    const int window = __real_glutCreateWindow(title);
    quorvaneShowTitle(title);
    return window;
}
