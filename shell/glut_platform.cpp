// The platform on a GLUT: freeglut on the desktop and on Windows, Emscripten's
// in the browser. The only file of the libraries that calls GLUT: the window
// opens with the calls, and in the order, the viewer has always made.
#include "shell/glut_platform.h"

#include <quorvane/gl.h>

// freeglut's wheel callback: in its extensions' header on the desktop; the
// browser's GLUT has none, and web/platform.cpp gives it one (the page turns
// the browser's wheel events into its steps).
#if defined(__EMSCRIPTEN__)
extern "C" void glutMouseWheelFunc(void (*callback)(int wheel, int direction, int x, int y));
#define QUORVANE_GLUT_WHEEL 1
#elif defined(FREEGLUT)
#include <GL/freeglut_ext.h>
#define QUORVANE_GLUT_WHEEL 1
#endif

namespace quorvane::detail::glut {

static_assert(ButtonLeft == GLUT_LEFT_BUTTON && ButtonMiddle == GLUT_MIDDLE_BUTTON &&
              ButtonRight == GLUT_RIGHT_BUTTON && ButtonDown == GLUT_DOWN && ButtonUp == GLUT_UP &&
              PointerLeft == GLUT_LEFT && PointerEntered == GLUT_ENTERED,
              "the callbacks speak GLUT's codes");

void openWindow(int* argc, char** argv, const WindowRequest& window) {
    glutInit(argc, argv);
    glutInitDisplayMode(window.depth ? GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH : GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(window.width, window.height);
    glutCreateWindow(window.title);
}

// The callbacks only GLUT programs register are not the viewer's: they stay
// with the recorder's platform. A GLUT without a wheel callback (Apple's)
// reports the wheel, if at all, as buttons 3 and 4 to the mouse callback,
// which the viewer takes as wheel steps too.
void listen(const Callbacks& c) {
    if (c.display) glutDisplayFunc(c.display);
    if (c.mouse) glutMouseFunc(c.mouse);
    if (c.motion) glutMotionFunc(c.motion);
    if (c.keyboard) glutKeyboardFunc(c.keyboard);
    if (c.reshape) glutReshapeFunc(c.reshape);
    if (c.keyboardUp) glutKeyboardUpFunc(c.keyboardUp);
    if (c.special) glutSpecialFunc(c.special);
    if (c.specialUp) glutSpecialUpFunc(c.specialUp);
    if (c.passiveMotion) glutPassiveMotionFunc(c.passiveMotion);
    if (c.entry) glutEntryFunc(c.entry);
#if defined(QUORVANE_GLUT_WHEEL)
    if (c.wheel) glutMouseWheelFunc(c.wheel);
#endif
}

void setTimer(unsigned milliseconds, void (*callback)(int), int value) { glutTimerFunc(milliseconds, callback, value); }
void redisplay() { glutPostRedisplay(); }
void run() { glutMainLoop(); }
int now() { return glutGet(GLUT_ELAPSED_TIME); }
void present() { glutSwapBuffers(); }
void windowSize(int* width, int* height) {
    *width = glutGet(GLUT_WINDOW_WIDTH);
    *height = glutGet(GLUT_WINDOW_HEIGHT);
}

}  // namespace quorvane::detail::glut
