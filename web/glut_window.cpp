// The browser's GLUT, made to behave as the desktop's does for the viewer:
//   - the window title becomes the page's title and heading;
//   - the motion callback gets the pointer's current position (the browser's
//     GLUT passes the one before the move, so a press, one move and a release
//     left the camera where it was).
#include <GL/glut.h>

extern "C" {
int __real_glutCreateWindow(const char* title);
void __real_glutMotionFunc(void (*func)(int x, int y));
// page.js
void quorvaneShowTitle(const char* title);
int quorvanePointerX();
int quorvanePointerY();
}

namespace {

void (*programMotion)(int x, int y) = nullptr;

// Called by GLUT after it has stored the event's position, which is where the
// pointer is now; the arguments are where it was before.
void motionAtCurrentPosition(int, int) {
    if (programMotion != nullptr) programMotion(quorvanePointerX(), quorvanePointerY());
}

}  // namespace

extern "C" {

int __wrap_glutCreateWindow(const char* title) {
    const int window = __real_glutCreateWindow(title);
    quorvaneShowTitle(title);
    return window;
}

void __wrap_glutMotionFunc(void (*func)(int x, int y)) {
    programMotion = func;
    __real_glutMotionFunc(func != nullptr ? motionAtCurrentPosition : nullptr);
}

}  // extern "C"
