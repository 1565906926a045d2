#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "shell/input_record.h"
#include "shell/platform.h"
#include "shell/state.h"

namespace quorvane {

namespace detail {

namespace {

InputState& input = viewer.input;  // this file's part of the root

constexpr int SpecialBase = 256;

bool isLetter(int code) { return code < 256 && std::isalpha(code); }

// The window system repeats a key held down: in the browser as presses with
// no release between them, under X as a release and a press at the same
// moment, the first after the key has been held a while (660 ms by default).
// A release and a press that close together after so long a hold is not a
// hand's doing, so it is taken as a repeat: neither counts. The gap allows
// for a busy machine running the two callbacks some milliseconds apart; a
// hand lifting and pressing a key again takes several times longer.
constexpr int RepeatGapMs = 30;
constexpr int RepeatAfterHeldMs = 200;

int now() { return platform().now(); }

void release(int code) {
    if (code < 0 || code >= KeyCodes) return;
    if (input.held.test(static_cast<std::size_t>(code))) {
        input.releasedAtMs[code] = now();
        input.heldFromMs[code] = input.downAtMs[code];
    }
    input.held.reset(static_cast<std::size_t>(code));
    // The shift key may have changed between the press and the release, so
    // a letter's release lets go of both cases.
    if (isLetter(code)) {
        input.held.reset(static_cast<std::size_t>(std::tolower(code)));
        input.held.reset(static_cast<std::size_t>(std::toupper(code)));
    }
}

}  // namespace

void recordKeyDown(int code) {
    if (code < 0 || code >= KeyCodes) return;
    const auto bit = static_cast<std::size_t>(code);
    if (input.held.test(bit)) return;  // a repeat with no release before it
    input.held.set(bit);
    // Only once the scene reads the input: the viewer alone reads no clock.
    if (!input.wired) return;
    const int t = now();
    const bool repeat = t - input.releasedAtMs[code] <= RepeatGapMs &&
                        input.releasedAtMs[code] - input.heldFromMs[code] >= RepeatAfterHeldMs;
    if (repeat) {
        input.downAtMs[code] = input.heldFromMs[code];  // still held since the first press
        return;
    }
    input.downAtMs[code] = t;
    if (input.pressesSince[code] < UINT16_MAX) ++input.pressesSince[code];
}

namespace {

// Whether (x, y) is ClickReach pixels or more from where button went down.
bool awayFromPress(int button, int x, int y) {
    const long long dx = static_cast<long long>(x) - input.pressedAtX[button];
    const long long dy = static_cast<long long>(y) - input.pressedAtY[button];
    return dx * dx + dy * dy >= static_cast<long long>(ClickReach) * ClickReach;
}

void wheelStep(int direction) {
    if (direction > 0 && input.wheelSince < INT_MAX) ++input.wheelSince;
    if (direction < 0 && input.wheelSince > INT_MIN) --input.wheelSince;
}

}  // namespace

void recordPointer(int x, int y) {
    input.pointerX = x;
    input.pointerY = y;
    input.pointerSeen = true;
    for (int b = 0; b < MouseButtons; ++b)
        if (input.buttonHeld[b] && awayFromPress(b, x, y)) input.movedAway[b] = true;
}

void recordButton(int button, int state, int x, int y) {
    recordPointer(x, y);
    const bool down = state == ButtonDown;
    // The wheel, where it comes as buttons: a step as it goes down.
    if (button == WheelAwayButton || button == WheelTowardButton) {
        if (down) wheelStep(button == WheelAwayButton ? 1 : -1);
        return;
    }
    if (button < 0 || button >= MouseButtons) return;  // extra buttons
    if (down) {
        input.buttonPressedSince[button] = true;
        input.pressedAtX[button] = x;
        input.pressedAtY[button] = y;
        input.movedAway[button] = false;
    } else if (input.buttonHeld[button] && !input.movedAway[button]) {
        input.clickedSince[button] = true;  // recordPointer has looked at where it was let go
    }
    input.buttonHeld[button] = down;
}

void onMouseWheel(int wheel, int direction, int x, int y) {
    if (wheel == 0) recordedWheel(direction, x, y);  // a second wheel has no name in scripts
    recordPointer(x, y);
    if (wheel == 0) wheelStep(direction);
}

// Recording a live session's input listens to these from the start; until
// the scene wires them they only record, so the session runs as it would
// without the recording, and as its replay does. Without a recording they
// are registered only once wired.
namespace {
bool heard() { return input.wired || !recordingInput(); }
}  // namespace

void onKeyboardUp(unsigned char key, int, int) {
    recordedKey(key, false, false);
    if (heard()) release(key);
}
void onSpecialKey(int key, int, int) {
    recordedKey(key, true, true);
    if (heard()) recordKeyDown(SpecialBase + key);
}
void onSpecialKeyUp(int key, int, int) {
    recordedKey(key, true, false);
    if (heard()) release(SpecialBase + key);
}
void onPointerMove(int x, int y) {
    recordedMove(x, y);
    if (heard()) recordPointer(x, y);
}

// A window that loses the pointer (and with it, without a window manager, the
// keyboard) gets no key release: keys still held count as released.
void onWindowEntry(int state) {
    if (state == PointerLeft) recordedLeave();
    if (state == PointerLeft && heard()) input.held.reset();
}

namespace {

void listenToTheRest() {
    Callbacks extra;
    extra.keyboardUp = onKeyboardUp;
    extra.special = onSpecialKey;
    extra.specialUp = onSpecialKeyUp;
    extra.passiveMotion = onPointerMove;
    extra.entry = onWindowEntry;
    extra.wheel = onMouseWheel;
    platform().listen(extra);
}

}  // namespace

void listenForRecording() { listenToTheRest(); }

void wireInput() {
    if (input.wired || !input.windowOpen) return;
    input.wired = true;
    input.held.reset();  // keys seen down before now were never seen going up
    listenToTheRest();
}

void beginInputFrame() {
    std::memcpy(input.pressesInFrame, input.pressesSince, sizeof input.pressesInFrame);
    std::memset(input.pressesSince, 0, sizeof input.pressesSince);
    for (int b = 0; b < MouseButtons; ++b) {
        input.buttonPressedInFrame[b] = input.buttonPressedSince[b];
        input.buttonPressedSince[b] = false;
        input.clickedInFrame[b] = input.clickedSince[b];
        input.clickedSince[b] = false;
    }
    input.wheelInFrame = input.wheelSince;
    input.wheelSince = 0;
}

}  // namespace detail

namespace {

const detail::InputState& input = detail::viewer.input;

// A key code the scene asked about, or -1 (reported with checks) if no key has it.
int knownKey(const char* call, int key) {
    if (key >= 0 && key < detail::KeyCodes) return key;
    TOOLKIT_CHECK(detail::reportMistake(
        "an unknown key code", std::string(call) + " was given the key code " + std::to_string(key) + ", which no key has",
        "Give a character as typed ('a', ' ', 13 for Enter) or a Key constant such as KeyLeft.",
        "an-unknown-key-code-or-mouse-button"));
    static_cast<void>(call);
    return -1;
}

int knownButton(const char* call, int button) {
    if (button >= 0 && button < detail::MouseButtons) return button;
    TOOLKIT_CHECK(detail::reportMistake(
        "an unknown mouse button",
        std::string(call) + " was given the mouse button " + std::to_string(button) + ", which no button has",
        "Give MouseLeft, MouseMiddle or MouseRight.", "an-unknown-key-code-or-mouse-button"));
    static_cast<void>(call);
    return -1;
}

// The key in either case, for a letter.
bool inEitherCase(const std::bitset<detail::KeyCodes>& keys, int code) {
    if (keys.test(static_cast<std::size_t>(code))) return true;
    if (code >= 256 || !std::isalpha(code)) return false;
    return keys.test(static_cast<std::size_t>(std::tolower(code))) || keys.test(static_cast<std::size_t>(std::toupper(code)));
}

// Presses of the key in this frame, of both cases for a letter.
int pressesOf(int code) {
    if (code >= 256 || !std::isalpha(code)) return input.pressesInFrame[code];
    return input.pressesInFrame[std::tolower(code)] + input.pressesInFrame[std::toupper(code)];
}

}  // namespace

bool isKeyDown(int key) {
    detail::wireInput();
    const int code = knownKey("isKeyDown", key);
    return code >= 0 && inEitherCase(input.held, code);
}

bool wasKeyPressed(int key) {
    detail::wireInput();
    const int code = knownKey("wasKeyPressed", key);
    return code >= 0 && pressesOf(code) > 0;
}

int keyPresses(int key) {
    detail::wireInput();
    const int code = knownKey("keyPresses", key);
    return code >= 0 ? pressesOf(code) : 0;
}

Point2 mousePosition() {
    detail::wireInput();
    if (!input.pointerSeen) return Point2{0, 0};  // the centre, until the pointer shows up
    const detail::ViewState& v = detail::viewer.view;
    return Point2{static_cast<float>(input.pointerX - v.width / 2), static_cast<float>(v.height / 2 - 1 - input.pointerY)};
}

bool isMouseButtonDown(int button) {
    detail::wireInput();
    const int b = knownButton("isMouseButtonDown", button);
    return b >= 0 && input.buttonHeld[b];
}

bool wasMouseButtonPressed(int button) {
    detail::wireInput();
    const int b = knownButton("wasMouseButtonPressed", button);
    return b >= 0 && input.buttonPressedInFrame[b];
}

bool wasMouseClicked(int button) {
    detail::wireInput();
    const int b = knownButton("wasMouseClicked", button);
    return b >= 0 && input.clickedInFrame[b];
}

int mouseWheel() {
    detail::wireInput();
    return input.wheelInFrame;
}

}  // namespace quorvane
