// The one window: the start (the recording, the clock, the X options taken
// out of the command line), opening it in Mesa with what X would then report,
// its callbacks and its buffer swap, as freeglut has them on X.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "offscreen/glut/state.h"

namespace quorvane::offscreen {

void requireInit(const char* call) {
    if (!glut.initialised) problem(std::string("the program calls ") + call + " before glutInit");
}

Window& currentWindow(const char* call) {
    requireInit(call);
    if (glut.window.id == 0) problem(std::string("the program calls ") + call + " with no window open");
    return glut.window;
}

void initialise(int* argc, char** argv) {
    if (glut.initialised) problem("the program calls glutInit a second time");
    glut.initialised = true;
    glut.programName = (argc && *argc > 0 && argv && argv[0]) ? argv[0] : "";
    readRecording();
    glut.now = 0;
    // freeglut takes the X options out of argv; there is no X here, so they
    // are taken out and only -geometry means anything.
    if (argc == nullptr || argv == nullptr) return;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-display" || arg == "-geometry") && i + 1 < *argc) {
            if (arg == "-geometry") {
                int w = 0, h = 0, x = 0, y = 0;
                const int n = std::sscanf(argv[i + 1], "%dx%d+%d+%d", &w, &h, &x, &y);
                if (n >= 2) setInitialSize(w, h);
                if (n == 4) setInitialPosition(x, y);
            }
            ++i;
        } else if (arg == "-direct" || arg == "-indirect" || arg == "-iconic" || arg == "-gldebug" || arg == "-sync") {
        } else {
            argv[kept++] = argv[i];
        }
    }
    for (int i = kept; i < *argc; ++i) argv[i] = nullptr;
    *argc = kept;
}

void setInitialPosition(int x, int y) {
    glut.initX = x;
    glut.initY = y;
    glut.initPositionSet = x >= 0 && y >= 0;
}

void setInitialSize(int width, int height) {
    glut.initWidth = width;
    glut.initHeight = height;
    glut.initSizeSet = width > 0 && height > 0;
}

void createWindow(const char* title) {
    requireInit("glutCreateWindow");
    if (glut.window.id != 0) problem("the program opens a second window; a recording has one window");
    Window& w = glut.window;
    w = Window{};
    w.id = 1;
    w.title = title ? title : "";
    // The recorder's size wins over the program's, as a window manager's would.
    w.surfaceWidth = recording.width > 0 ? recording.width : (glut.initSizeSet ? glut.initWidth : 300);
    w.surfaceHeight = recording.height > 0 ? recording.height : (glut.initSizeSet ? glut.initHeight : 300);
    w.placedX = glut.initPositionSet ? glut.initX : 0;
    w.placedY = glut.initPositionSet ? glut.initY : 0;
    createContext(w.surfaceWidth, w.surfaceHeight);
    // The window is mapped at once; what X then reports comes in the first pass.
    w.visible = true;
    w.work = InitWork;
    postWindowEvent({WindowEvent::Configure, w.placedX, w.placedY, w.surfaceWidth, w.surfaceHeight});
    postWindowEvent({WindowEvent::Visibility, 0, 0, 0, 0, GLUT_FULLY_RETAINED});
    postWindowEvent({WindowEvent::Expose});
    sendWindow(w.surfaceWidth, w.surfaceHeight);
}

void listen(const Callbacks& c) {
    Callbacks& to = currentWindow("a callback's registration").callbacks;
    // Every slot, each one only if given.
    const auto take = [](auto& slot, auto callback) {
        if (callback != nullptr) slot = callback;
    };
    take(to.display, c.display);
    take(to.mouse, c.mouse);
    take(to.motion, c.motion);
    take(to.keyboard, c.keyboard);
    take(to.reshape, c.reshape);
    take(to.keyboardUp, c.keyboardUp);
    take(to.special, c.special);
    take(to.specialUp, c.specialUp);
    take(to.passiveMotion, c.passiveMotion);
    take(to.entry, c.entry);
    take(to.wheel, c.wheel);
    take(to.position, c.position);
    take(to.windowStatus, c.windowStatus);
    take(to.close, c.close);
}

void postRedisplay() { currentWindow("glutPostRedisplay").work |= DisplayWork; }

void present() {
    currentWindow("glutSwapBuffers");
    glFlush();
    if (glut.displayMode & GLUT_DOUBLE) frameShown();
}

void warning(const std::string& message) {
    std::fprintf(stderr, "quorvane off-screen GLUT (%s): %s\n", glut.programName.c_str(), message.c_str());
}

}  // namespace quorvane::offscreen
