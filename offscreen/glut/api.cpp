// The GLUT calls a viewer program makes, for one window, as freeglut answers
// them on X: initialisation, the window, callback registration, timers, and
// the queries.
#include <EGL/egl.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "offscreen/glut/state.h"

using namespace quorvane::offscreen;

namespace {

// The screen the window lies on: the size of the project's private X servers.
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
// 1024 / 96 * 25.4 is 270.9 and 768 / 96 * 25.4 is 203.2, each rounded to a whole millimetre.
constexpr int ScreenWidthMm = 271, ScreenHeightMm = 203;  // 96 dots per inch
// freeglut 3.4.0 as glutGet(GLUT_VERSION) reports it.
constexpr int GlutVersion = 30400;

void requireInit(const char* function) {
    if (!glut.initialised)
        fatal(std::string("ERROR:  Function <") + function + "> called without first calling 'glutInit'.");
}

// The common entry check of calls that need a window. An id of 0 means there is none. The result
// refers to glut.window itself, so callers change the window's state in place.
Window& currentWindow(const char* function) {
    requireInit(function);
    if (glut.window.id == 0)
        fatal(std::string("ERROR:  Function <") + function + "> called with no current window defined.");
    return glut.window;
}

// Stands in the windowStatus slot when a program uses glutVisibilityFunc, and folds the finer
// statuses into two: hidden and fully covered become GLUT_NOT_VISIBLE, others such as
// GLUT_FULLY_RETAINED become GLUT_VISIBLE.
void windowStatusForVisibility(int status) {
    if (glut.window.callbacks.visibility)
        glut.window.callbacks.visibility(status == GLUT_HIDDEN || status == GLUT_FULLY_COVERED ? GLUT_NOT_VISIBLE
                                                                                               : GLUT_VISIBLE);
}

}  // namespace

// --- initialisation -------------------------------------------------------------

void glutInit(int* argc, char** argv) {
    if (glut.initialised) fatal("illegal glutInit() reinitialization attempt");
    glut.initialised = true;
    glut.programName = (argc && *argc > 0 && argv && argv[0]) ? argv[0] : "";
    readRecording();
    // The clock is a counter that starts at 0 here; glutTimerFunc computes due times from it and
    // GLUT_ELAPSED_TIME reports it.
    glut.now = 0;
    // freeglut takes the X options out of argv; there is no X here, so they
    // are taken out and only -geometry and -iconic mean anything.
    if (argc == nullptr || argv == nullptr) return;
    // Compacts argv in place, keeping argv[0]. kept never passes i, so a write only lands on a
    // slot already examined. For example, {viewer, -geometry, 400x300, a} becomes {viewer, a} with
    // a count of 2.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = argv[i];
        // When one of these is the last word and has no value, it falls through to the final
        // branch and stays in argv.
        if ((arg == "-display" || arg == "-geometry") && i + 1 < *argc) {
            if (arg == "-geometry") {
                int w = 0, h = 0, x = 0, y = 0;
                // n counts the numbers read: 400x300 gives 2 and sets the size only, 400x300+10+20
                // gives 4 and sets the position too. 400x300-10-20 stops at the first minus sign,
                // so it also sets just the size.
                const int n = std::sscanf(argv[i + 1], "%dx%d+%d+%d", &w, &h, &x, &y);
                if (n >= 2) glutInitWindowSize(w, h);
                if (n == 4) glutInitWindowPosition(x, y);
            }
            // Steps over the option's value; the loop's own increment then moves to the next word.
            ++i;
        } else if (arg == "-direct" || arg == "-indirect" || arg == "-iconic" || arg == "-gldebug" || arg == "-sync") {
        } else {
            argv[kept++] = argv[i];
        }
    }
    // Clears the slots behind the kept words, so no removed option can still be reached through
    // argv.
    for (int i = kept; i < *argc; ++i) argv[i] = nullptr;
    *argc = kept;
}

// Only stored here. The GLUT_DOUBLE bit later decides whether glutSwapBuffers counts as showing a
// frame.
void glutInitDisplayMode(unsigned int mode) { glut.displayMode = mode; }
// The string has no effect; the display mode stays as it was.
void glutInitDisplayString(const char*) {}
void glutInitWindowPosition(int x, int y) {
    glut.initX = x;
    glut.initY = y;
    // A negative coordinate leaves the position unset, and glutCreateWindow then places the window
    // at 0, 0.
    glut.initPositionSet = x >= 0 && y >= 0;
}
void glutInitWindowSize(int width, int height) {
    glut.initWidth = width;
    glut.initHeight = height;
    // Both sides must be positive for the size to count; otherwise glutCreateWindow falls back to
    // 300 for each side the recorder does not set.
    glut.initSizeSet = width > 0 && height > 0;
}
void glutInitContextVersion(int major, int minor) {
    glut.contextMajor = major;
    glut.contextMinor = minor;
}
void glutInitContextFlags(int flags) { glut.contextFlags = flags; }
void glutInitContextProfile(int profile) { glut.contextProfile = profile; }
// Options not listed here are ignored without a warning.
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

// --- the window -----------------------------------------------------------------

int glutCreateWindow(const char* title) {
    requireInit("glutCreateWindow");
    // glutDestroyWindow sets the id back to 0, so a program may open another window after
    // destroying its first.
    if (glut.window.id != 0) problem("the program opens a second window; a recording has one window");
    Window& w = glut.window;
    // Starts from a blank window, so no callback, pending work or user data carries over from an
    // earlier one.
    w = Window{};
    w.id = 1;
    w.title = title ? title : "";
    // The recorder's size wins over the program's, as a window manager's would.
    w.surfaceWidth = recording.width > 0 ? recording.width : (glut.initSizeSet ? glut.initWidth : 300);
    // Each side is chosen separately: the recorder's value if positive, then the program's, then
    // 300.
    w.surfaceHeight = recording.height > 0 ? recording.height : (glut.initSizeSet ? glut.initHeight : 300);
    w.placedX = glut.initPositionSet ? glut.initX : 0;
    w.placedY = glut.initPositionSet ? glut.initY : 0;
    createContext(w.surfaceWidth, w.surfaceHeight);
    // The window is mapped at once; what X then reports comes in the first pass.
    w.visible = true;
    w.work = InitWork;
    // These events are queued, not delivered. Callbacks can only be registered once the window
    // exists, so at this point the program has none to receive them.
    postWindowEvent({WindowEvent::Configure, w.placedX, w.placedY, w.surfaceWidth, w.surfaceHeight});
    postWindowEvent({WindowEvent::Visibility, 0, 0, 0, 0, GLUT_FULLY_RETAINED});
    postWindowEvent({WindowEvent::Expose});
    sendWindow(w.surfaceWidth, w.surfaceHeight);
    return w.id;
}

// There is no return statement, so this relies on problem() not coming back.
int glutCreateSubWindow(int, int, int, int, int) {
    requireInit("glutCreateSubWindow");
    problem("the program opens a subwindow; a recording has one window");
}

void glutDestroyWindow(int id) {
    requireInit("glutDestroyWindow");
    // The test for 0 matters: without a window glut.window.id is 0 too, and an id of 0 would match
    // it.
    if (id != glut.window.id || id == 0) return;
    glut.window = Window{};
    // Events still queued belong to the destroyed window and must not reach one created later.
    // Timers and the idle callback are not part of the window, so they stay.
    glut.windowEvents.clear();
}
// Can be called at any time: before glutInit it answers 0 instead of stopping the program.
int glutGetWindow() { return glut.initialised ? glut.window.id : 0; }
// The single window is always the current one, so a matching id needs no action.
void glutSetWindow(int id) {
    requireInit("glutSetWindow");
    if (id != glut.window.id || id == 0) warning("glutSetWindow(): window ID " + std::to_string(id) + " not found!");
}
void glutSetWindowTitle(const char* title) { currentWindow("glutSetWindowTitle").title = title ? title : ""; }
// currentWindow is called for its checks alone, here and in the other calls below that do nothing
// else.
void glutSetIconTitle(const char*) { currentWindow("glutSetIconTitle"); }
// Records a request. Until the pending work is carried out, surfaceWidth and surfaceHeight keep
// their old values, and glutGet reports those. A second call before then replaces the first. Sides
// below 1 are raised to 1, so 0 x 200 asks for 1 x 200.
void glutReshapeWindow(int width, int height) {
    Window& w = currentWindow("glutReshapeWindow");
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
// Full screen is just a reshape to 1024 x 768: the position is not touched, GLUT_FULL_SCREEN still
// answers 0, and glutLeaveFullScreen does not bring the old size back.
void glutFullScreen() { glutReshapeWindow(ScreenWidth, ScreenHeight); }
void glutLeaveFullScreen() { currentWindow("glutLeaveFullScreen"); }
void glutFullScreenToggle() { currentWindow("glutFullScreenToggle"); }
void glutShowWindow() {
    Window& w = currentWindow("glutShowWindow");
    // Showing the window also asks for a redraw.
    w.work |= VisibilityWork | DisplayWork;
    w.desiredVisible = true;
}
void glutHideWindow() {
    Window& w = currentWindow("glutHideWindow");
    // Hiding cancels a redraw already asked for, while pending size and position changes stay set.
    w.work = (w.work | VisibilityWork) & ~DisplayWork;
    w.desiredVisible = false;
}
void glutIconifyWindow() { glutHideWindow(); }
void glutPushWindow() { currentWindow("glutPushWindow"); }
void glutPopWindow() { currentWindow("glutPopWindow"); }
// Sets a bit and draws nothing itself, so several calls before the work is handled amount to one
// redraw.
void glutPostRedisplay() { currentWindow("glutPostRedisplay").work |= DisplayWork; }
void glutPostWindowRedisplay(int id) {
    requireInit("glutPostWindowRedisplay");
    if (id == glut.window.id && id != 0) glut.window.work |= DisplayWork;
}
void glutSwapBuffers() {
    currentWindow("glutSwapBuffers");
    glFlush();
    // In a single-buffered window a swap only flushes and does not count as a frame.
    if (glut.displayMode & GLUT_DOUBLE) frameShown();
}
void glutSetCursor(int) { currentWindow("glutSetCursor"); }
void glutWarpPointer(int x, int y) {
    currentWindow("glutWarpPointer");
    // X reports a warp in the next pass, as it reports any move of the pointer.
    postWindowEvent({WindowEvent::Warp, x, y});
}
void* glutGetWindowData() { return currentWindow("glutGetWindowData").data; }
void glutSetWindowData(void* data) { currentWindow("glutSetWindowData").data = data; }
void glutReportErrors() {
    // Each glGetError call returns one recorded error and clears it, so the loop runs until none
    // is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        warning("GL error: " + std::to_string(error));
}

// --- callbacks --------------------------------------------------------------------

#define QUORVANE_WINDOW_CALLBACK(function, slot, parameters) \
    void function(void(*callback) parameters) { currentWindow(#function).callbacks.slot = callback; }

// Each line defines one GLUT call that stores its callback in the named slot, with the call's own
// name used in error messages. glutCloseFunc and glutWMCloseFunc share a slot, so the later
// registration wins.
QUORVANE_WINDOW_CALLBACK(glutReshapeFunc, reshape, (int, int))
QUORVANE_WINDOW_CALLBACK(glutPositionFunc, position, (int, int))
QUORVANE_WINDOW_CALLBACK(glutKeyboardFunc, keyboard, (unsigned char, int, int))
QUORVANE_WINDOW_CALLBACK(glutKeyboardUpFunc, keyboardUp, (unsigned char, int, int))
QUORVANE_WINDOW_CALLBACK(glutSpecialFunc, special, (int, int, int))
QUORVANE_WINDOW_CALLBACK(glutSpecialUpFunc, specialUp, (int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMouseFunc, mouse, (int, int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMouseWheelFunc, mouseWheel, (int, int, int, int))
QUORVANE_WINDOW_CALLBACK(glutMotionFunc, motion, (int, int))
QUORVANE_WINDOW_CALLBACK(glutPassiveMotionFunc, passive, (int, int))
QUORVANE_WINDOW_CALLBACK(glutEntryFunc, entry, (int))
QUORVANE_WINDOW_CALLBACK(glutWindowStatusFunc, windowStatus, (int))
QUORVANE_WINDOW_CALLBACK(glutCloseFunc, close, ())
QUORVANE_WINDOW_CALLBACK(glutWMCloseFunc, close, ())

#undef QUORVANE_WINDOW_CALLBACK

void glutDisplayFunc(void (*callback)()) {
    Window& w = currentWindow("glutDisplayFunc");
    // Unlike the callbacks above, this one may not be null.
    if (callback == nullptr) fatal("ERROR:  Internal error <Fatal error in program.  NULL display callback not permitted in GLUT 3.0+ or freeglut 2.0.1+> in function glutDisplayFunc");
    w.callbacks.display = callback;
}

void glutVisibilityFunc(void (*callback)(int)) {
    Window& w = currentWindow("glutVisibilityFunc");
    w.callbacks.visibility = callback;
    // The two slots change together. Registering here replaces a callback set by
    // glutWindowStatusFunc, and passing null removes it as well.
    w.callbacks.windowStatus = callback ? windowStatusForVisibility : nullptr;
}

// The idle callback belongs to the program and not to the window, so it can be set before a window
// exists.
void glutIdleFunc(void (*callback)()) {
    requireInit("glutIdleFunc");
    glut.idle = callback;
}

void glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
    requireInit("glutTimerFunc");
    // With the clock at 100, a 50 ms timer is due at 150. The running number tells apart timers
    // that are due at the same moment.
    const Timer timer{glut.now + static_cast<std::int64_t>(milliseconds), glut.timersSet++, callback, value};
    // Keeps glut.timers sorted by due time, then by order of setting, which the binary search
    // depends on. With timers due at 120 and 150, a new one due at 150 goes last.
    const auto at = std::upper_bound(glut.timers.begin(), glut.timers.end(), timer, [](const Timer& a, const Timer& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    glut.timers.insert(at, timer);
}

// --- keys ---------------------------------------------------------------------------

void glutIgnoreKeyRepeat(int ignore) { currentWindow("glutIgnoreKeyRepeat").ignoreKeyRepeat = ignore != 0; }
// This setting holds for the whole program, while glutIgnoreKeyRepeat applies to the window;
// glutDeviceGet reports each separately.
void glutSetKeyRepeat(int mode) {
    requireInit("glutSetKeyRepeat");
    if (mode == GLUT_KEY_REPEAT_OFF || mode == GLUT_KEY_REPEAT_ON || mode == GLUT_KEY_REPEAT_DEFAULT)
        glut.keyRepeat = mode;
    else
        fatal("ERROR:  glutSetKeyRepeat: invalid repeat mode: " + std::to_string(mode));
}

int glutGetModifiers() {
    requireInit("glutGetModifiers");
    // A negative value marks that no input callback is running; the caller then gets 0, meaning no
    // modifier keys.
    if (glut.modifiers < 0) {
        warning("glutGetModifiers() called outside an input callback");
        return 0;
    }
    return glut.modifiers;
}

// --- queries --------------------------------------------------------------------------

namespace {

// Reads an attribute of the configuration behind the current context. The context only gives the
// configuration's id, while eglGetConfigAttrib needs its handle, so eglChooseConfig turns one into
// the other. With no display, no context or no match the answer is 0.
int configAttribute(EGLint attribute) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLint id = 0, value = 0;
    if (display == EGL_NO_DISPLAY || !eglQueryContext(display, context, EGL_CONFIG_ID, &id)) return 0;
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found < 1) return 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

}  // namespace

// Answers in two stages: the first switch holds what can be told without a window, the second what
// needs one.
int glutGet(GLenum what) {
    switch (what) {
    case GLUT_INIT_STATE: return glut.initialised;
    // Reports the program's own clock, not real time, so it agrees with the due times of timers.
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
    // This comes before the unknown-value warning, so without a window an unknown enum quietly
    // gives 0; with one it gives a warning and -1.
    if (glut.window.id == 0) {
        // freeglut answers window queries without a window with 0 (and -1 for a few).
        return 0;
    }
    const Window& w = glut.window;
    switch (what) {
    // The position in effect, not one that glutPositionWindow has asked for and that is still
    // pending.
    case GLUT_WINDOW_X: return w.placedX;
    case GLUT_WINDOW_Y: return w.placedY;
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
    // Tests the same bit of the requested mode as glutSwapBuffers, so the two agree.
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
    warning("glutGet(): missing enum handle " + std::to_string(what));
    return -1;
}

int glutDeviceGet(GLenum what) {
    switch (what) {
    case GLUT_HAS_KEYBOARD:
    case GLUT_HAS_MOUSE: return 1;
    case GLUT_NUM_MOUSE_BUTTONS: return 3;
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
    // The list separates names with spaces, so a name containing a space could match across two
    // neighbouring entries. An empty name is refused because strstr finds it everywhere.
    if (all == nullptr || extension == nullptr || *extension == '\0' || std::strchr(extension, ' ')) return 0;
    const std::size_t n = std::strlen(extension);
    // A hit counts only as a whole word: GL_EXT_texture is also found inside GL_EXT_texture3D,
    // where the next character is 3, so the search goes on one character later. p[-1] is read only
    // when p is past the start.
    for (const char* p = std::strstr(all, extension); p; p = std::strstr(p + 1, extension))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return 1;
    return 0;
}

// EGL may return an address even for a function the context does not support, so a non-null result
// does not prove support.
GLUTproc glutGetProcAddress(const char* name) {
    return reinterpret_cast<GLUTproc>(eglGetProcAddress(name));
}
