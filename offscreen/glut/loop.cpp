// The main loop on a virtual clock. A pass does what a pass of freeglut's
// loop does for one window: the queued window events (configure, visibility,
// exposure), then the input the script has for the next frame, then every
// timer that is due, then the window's work (reshape, visibility, display).
// Where freeglut would sleep until the next timer, the clock jumps to it:
// waiting and drawing take no virtual time, so the same program and input
// give the same frames however busy the machine is.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "offscreen/glut/state.h"

namespace quorvane::offscreen {

Glut glut;

namespace {

void movePointer(int x, int y);

void callReshape(int width, int height) {
    if (glut.window.callbacks.reshape) glut.window.callbacks.reshape(width, height);
    else glViewport(0, 0, width, height);  // GLUT's default reshape
}

void deliverWindowEvents() {
    // Callbacks may queue more (a reshape that resizes): those wait for the next pass.
    std::vector<WindowEvent> events;
    events.swap(glut.windowEvents);
    Window& w = glut.window;
    for (const WindowEvent& event : events) {
        if (w.id == 0) return;
        switch (event.kind) {
        case WindowEvent::Configure:
            if (event.x != w.x || event.y != w.y) {
                w.x = event.x;
                w.y = event.y;
                if (w.callbacks.position) w.callbacks.position(event.x, event.y);
            }
            if (event.width != w.width || event.height != w.height) {
                w.width = event.width;
                w.height = event.height;
                callReshape(event.width, event.height);
                w.work |= DisplayWork;
            }
            break;
        case WindowEvent::Visibility:
            w.visible = event.status != GLUT_HIDDEN && event.status != GLUT_FULLY_COVERED;
            if (w.callbacks.windowStatus) w.callbacks.windowStatus(event.status);
            break;
        case WindowEvent::Expose:
            w.work |= DisplayWork;
            break;
        case WindowEvent::Warp:
            movePointer(event.x, event.y);
            break;
        }
    }
}

// --- input from the script ---------------------------------------------------

bool insideWindow(int x, int y) {
    return x >= 0 && y >= 0 && x < glut.window.width && y < glut.window.height;
}

struct ModifiersDuring {
    explicit ModifiersDuring(int modifiers) { glut.modifiers = modifiers; }
    ~ModifiersDuring() { glut.modifiers = -1; }
};

// The pointer goes to (x, y) as X would move it there: crossing the window's
// edge gives an entry callback, a move inside it (or anywhere while a button
// holds the pointer grabbed) a motion callback, with a button held, or a
// passive-motion callback without.
void movePointer(int x, int y) {
    Pointer& p = glut.pointer;
    const bool inside = insideWindow(x, y);
    const bool moved = x != p.x || y != p.y || inside != p.inside;
    p.x = x;
    p.y = y;
    if (inside != p.inside) {
        p.inside = inside;
        if (glut.window.callbacks.entry) glut.window.callbacks.entry(inside ? GLUT_ENTERED : GLUT_LEFT);
        if (glut.window.id == 0) return;
    }
    if (!moved || !(inside || p.buttons != 0)) return;
    ModifiersDuring modifiers(0);
    if (p.buttons != 0) {
        if (glut.window.callbacks.motion) glut.window.callbacks.motion(x, y);
    } else if (glut.window.callbacks.passiveMotion) {
        glut.window.callbacks.passiveMotion(x, y);
    }
}

void deliverKey(const ScriptKey& key, bool down) {
    const Callbacks& c = glut.window.callbacks;
    const int x = glut.pointer.x, y = glut.pointer.y;
    if (key.special) {
        ModifiersDuring modifiers(0);
        if (down && c.special) c.special(key.code, x, y);
        if (!down && c.specialUp) c.specialUp(key.code, x, y);
        return;
    }
    ModifiersDuring modifiers(typedWithShift(key.code) ? GLUT_ACTIVE_SHIFT : 0);
    const auto code = static_cast<unsigned char>(key.code);
    if (down && c.keyboard) c.keyboard(code, x, y);
    if (!down && c.keyboardUp) c.keyboardUp(code, x, y);
}

void deliverButton(const ScriptEvent& event, bool down) {
    movePointer(event.x, event.y);
    if (glut.window.id == 0) return;
    if (down && !insideWindow(event.x, event.y)) {
        problem("input script line " + std::to_string(event.line) + ": press at (" + std::to_string(event.x) +
                ", " + std::to_string(event.y) + ") is outside the " + std::to_string(glut.window.width) + " x " +
                std::to_string(glut.window.height) + " window");
    }
    const unsigned bit = 1u << event.button;
    glut.pointer.buttons = down ? (glut.pointer.buttons | bit) : (glut.pointer.buttons & ~bit);
    ModifiersDuring modifiers(0);
    if (glut.window.callbacks.mouse)
        glut.window.callbacks.mouse(event.button, down ? GLUT_DOWN : GLUT_UP, event.x, event.y);
}

// X sends the wheel as its buttons 4 (away from the user) and 5 (toward),
// which freeglut hands to the wheel callback if there is one, a press each
// step (to wheel 0, direction +1 or -1), and else to the mouse callback as
// GLUT's buttons 3 and 4, pressed and released.
void deliverWheel(const ScriptEvent& event) {
    if (event.placed) movePointer(event.x, event.y);
    if (glut.window.id == 0) return;
    const Pointer& p = glut.pointer;
    // X gives the wheel to the window under the pointer, or to the one a held button keeps it in.
    if (!p.inside && p.buttons == 0) {
        const std::string window = std::to_string(glut.window.width) + " x " + std::to_string(glut.window.height);
        problem("input script line " + std::to_string(event.line) + ": wheel " +
                (event.placed ? "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), outside the " + window +
                                    " window"
                              : "with the pointer outside the " + window +
                                    " window (it starts outside): give the wheel x and y, or move the pointer in first"));
    }
    const int direction = event.steps > 0 ? 1 : -1;
    const int button = direction > 0 ? 3 : 4;
    const int steps = event.steps > 0 ? event.steps : -event.steps;
    for (int i = 0; i < steps && glut.window.id != 0; ++i) {
        ModifiersDuring modifiers(0);
        if (glut.window.callbacks.wheel) {
            glut.window.callbacks.wheel(0, direction, p.x, p.y);
        } else if (glut.window.callbacks.mouse) {
            glut.window.callbacks.mouse(button, GLUT_DOWN, p.x, p.y);
            if (glut.window.id != 0 && glut.window.callbacks.mouse)
                glut.window.callbacks.mouse(button, GLUT_UP, p.x, p.y);
        }
    }
}

void deliver(const ScriptEvent& event) {
    switch (event.kind) {
    case EventKind::Key:
        deliverKey(event.key, true);
        if (glut.window.id != 0) deliverKey(event.key, false);
        break;
    case EventKind::KeyDown: deliverKey(event.key, true); break;
    case EventKind::KeyUp: deliverKey(event.key, false); break;
    case EventKind::Move: movePointer(event.x, event.y); break;
    case EventKind::Press: deliverButton(event, true); break;
    case EventKind::Release: deliverButton(event, false); break;
    case EventKind::Wheel: deliverWheel(event); break;
    case EventKind::Time: break;  // the clock's, not input (applyFrameTime)
    }
}

// A script recorded from a live session gives each frame the time its clock
// read then: before anything that may draw the next frame (a pass, a timer,
// the display work, an event), the clock moves on to that frame's time,
// never back. In the middle of a callback it stays, so what a program reads
// of the clock between frames (after one frame's swap, in the same callback)
// is the time of the frame just drawn, as it was live.
// The time the script gives the next frame, or -1.
std::int64_t nextFrameTime() {
    std::vector<ScriptEvent>& times = glut.frameTimes;
    std::size_t& next = glut.nextFrameTime;
    while (next < times.size() && times[next].frame < glut.framesDrawn + 1) ++next;
    return next < times.size() && times[next].frame == glut.framesDrawn + 1 ? times[next].milliseconds : -1;
}

void applyFrameTime() { glut.now = std::max<std::int64_t>(glut.now, nextFrameTime()); }

bool scriptEventDue() {
    return glut.nextEvent < glut.script.events.size() &&
           glut.script.events[glut.nextEvent].frame <= glut.framesDrawn + 1;
}

// Every event for the next frame, in script order. An event may draw a frame
// itself (a drag's motion callback does); that frame counts, and the events of
// the frame after it are then due as well.
void deliverScriptEvents() {
    while (glut.window.id != 0 && scriptEventDue()) {
        applyFrameTime();
        deliver(glut.script.events[glut.nextEvent++]);
    }
}

// --- timers and work -----------------------------------------------------------

void fireDueTimers() {
    // As freeglut: the time is taken once, and a timer set for 0 ms by a
    // callback fires in the same pass.
    const std::int64_t now = glut.now;
    while (!glut.timers.empty() && glut.timers.front().due <= now) {
        const Timer timer = glut.timers.front();
        glut.timers.erase(glut.timers.begin());
        applyFrameTime();
        timer.callback(timer.value);
    }
}

void processWork() {
    Window& w = glut.window;
    if (w.id == 0) return;
    const unsigned work = w.work;
    w.work = 0;
    if ((work & InitWork) && w.callbacks.display == nullptr)
        problem("the program opens a window without a display callback (glutDisplayFunc)");
    if (work & (SizeWork | PositionWork)) {
        if (work & SizeWork) {
            w.surfaceWidth = w.desiredWidth;
            w.surfaceHeight = w.desiredHeight;
            resizeSurface(w.surfaceWidth, w.surfaceHeight);
        }
        if (work & PositionWork) {
            w.placedX = w.desiredX;
            w.placedY = w.desiredY;
        }
        postWindowEvent({WindowEvent::Configure, w.placedX, w.placedY, w.surfaceWidth, w.surfaceHeight});
    }
    if (work & VisibilityWork) {
        if (w.desiredVisible && !w.visible) {
            w.visible = true;
            postWindowEvent({WindowEvent::Visibility, 0, 0, 0, 0, GLUT_FULLY_RETAINED});
            postWindowEvent({WindowEvent::Expose});
        } else if (!w.desiredVisible && w.visible) {
            w.visible = false;
            postWindowEvent({WindowEvent::Visibility, 0, 0, 0, 0, GLUT_HIDDEN});
        }
    }
    if (((work & DisplayWork) || (w.work & DisplayWork)) && w.visible) {
        w.work &= ~DisplayWork;
        applyFrameTime();
        w.callbacks.display();
        // A single-buffered window shows what the display callback drew.
        if (glut.window.id != 0 && !(glut.displayMode & GLUT_DOUBLE)) frameShown();
    }
}

bool pendingWork() { return !glut.windowEvents.empty() || (glut.window.id != 0 && glut.window.work != 0); }

// Where freeglut sleeps until a timer is due, the clock moves to it; input
// for the next frame arrives then, just before the timer draws that frame.
// With nothing to wait for, no frame can come any more.
void waitForEvents() {
    if (pendingWork()) return;
    if (!glut.timers.empty()) {
        // A recorded frame came at its time live, whatever drew it there (a
        // timer, or an expose right after the frame before): the timer that
        // draws it here comes at that time too, not later.
        Timer& first = glut.timers.front();
        const std::int64_t recorded = nextFrameTime();
        if (recorded >= 0 && recorded < first.due) first.due = std::max(glut.now, recorded);
        glut.now = std::max(glut.now, first.due);
        return;
    }
    if (scriptEventDue()) return;
    std::string what = "after frame " + std::to_string(glut.framesDrawn) +
                       " the program waits with nothing to wake it (no timer, no idle callback, no redisplay";
    if (glut.nextEvent < glut.script.events.size())
        what += ", and the input for frame " + std::to_string(glut.script.events[glut.nextEvent].frame) +
                " waits for frames to come first";
    problem(what + "), so frame " + std::to_string(glut.framesDrawn + 1) + " never comes");
}

bool pass() {
    const std::int64_t framesBefore = glut.framesDrawn;
    const std::int64_t timeBefore = glut.now;
    const std::size_t eventsBefore = glut.nextEvent;
    const bool hadWork = pendingWork();
    applyFrameTime();
    deliverWindowEvents();
    deliverScriptEvents();
    fireDueTimers();
    processWork();
    return hadWork || glut.framesDrawn != framesBefore || glut.now != timeBefore || glut.nextEvent != eventsBefore;
}

}  // namespace

void postWindowEvent(const WindowEvent& event) { glut.windowEvents.push_back(event); }

void frameShown() {
    finishFrame();
    const std::int64_t frame = ++glut.framesDrawn;
    const int width = glut.window.surfaceWidth, height = glut.window.surfaceHeight;
    sendFrame(frame, glut.now, width, height);
    if (frame >= recording.frames) {
        sendDone(glut.timers.empty() ? -1 : glut.timers.front().due);
        endProgram(0);
    }
}

void setTimer(unsigned milliseconds, void (*callback)(int), int value) {
    const Timer timer{glut.now + static_cast<std::int64_t>(milliseconds), glut.timersSet++, callback, value};
    const auto at = std::upper_bound(glut.timers.begin(), glut.timers.end(), timer, [](const Timer& a, const Timer& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    glut.timers.insert(at, timer);
}

void runOnePass() {
    // A program that runs its own loop spins where freeglut's would sleep:
    // a pass with nothing to do moves the clock on to the next timer.
    if (!pass() && glut.window.id != 0 && glut.idle == nullptr) waitForEvents();
}

void runLoop() {
    if (glut.window.id == 0) problem("the program enters the main loop with no window open");
    glut.running = true;
    while (true) {
        pass();
        if (!glut.running) break;
        if (glut.window.id == 0) {
            glut.running = false;
            break;
        }
        if (glut.idle) glut.idle();
        else waitForEvents();
    }
    // freeglut ends the process here unless told to return.
    if (glut.actionOnClose == GLUT_ACTION_EXIT) endProgram(0);
}

}  // namespace quorvane::offscreen
