// Every GLUT callback a program registers runs here inside a guard, so that a
// scene that goes wrong stops the page with a message instead of freezing it
// in silence:
//   - an exception thrown out of a callback is caught; the page's status line
//     and the console say in which frame and what it said (what() of a
//     std::exception; any other value says that it is not one);
//   - exit(n) ends the scene the same way, saying n;
// after either, no callback runs again and the page keeps its last frame.
// Frames are counted at glutSwapBuffers, which ends each one.
//
// The browser's GLUT is also made to take input as a desktop window does
// (page.js, quorvaneAdaptInput), before glutInit adds its listeners.
#include <GL/glut.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "web/gl/layer.h"

extern "C" {
void __real_glutInit(int* argc, char** argv);
void __real_glutSwapBuffers();
void __real_glutDisplayFunc(void (*func)());
void __real_glutIdleFunc(void (*func)());
void __real_glutTimerFunc(unsigned int msecs, void (*func)(int value), int value);
void __real_glutReshapeFunc(void (*func)(int width, int height));
void __real_glutKeyboardFunc(void (*func)(unsigned char key, int x, int y));
void __real_glutKeyboardUpFunc(void (*func)(unsigned char key, int x, int y));
void __real_glutSpecialFunc(void (*func)(int key, int x, int y));
void __real_glutSpecialUpFunc(void (*func)(int key, int x, int y));
void __real_glutMouseFunc(void (*func)(int button, int state, int x, int y));
void __real_glutMotionFunc(void (*func)(int x, int y));
void __real_glutPassiveMotionFunc(void (*func)(int x, int y));
[[noreturn]] void __real_exit(int status);
// page.js
void quorvaneAdaptInput();
void quorvaneShowStop(const char* text, int failed);
int quorvanePointerX();
int quorvanePointerY();
}

namespace {

long framesShown = 0;
int callbackDepth = 0;
bool stopped = false;

void stop(const std::string& what, bool failed = true) {
    stopped = true;
    const std::string text = "quorvane: frame " + std::to_string(framesShown + 1) + ": " + what;
    quorvaneShowStop(text.c_str(), failed ? 1 : 0);
}

// A callback's arguments, whichever callback it is.
struct Args {
    int a, b, c, d;
};

// Runs a program's callback; after a stop, none runs. One function for every
// kind of callback keeps the page small.
void guarded(void (*invoke)(const Args&), const Args& args) {
    if (stopped) return;
    ++callbackDepth;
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
    --callbackDepth;
}

void (*display)() = nullptr;
void (*idle)() = nullptr;
void (*reshape)(int, int) = nullptr;
void (*keyboard)(unsigned char, int, int) = nullptr;
void (*keyboardUp)(unsigned char, int, int) = nullptr;
void (*special)(int, int, int) = nullptr;
void (*specialUp)(int, int, int) = nullptr;
void (*mouse)(int, int, int, int) = nullptr;
void (*motion)(int, int) = nullptr;
void (*passiveMotion)(int, int) = nullptr;

unsigned char keyOf(int key) { return static_cast<unsigned char>(key); }

void onDisplay() {
    guarded([](const Args&) { display(); }, Args{});
}
void onIdle() {
    guarded([](const Args&) { idle(); }, Args{});
}
void onReshape(int w, int h) {
    guarded([](const Args& a) { reshape(a.a, a.b); }, Args{w, h, 0, 0});
}
void onKeyboard(unsigned char k, int x, int y) {
    guarded([](const Args& a) { keyboard(keyOf(a.a), a.b, a.c); }, Args{k, x, y, 0});
}
void onKeyboardUp(unsigned char k, int x, int y) {
    guarded([](const Args& a) { keyboardUp(keyOf(a.a), a.b, a.c); }, Args{k, x, y, 0});
}
void onSpecial(int k, int x, int y) {
    guarded([](const Args& a) { special(a.a, a.b, a.c); }, Args{k, x, y, 0});
}
void onSpecialUp(int k, int x, int y) {
    guarded([](const Args& a) { specialUp(a.a, a.b, a.c); }, Args{k, x, y, 0});
}
void onMouse(int b, int s, int x, int y) {
    guarded([](const Args& a) { mouse(a.a, a.b, a.c, a.d); }, Args{b, s, x, y});
}
// The browser's GLUT passes the position before the move; the pointer is
// where its latest event left it (so a press, one move and a release turn the
// camera as on the desktop).
void onMotion(int, int) {
    guarded([](const Args& a) { motion(a.a, a.b); }, Args{quorvanePointerX(), quorvanePointerY(), 0, 0});
}
void onPassiveMotion(int, int) {
    guarded([](const Args& a) { passiveMotion(a.a, a.b); }, Args{quorvanePointerX(), quorvanePointerY(), 0, 0});
}

// Timers: GLUT hands back one int, so each armed timer gets a slot for the
// program's function and value; slots are reused once fired.
struct Timer {
    void (*func)(int);
    int value;
};
std::vector<Timer> timers;
std::vector<int> freeTimers;
void (*firingTimer)(int) = nullptr;

void onTimer(int slot) {
    const Timer timer = timers[slot];
    freeTimers.push_back(slot);  // free before the call, which may arm the next
    firingTimer = timer.func;
    guarded([](const Args& a) { firingTimer(a.a); }, Args{timer.value, 0, 0, 0});
}

}  // namespace

extern "C" {

void __wrap_glutInit(int* argc, char** argv) {
    quorvaneAdaptInput();
    __real_glutInit(argc, argv);
}

void __wrap_glutSwapBuffers() {
    ++framesShown;
    quorvane_web::endFrame();
    __real_glutSwapBuffers();
}

void __wrap_glutDisplayFunc(void (*func)()) {
    display = func;
    __real_glutDisplayFunc(func != nullptr ? onDisplay : nullptr);
}

void __wrap_glutIdleFunc(void (*func)()) {
    idle = func;
    __real_glutIdleFunc(func != nullptr ? onIdle : nullptr);
}

void __wrap_glutReshapeFunc(void (*func)(int, int)) {
    reshape = func;
    __real_glutReshapeFunc(func != nullptr ? onReshape : nullptr);
}

void __wrap_glutKeyboardFunc(void (*func)(unsigned char, int, int)) {
    keyboard = func;
    __real_glutKeyboardFunc(func != nullptr ? onKeyboard : nullptr);
}

void __wrap_glutKeyboardUpFunc(void (*func)(unsigned char, int, int)) {
    keyboardUp = func;
    __real_glutKeyboardUpFunc(func != nullptr ? onKeyboardUp : nullptr);
}

void __wrap_glutSpecialFunc(void (*func)(int, int, int)) {
    special = func;
    __real_glutSpecialFunc(func != nullptr ? onSpecial : nullptr);
}

void __wrap_glutSpecialUpFunc(void (*func)(int, int, int)) {
    specialUp = func;
    __real_glutSpecialUpFunc(func != nullptr ? onSpecialUp : nullptr);
}

void __wrap_glutMouseFunc(void (*func)(int, int, int, int)) {
    mouse = func;
    __real_glutMouseFunc(func != nullptr ? onMouse : nullptr);
}

void __wrap_glutMotionFunc(void (*func)(int, int)) {
    motion = func;
    __real_glutMotionFunc(func != nullptr ? onMotion : nullptr);
}

void __wrap_glutPassiveMotionFunc(void (*func)(int, int)) {
    passiveMotion = func;
    __real_glutPassiveMotionFunc(func != nullptr ? onPassiveMotion : nullptr);
}

void __wrap_glutTimerFunc(unsigned int msecs, void (*func)(int), int value) {
    if (func == nullptr) return;
    int slot;
    if (freeTimers.empty()) {
        slot = static_cast<int>(timers.size());
        timers.push_back(Timer{func, value});
    } else {
        slot = freeTimers.back();
        freeTimers.pop_back();
        timers[slot] = Timer{func, value};
    }
    __real_glutTimerFunc(msecs, onTimer, slot);
}

[[noreturn]] void __wrap_exit(int status) {
    // The stop is reported where exit was called; the runtime's own exit
    // then unwinds to the browser's event loop, which it ends quietly.
    const std::string what = "the scene ended with exit status " + std::to_string(status) + ".";
    if (!stopped) stop(what, status != 0);
    quorvane_web::finishDrawing();  // the canvas keeps what the frame drew so far
    __real_exit(status);
}

}  // extern "C"
