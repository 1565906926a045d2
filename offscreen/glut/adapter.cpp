// The GLUT calls of a program that is not built with the viewer (a course's
// old assignment, linked with freeglut and run unchanged), each made on the
// off-screen platform as freeglut answers it on X, for one window. The GLUT
// entry points the platform does not provide are in the generated
// unavailable.c, each reporting its name.
#include <EGL/egl.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "offscreen/glut/state.h"

using namespace quorvane::offscreen;

namespace {

// The screen the window lies on: the size of the project's private X servers.
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
// Follows from the pixel size at 25.4 mm to the inch: 1024 / 96 * 25.4 is 270.9, rounded to 271,
// and 768 / 96 * 25.4 is 203.2, rounded to 203. Change these together with ScreenWidth and
// ScreenHeight.
constexpr int ScreenWidthMm = 271, ScreenHeightMm = 203;  // 96 dots per inch
// freeglut 3.4.0 as glutGet(GLUT_VERSION) reports it.
constexpr int GlutVersion = 30400;

// Sits in the windowStatus slot for a program that registered a visibility callback, and folds the
// finer states into two: hidden and fully covered become not visible, while a partly covered
// window still counts as visible.
void windowStatusForVisibility(int status) {
    if (glut.window.visibility)
        glut.window.visibility(status == GLUT_HIDDEN || status == GLUT_FULLY_COVERED ? GLUT_NOT_VISIBLE : GLUT_VISIBLE);
}

}  // namespace

// --- the start and the window --------------------------------------------------

void glutInit(int* argc, char** argv) { initialise(argc, argv); }
void glutInitDisplayMode(unsigned int mode) { glut.displayMode = mode; }
// The string is accepted and not parsed, so the display mode stays whatever glutInitDisplayMode or
// glutSetOption last stored.
void glutInitDisplayString(const char*) {}
void glutInitWindowPosition(int x, int y) { setInitialPosition(x, y); }
void glutInitWindowSize(int width, int height) { setInitialSize(width, height); }
void glutInitContextVersion(int major, int minor) {
    glut.contextMajor = major;
    glut.contextMinor = minor;
}
void glutInitContextFlags(int flags) { glut.contextFlags = flags; }
void glutInitContextProfile(int profile) { glut.contextProfile = profile; }
// Stores values straight into the shared state, without going through setInitialPosition or
// setInitialSize. An option not listed here is ignored without a warning.
void glutSetOption(GLenum what, int value) {
    if (what == GLUT_ACTION_ON_WINDOW_CLOSE) glut.actionOnClose = value;
    else if (what == GLUT_INIT_WINDOW_X) glut.initX = value;
    else if (what == GLUT_INIT_WINDOW_Y) glut.initY = value;
    else if (what == GLUT_INIT_WINDOW_WIDTH) glut.initWidth = value;
    else if (what == GLUT_INIT_WINDOW_HEIGHT) glut.initHeight = value;
    else if (what == GLUT_INIT_DISPLAY_MODE) glut.displayMode = static_cast<unsigned>(value);
    else if (what == GLUT_SKIP_STALE_MOTION_EVENTS) glut.skipStaleMotion = value != 0;
}
void glutExit() { endProgram(0); }

int glutCreateWindow(const char* title) {
    createWindow(title);
    return glut.window.id;
}
// There is no return statement, so this relies on problem() not coming back: it reports the line
// and ends the program.
int glutCreateSubWindow(int, int, int, int, int) {
    requireInit("glutCreateSubWindow");
    problem("the program opens a subwindow; a recording has one window");
}
void glutDestroyWindow(int id) {
    requireInit("glutDestroyWindow");
    // An id of 0 means no window. Without the second test, glutDestroyWindow(0) would match the
    // empty state and clear it again.
    if (id != glut.window.id || id == 0) return;
    // A fresh Window drops the id, callbacks, user data and pending work in one step. The event
    // queue lives outside it and must be emptied too, or events for the old window would stay
    // queued. Idle callback and key repeat mode are also outside, and survive.
    glut.window = Window{};
    glut.windowEvents.clear();
}
int glutGetWindow() { return glut.initialised ? glut.window.id : 0; }
void glutSetWindow(int id) {
    requireInit("glutSetWindow");
    // With one window there is nothing to switch to, so a valid id needs no action and any other
    // only draws a warning.
    if (id != glut.window.id || id == 0) warning("glutSetWindow: there is no window " + std::to_string(id));
}
void glutSetWindowTitle(const char* title) { currentWindow("glutSetWindowTitle").title = title ? title : ""; }
void glutSetIconTitle(const char*) { currentWindow("glutSetIconTitle"); }
void glutReshapeWindow(int width, int height) {
    Window& w = currentWindow("glutReshapeWindow");
    // The new size is only noted here as pending work; the surface keeps its size when this
    // returns. Each side is raised to at least 1, so a request for 0 x -5 is kept as 1 x 1.
    w.work |= SizeWork;
    w.desiredWidth = std::max(width, 1);
    w.desiredHeight = std::max(height, 1);
}
void glutPositionWindow(int x, int y) {
    Window& w = currentWindow("glutPositionWindow");
    w.work |= PositionWork;
    w.desiredX = x;
    w.desiredY = y;
}
// Full screen is an ordinary resize to the screen's 1024 x 768. No full-screen state is kept,
// which is why glutGet answers 0 for GLUT_FULL_SCREEN.
void glutFullScreen() { glutReshapeWindow(ScreenWidth, ScreenHeight); }
void glutLeaveFullScreen() { currentWindow("glutLeaveFullScreen"); }
void glutFullScreenToggle() { currentWindow("glutFullScreenToggle"); }
void glutShowWindow() {
    Window& w = currentWindow("glutShowWindow");
    // Showing also asks for a redraw, so that the window has something drawn once visible.
    w.work |= VisibilityWork | DisplayWork;
    w.desiredVisible = true;
}
void glutHideWindow() {
    Window& w = currentWindow("glutHideWindow");
    // Hiding cancels a redraw still pending. If show and hide are both called before the work is
    // done, the later one wins, since desiredVisible holds a single value.
    w.work = (w.work | VisibilityWork) & ~DisplayWork;
    w.desiredVisible = false;
}
void glutIconifyWindow() { glutHideWindow(); }
void glutPushWindow() { currentWindow("glutPushWindow"); }
void glutPopWindow() { currentWindow("glutPopWindow"); }
void glutPostRedisplay() { postRedisplay(); }
void glutPostWindowRedisplay(int id) {
    requireInit("glutPostWindowRedisplay");
    // A stale id, or 0, is ignored quietly, where glutSetWindow would warn.
    if (id == glut.window.id && id != 0) glut.window.work |= DisplayWork;
}
void glutSwapBuffers() { present(); }
void glutSetCursor(int) { currentWindow("glutSetCursor"); }
void glutWarpPointer(int x, int y) {
    currentWindow("glutWarpPointer");
    // X reports a warp in the next pass, as it reports any move of the pointer.
    postWindowEvent({WindowEvent::Warp, x, y});
}
void* glutGetWindowData() { return currentWindow("glutGetWindowData").data; }
void glutSetWindowData(void* data) { currentWindow("glutSetWindowData").data = data; }
void glutReportErrors() {
    // glGetError hands back and clears one error flag per call, so it is repeated until none is
    // left; a single call could leave older errors to be blamed on later code.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        warning("GL error: " + std::to_string(error));
}

// --- callbacks, timers and the loop ------------------------------------------------

#define QUORVANE_WINDOW_CALLBACK(function, slot, parameters) \
    void function(void(*callback) parameters) { currentWindow(#function).callbacks.slot = callback; }

// This line becomes a glutReshapeFunc that stores its argument in callbacks.reshape of the current
// window, passing its own name to currentWindow. Null empties the slot. glutCloseFunc and
// glutWMCloseFunc share one slot, so whichever is called last holds it.
QUORVANE_WINDOW_CALLBACK(glutReshapeFunc, reshape, (int, int))
QUORVANE_WINDOW_CALLBACK(glutPositionFunc, position, (int, int))
QUORVANE_WINDOW_CALLBACK(glutKeyboardFunc, keyboard, (unsigned char, int, int))
QUORVANE_WINDOW_CALLBACK(glutKeyboardUpFunc, keyboardUp, (unsigned char, int, int))
QUORVANE_WINDOW_CALLBACK(glutSpecialFunc, special, (int, int, int))
QUORVANE_WINDOW_CALLBACK(glutSpecialUpFunc, specialUp, (int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMouseFunc, mouse, (int, int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMouseWheelFunc, wheel, (int, int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMotionFunc, motion, (int, int))
QUORVANE_WINDOW_CALLBACK(glutPassiveMotionFunc, passiveMotion, (int, int))
QUORVANE_WINDOW_CALLBACK(glutEntryFunc, entry, (int))
QUORVANE_WINDOW_CALLBACK(glutWindowStatusFunc, windowStatus, (int))
QUORVANE_WINDOW_CALLBACK(glutCloseFunc, close, ())
QUORVANE_WINDOW_CALLBACK(glutWMCloseFunc, close, ())

#undef QUORVANE_WINDOW_CALLBACK

void glutDisplayFunc(void (*callback)()) {
    Window& w = currentWindow("glutDisplayFunc");
    // Checked before the store, so a null never reaches callbacks.display through this call.
    if (callback == nullptr) problem("the program gives glutDisplayFunc no callback (null), which GLUT does not allow");
    w.callbacks.display = callback;
}

void glutVisibilityFunc(void (*callback)(int)) {
    Window& w = currentWindow("glutVisibilityFunc");
    // The program's own function is kept apart, and the slot gets the translating wrapper. As
    // glutWindowStatusFunc writes the same slot, the later of the two registrations takes effect.
    w.visibility = callback;
    w.callbacks.windowStatus = callback ? windowStatusForVisibility : nullptr;
}

void glutIdleFunc(void (*callback)()) {
    requireInit("glutIdleFunc");
    // Held for the whole program and not per window, so it may be set before a window exists.
    glut.idle = callback;
}

void glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
    requireInit("glutTimerFunc");
    setTimer(milliseconds, callback, value);
}

void glutMainLoopEvent() {
    requireInit("glutMainLoopEvent");
    runOnePass();
}

void glutMainLoop() {
    requireInit("glutMainLoop");
    runLoop();
}

void glutLeaveMainLoop() {
    requireInit("glutLeaveMainLoop");
    // Only the flag is cleared; control returns to the caller, and the rest of the callback that
    // called this still runs.
    glut.running = false;
}

// --- keys ---------------------------------------------------------------------------

void glutIgnoreKeyRepeat(int ignore) { currentWindow("glutIgnoreKeyRepeat").ignoreKeyRepeat = ignore != 0; }
void glutSetKeyRepeat(int mode) {
    requireInit("glutSetKeyRepeat");
    if (mode != GLUT_KEY_REPEAT_OFF && mode != GLUT_KEY_REPEAT_ON && mode != GLUT_KEY_REPEAT_DEFAULT)
        problem("the program gives glutSetKeyRepeat " + std::to_string(mode) + ", which is no repeat mode");
    glut.keyRepeat = mode;
}

int glutGetModifiers() {
    requireInit("glutGetModifiers");
    // A negative value marks that no input callback is running. Zero cannot serve for that, as it
    // is the valid answer when no modifier key is held.
    if (glut.modifiers < 0) {
        warning("glutGetModifiers() called outside an input callback");
        return 0;
    }
    return glut.modifiers;
}

// --- queries --------------------------------------------------------------------------

namespace {

// Reads one attribute of the EGL config behind the current context. The context yields only the
// config's number, so the handle has to be looked up from it first. Any failure on the way gives
// 0.
int configAttribute(EGLint attribute) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLint id = 0, value = 0;
    if (display == EGL_NO_DISPLAY || !eglQueryContext(display, context, EGL_CONFIG_ID, &id)) return 0;
    // When EGL_CONFIG_ID is given, EGL ignores other criteria, so at most one config matches and
    // room for one is enough.
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found < 1) return 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

}  // namespace

// Answers in two stages: values that need no window come first, then those read from the window.
// An unknown value therefore gives 0 without a window, but a warning and -1 with one.
int glutGet(GLenum what) {
    switch (what) {
    case GLUT_INIT_STATE: return glut.initialised;
    // Reads the platform's own clock and not the system's, so animation driven by elapsed time
    // keeps step with the platform.
    case GLUT_ELAPSED_TIME: return static_cast<int>(glut.now);
    case GLUT_VERSION: return GlutVersion;
    case GLUT_SCREEN_WIDTH: return ScreenWidth;
    case GLUT_SCREEN_HEIGHT: return ScreenHeight;
    case GLUT_SCREEN_WIDTH_MM: return ScreenWidthMm;
    case GLUT_SCREEN_HEIGHT_MM: return ScreenHeightMm;
    case GLUT_INIT_WINDOW_X: return glut.initX;
    case GLUT_INIT_WINDOW_Y: return glut.initY;
    case GLUT_INIT_WINDOW_WIDTH: return glut.initWidth;
    case GLUT_INIT_WINDOW_HEIGHT: return glut.initHeight;
    case GLUT_INIT_DISPLAY_MODE: return static_cast<int>(glut.displayMode);
    case GLUT_INIT_MAJOR_VERSION: return glut.contextMajor;
    case GLUT_INIT_MINOR_VERSION: return glut.contextMinor;
    case GLUT_INIT_FLAGS: return glut.contextFlags;
    case GLUT_INIT_PROFILE: return glut.contextProfile;
    case GLUT_ACTION_ON_WINDOW_CLOSE: return glut.actionOnClose;
    case GLUT_DISPLAY_MODE_POSSIBLE: return 1;
    case GLUT_WINDOW_FORMAT_ID: return configAttribute(EGL_CONFIG_ID);
    case GLUT_RENDERING_CONTEXT: return GLUT_CREATE_NEW_CONTEXT;
    case GLUT_DIRECT_RENDERING: return GLUT_TRY_DIRECT_CONTEXT;
    case GLUT_SKIP_STALE_MOTION_EVENTS: return glut.skipStaleMotion;
    case GLUT_FULL_SCREEN: return 0;
    case GLUT_WINDOW_BORDER_WIDTH:
    case GLUT_WINDOW_HEADER_HEIGHT: return 0;  // no window manager
    default: break;
    }
    if (glut.window.id == 0) {
        // freeglut answers window queries without a window with 0 (and -1 for a few).
        return 0;
    }
    const Window& w = glut.window;
    switch (what) {
    case GLUT_WINDOW_X: return w.placedX;
    case GLUT_WINDOW_Y: return w.placedY;
    // This is the actual surface size, not the desired one: right after glutReshapeWindow it still
    // gives the old width.
    case GLUT_WINDOW_WIDTH: return w.surfaceWidth;
    case GLUT_WINDOW_HEIGHT: return w.surfaceHeight;
    case GLUT_WINDOW_PARENT:
    case GLUT_WINDOW_NUM_CHILDREN:
    case GLUT_WINDOW_COLORMAP_SIZE:
    case GLUT_WINDOW_NUM_SAMPLES:
    case GLUT_WINDOW_STEREO:
    case GLUT_WINDOW_ACCUM_RED_SIZE:
    case GLUT_WINDOW_ACCUM_GREEN_SIZE:
    case GLUT_WINDOW_ACCUM_BLUE_SIZE:
    case GLUT_WINDOW_ACCUM_ALPHA_SIZE: return 0;
    case GLUT_WINDOW_CURSOR: return GLUT_CURSOR_INHERIT;
    // Answered from the display mode the program asked for, while the colour, depth and stencil
    // sizes below come from the EGL config in use.
    case GLUT_WINDOW_DOUBLEBUFFER: return (glut.displayMode & GLUT_DOUBLE) ? 1 : 0;
    case GLUT_WINDOW_RGBA: return 1;
    case GLUT_WINDOW_RED_SIZE: return configAttribute(EGL_RED_SIZE);
    case GLUT_WINDOW_GREEN_SIZE: return configAttribute(EGL_GREEN_SIZE);
    case GLUT_WINDOW_BLUE_SIZE: return configAttribute(EGL_BLUE_SIZE);
    case GLUT_WINDOW_ALPHA_SIZE: return configAttribute(EGL_ALPHA_SIZE);
    case GLUT_WINDOW_DEPTH_SIZE: return configAttribute(EGL_DEPTH_SIZE);
    case GLUT_WINDOW_STENCIL_SIZE: return configAttribute(EGL_STENCIL_SIZE);
    case GLUT_WINDOW_BUFFER_SIZE: return configAttribute(EGL_BUFFER_SIZE);
    default: break;
    }
    warning("glutGet: " + std::to_string(what) + " is no value it answers");
    return -1;
}

int glutDeviceGet(GLenum what) {
    switch (what) {
    case GLUT_HAS_KEYBOARD:
    case GLUT_HAS_MOUSE: return 1;
    case GLUT_NUM_MOUSE_BUTTONS: return 3;
    // This setting belongs to the window and is reset when the window is destroyed; the repeat
    // mode below is global and stays.
    case GLUT_DEVICE_IGNORE_KEY_REPEAT: return glut.window.ignoreKeyRepeat;
    case GLUT_DEVICE_KEY_REPEAT: return glut.keyRepeat;
    default: return 0;
    }
}

int glutLayerGet(GLenum what) {
    switch (what) {
    case GLUT_NORMAL_DAMAGED: return 0;
    case GLUT_LAYER_IN_USE: return GLUT_NORMAL;
    default: return 0;
    }
}

int glutExtensionSupported(const char* extension) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The list is null when no context is current, and in a core profile. An empty name would be
    // found at any position, and one with a space could span two neighbouring entries, so both are
    // refused.
    if (all == nullptr || extension == nullptr || *extension == '\0' || std::strchr(extension, ' ')) return 0;
    const std::size_t n = std::strlen(extension);
    // A hit counts only as a whole word. Looking for GL_EXT_texture in "GL_EXT_texture3D
    // GL_EXT_texture", the first hit is followed by 3 and rejected, and the search resumes one
    // character on and accepts the second. Reading p[n] stays in bounds, as it is at worst the
    // terminator.
    for (const char* p = std::strstr(all, extension); p; p = std::strstr(p + 1, extension))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return 1;
    return 0;
}

GLUTproc glutGetProcAddress(const char* name) {
    // EGL may return a non-null pointer for a function the context does not support, so a caller
    // still has to check the version or extension.
    return reinterpret_cast<GLUTproc>(eglGetProcAddress(name));
}
