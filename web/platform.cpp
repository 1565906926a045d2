// The browser's platform (shell/platform.h): Emscripten's GLUT through the
// GLUT platform's calls (shell/glut_platform.cpp), with the page's mends:
//   - the window's title becomes the page's title and heading, and the line
//     on how to orbit shows only where a left drag orbits the camera;
//   - the browser's GLUT takes input as a desktop window does (page.js,
//     quorvaneAdaptInput), set up before its glutInit adds its listeners;
//   - the motion callbacks get the position the event stored, where the
//     browser's GLUT passes the one before the move (so a press, one move and
//     a release turn the camera as on the desktop);
//   - glutEntryFunc, which the browser's GLUT lacks: the page losing the
//     focus counts as the pointer leaving the window, so keys held are let go;
//   - glutMouseWheelFunc, which it lacks too: the page (page.js) adds up the
//     wheel's turns over the canvas into whole steps, as a desktop's wheel
//     gives them, and hands each to it (the browser's GLUT gave the mouse
//     callback a press of button 3 or 4 for every wheel event, however small,
//     a touchpad's many included, and let the page scroll);
//   - every callback runs inside a guard, so that a scene that goes wrong
//     stops the page with a message instead of freezing it in silence: an
//     exception thrown out of a callback is caught and the page's status line
//     and the console say in which frame and what it said; exit(n) ends the
//     scene the same way, saying n; after either no callback runs again and
//     the page keeps its last frame;
//   - a screenshot becomes a download of the canvas (the browser's own PNG
//     encoder: no PNG library in the page), named after the path's last part.
#include <GL/glut.h>
#include <emscripten.h>

#include <exception>
#include <string>
#include <vector>

#include "shell/glut_platform.h"
#include "web/gl/layer.h"

extern "C" {
[[noreturn]] void __real_exit(int status);
// page.js
void quorvaneAdaptInput();
void quorvaneShowTitle(const char* title);
void quorvaneShowOrbitHint(int shown);
void quorvaneShowStop(const char* text, int failed);
int quorvanePointerX();
int quorvanePointerY();
void glutMouseWheelFunc(void (*callback)(int wheel, int direction, int x, int y));
}

namespace quorvane::detail {

namespace {

// Timers: GLUT hands back one int, so each armed timer gets a slot for the
// program's function and value; slots are reused once fired.
struct Timer {
    void (*callback)(int);
    int value;
};

// What the page keeps of the viewer's run: frames shown, whether the scene
// has stopped, the program's callbacks behind the guards, the timers armed.
struct Page {
    long framesShown = 0;
    bool stopped = false;
    Callbacks program;
    std::vector<Timer> timers;
    std::vector<int> freeTimers;
    void (*firingTimer)(int) = nullptr;
};
Page page;

void stop(const std::string& what, bool failed = true) {
    page.stopped = true;
    const std::string text = "quorvane: frame " + std::to_string(page.framesShown + 1) + ": " + what;
    quorvaneShowStop(text.c_str(), failed ? 1 : 0);
}

// A callback's arguments, whichever callback it is.
struct Args {
    int a, b, c, d;
};

// Runs a program's callback; after a stop, none runs. One function for every
// kind of callback keeps the page small.
void guarded(void (*invoke)(const Args&), const Args& args) {
    if (page.stopped) return;
    try {
        invoke(args);
    } catch (const std::exception& e) {
        stop(std::string("the scene threw an exception: ") + e.what() + ". The page has stopped.");
    } catch (...) {
        stop("the scene threw a value that is not a std::exception. The page has stopped.");
    }
    // What the callback drew reaches the canvas before the browser shows it,
    // a frame that ended early too.
    quorvane_web::finishDrawing();
}

unsigned char keyOf(int key) { return static_cast<unsigned char>(key); }

void onDisplay() {
    guarded([](const Args&) { page.program.display(); }, Args{});
}
void onReshape(int w, int h) {
    guarded([](const Args& a) { page.program.reshape(a.a, a.b); }, Args{w, h, 0, 0});
}
void onKeyboard(unsigned char k, int x, int y) {
    guarded([](const Args& a) { page.program.keyboard(keyOf(a.a), a.b, a.c); }, Args{k, x, y, 0});
}
void onKeyboardUp(unsigned char k, int x, int y) {
    guarded([](const Args& a) { page.program.keyboardUp(keyOf(a.a), a.b, a.c); }, Args{k, x, y, 0});
}
void onSpecial(int k, int x, int y) {
    guarded([](const Args& a) { page.program.special(a.a, a.b, a.c); }, Args{k, x, y, 0});
}
void onSpecialUp(int k, int x, int y) {
    guarded([](const Args& a) { page.program.specialUp(a.a, a.b, a.c); }, Args{k, x, y, 0});
}
void onMouse(int b, int s, int x, int y) {
    guarded([](const Args& a) { page.program.mouse(a.a, a.b, a.c, a.d); }, Args{b, s, x, y});
}
void onMotion(int, int) {
    guarded([](const Args& a) { page.program.motion(a.a, a.b); }, Args{quorvanePointerX(), quorvanePointerY(), 0, 0});
}
void onPassiveMotion(int, int) {
    guarded([](const Args& a) { page.program.passiveMotion(a.a, a.b); },
            Args{quorvanePointerX(), quorvanePointerY(), 0, 0});
}
void onEntry(int state) {
    guarded([](const Args& a) { page.program.entry(a.a); }, Args{state, 0, 0, 0});
}
void onWheel(int wheel, int direction, int x, int y) {
    guarded([](const Args& a) { page.program.wheel(a.a, a.b, a.c, a.d); }, Args{wheel, direction, x, y});
}

// Each callback the table has, behind its guard.
void listen(const Callbacks& c) {
    Callbacks& program = page.program;
    Callbacks guards;
    if (c.display) program.display = c.display, guards.display = onDisplay;
    if (c.mouse) program.mouse = c.mouse, guards.mouse = onMouse;
    if (c.motion) program.motion = c.motion, guards.motion = onMotion;
    if (c.keyboard) program.keyboard = c.keyboard, guards.keyboard = onKeyboard;
    if (c.reshape) program.reshape = c.reshape, guards.reshape = onReshape;
    if (c.keyboardUp) program.keyboardUp = c.keyboardUp, guards.keyboardUp = onKeyboardUp;
    if (c.special) program.special = c.special, guards.special = onSpecial;
    if (c.specialUp) program.specialUp = c.specialUp, guards.specialUp = onSpecialUp;
    if (c.passiveMotion) program.passiveMotion = c.passiveMotion, guards.passiveMotion = onPassiveMotion;
    if (c.entry) program.entry = c.entry, guards.entry = onEntry;
    if (c.wheel) program.wheel = c.wheel, guards.wheel = onWheel;
    glut::listen(guards);
}

void onTimer(int slot) {
    const Timer timer = page.timers[static_cast<std::size_t>(slot)];
    page.freeTimers.push_back(slot);  // free before the call, which may arm the next
    page.firingTimer = timer.callback;
    guarded([](const Args& a) { page.firingTimer(a.a); }, Args{timer.value, 0, 0, 0});
}

void setTimer(unsigned milliseconds, void (*callback)(int), int value) {
    int slot;
    if (page.freeTimers.empty()) {
        slot = static_cast<int>(page.timers.size());
        page.timers.push_back(Timer{callback, value});
    } else {
        slot = page.freeTimers.back();
        page.freeTimers.pop_back();
        page.timers[static_cast<std::size_t>(slot)] = Timer{callback, value};
    }
    glut::setTimer(milliseconds, onTimer, slot);
}

void openWindow(int* argc, char** argv, const WindowRequest& window) {
    quorvaneAdaptInput();
    glut::openWindow(argc, argv, window);
    quorvaneShowTitle(window.title);
    quorvaneShowOrbitHint(window.orbit ? 1 : 0);
}

// Frames are counted where each one ends, for the stop's message.
void present() {
    ++page.framesShown;
    quorvane_web::endFrame();
    glut::present();
}

EM_JS(void, quorvaneDownloadCanvas, (const char* name), {
    var link = document.createElement('a');
    link.download = UTF8ToString(name).split('/').pop() || 'screenshot.png';
    link.href = Module['canvas'].toDataURL('image/png');
    link.click();
});

// Before the frame is shown, while the drawing buffer still holds it.
void saveFrame(const std::vector<std::string>& paths) {
    quorvane_web::finishDrawing();  // the whole frame on the canvas
    for (const std::string& path : paths) quorvaneDownloadCanvas(path.c_str());
}

}  // namespace

const Platform& platform() {
    static const Platform browser{"browser", openWindow, listen, setTimer, glut::redisplay,
                                  glut::run, glut::now, present, saveFrame, glut::windowSize};
    return browser;
}

}  // namespace quorvane::detail

// --- what the browser's GLUT lacks ---------------------------------------------

namespace {

void (*entryCallback)(int state) = nullptr;
void (*wheelCallback)(int wheel, int direction, int x, int y) = nullptr;

EM_JS(void, quorvaneWatchFocus, (), {
    window.addEventListener('blur', function() { _quorvaneFocusLeft(); });
    if (Module['canvas']) Module['canvas'].addEventListener('blur', function() { _quorvaneFocusLeft(); });
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvaneFocusLeft() {
    if (entryCallback != nullptr) entryCallback(GLUT_LEFT);
}

// A whole step of the wheel over the canvas (page.js), direction +1 away
// from the user; the page's GLUT has stored the pointer from the event.
EMSCRIPTEN_KEEPALIVE void quorvaneWheelStep(int direction) {
    if (wheelCallback != nullptr) wheelCallback(0, direction, quorvanePointerX(), quorvanePointerY());
}

// Registered, the page gives the wheel's steps to it; else, as freeglut
// without a wheel callback does, to the mouse callback as buttons 3 and 4.
void glutMouseWheelFunc(void (*callback)(int wheel, int direction, int x, int y)) { wheelCallback = callback; }

EMSCRIPTEN_KEEPALIVE int quorvaneHasWheelCallback() { return wheelCallback != nullptr ? 1 : 0; }

void glutEntryFunc(void (*callback)(int state)) {
    static bool watching = false;
    entryCallback = callback;
    if (!watching) {
        watching = true;
        quorvaneWatchFocus();
    }
}

// A scene's exit(n) (linked with --wrap=exit): the stop is reported where
// exit was called; the runtime's own exit then unwinds to the browser's event
// loop, which it ends quietly.
[[noreturn]] void __wrap_exit(int status) {
    const std::string what = "the scene ended with exit status " + std::to_string(status) + ".";
    if (!quorvane::detail::page.stopped) quorvane::detail::stop(what, status != 0);
    quorvane_web::finishDrawing();  // the canvas keeps what the frame drew so far
    __real_exit(status);
}

}  // extern "C"
