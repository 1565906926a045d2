// The GLUT functions the shell calls. glutMainLoop returns at once, so a
// program's start-up can be checked; callbacks are kept for tests to fire.
#include <GL/glut.h>
#include <GL/freeglut_ext.h>

#include "standin/calls.h"

void glutInit(int* argc, char** argv) {
    std::string joined;
    // Joins with single spaces, so an argc of 3 with scene, -x and 5 gives "scene -x 5". Both argc
    // and argv are left as they came: no option is taken out of them.
    for (int i = 0; i < *argc; ++i) joined += (i ? " " : "") + std::string(argv[i]);
    noteCall("glutInit", {double(*argc)}, joined);
}
void glutInitDisplayMode(unsigned int mode) { noteCall("glutInitDisplayMode", {double(mode)}); }
void glutInitWindowPosition(int x, int y) { noteCall("glutInitWindowPosition", {double(x), double(y)}); }
void glutInitWindowSize(int w, int h) {
    // Kept so that glutGet answers the new size. The reshape callback is not fired here; a test
    // has to call it.
    glState.windowWidth = w;
    glState.windowHeight = h;
    noteCall("glutInitWindowSize", {double(w), double(h)});
}
int glutCreateWindow(const char* title) {
    noteCall("glutCreateWindow", {}, title);
    // The same id for every window. The title becomes a std::string on the way to noteCall, so it
    // must not be null.
    return 1;
}
void glutDisplayFunc(void (*callback)()) {
    // One slot per event: registering again replaces the earlier callback, and null clears it.
    glutCallbacks.display = callback;
    noteCall("glutDisplayFunc");
}
void glutMouseFunc(void (*callback)(int, int, int, int)) {
    glutCallbacks.mouse = callback;
    noteCall("glutMouseFunc");
}
void glutMotionFunc(void (*callback)(int, int)) {
    glutCallbacks.motion = callback;
    noteCall("glutMotionFunc");
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    glutCallbacks.keyboard = callback;
    noteCall("glutKeyboardFunc");
}
void glutReshapeFunc(void (*callback)(int, int)) {
    glutCallbacks.reshape = callback;
    noteCall("glutReshapeFunc");
}
void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) {
    glutCallbacks.keyboardUp = callback;
    noteCall("glutKeyboardUpFunc");
}
void glutSpecialFunc(void (*callback)(int, int, int)) {
    glutCallbacks.special = callback;
    noteCall("glutSpecialFunc");
}
void glutSpecialUpFunc(void (*callback)(int, int, int)) {
    glutCallbacks.specialUp = callback;
    noteCall("glutSpecialUpFunc");
}
void glutPassiveMotionFunc(void (*callback)(int, int)) {
    glutCallbacks.passiveMotion = callback;
    noteCall("glutPassiveMotionFunc");
}
void glutEntryFunc(void (*callback)(int)) {
    glutCallbacks.entry = callback;
    noteCall("glutEntryFunc");
}
void glutMouseWheelFunc(void (*callback)(int, int, int, int)) {
    glutCallbacks.wheel = callback;
    noteCall("glutMouseWheelFunc");
}
void glutPostRedisplay() {
    // Only raises the flag, without calling the display callback. It stays up until a test or
    // resetStandIn lowers it.
    glState.redisplayPosted = true;
    noteCall("glutPostRedisplay");
}
// A query: answered from the model, not recorded.
int glutGet(GLenum what) {
    // This clock does not run by itself: two queries in a row agree unless elapsedMs was changed
    // in between.
    if (what == GLUT_ELAPSED_TIME) return glState.elapsedMs;
    if (what == GLUT_WINDOW_WIDTH) return glState.windowWidth;
    if (what == GLUT_WINDOW_HEIGHT) return glState.windowHeight;
    violation("glutGet of a value the stand-in does not model");
    // Reached only when a handler set through onGlViolation returns, since the default one aborts.
    return 0;
}
void glutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
    // There is a single timer slot, so arming again overwrites the last callback. The delay and
    // value are not stored beside it: they are only in the recorded call, value as args[1], so a
    // test firing the timer passes the value itself.
    glutCallbacks.timer = callback;
    noteCall("glutTimerFunc", {double(ms), double(value)});
}
void glutSwapBuffers() {
    outsidePrimitive("glutSwapBuffers inside a primitive");
    ++glState.swaps;
    noteCall("glutSwapBuffers");
}
void glutMainLoop() { noteCall("glutMainLoop"); }
