// Internal to the libraries (tests include it): what the scene can read of
// the keyboard and the mouse, kept from the window's callbacks.
#pragma once

#include <bitset>
#include <cstdint>

namespace quorvane::detail {

// Key codes 0-255 as typed, 256 + GLUT's code for the special keys.
constexpr int KeyCodes = 512;
constexpr int MouseButtons = 3;
// A release is a click when the pointer never went this many pixels from the press.
constexpr int ClickReach = 4;
// GLUT's buttons for the wheel turned away from the user and toward, as
// freeglut on X and without a wheel callback, and the browser's GLUT, give them.
constexpr int WheelAwayButton = 3, WheelTowardButton = 4;

struct InputState {
    std::bitset<KeyCodes> held;                // down now
    std::uint16_t pressesSince[KeyCodes] = {};    // presses since the last frame began
    std::uint16_t pressesInFrame[KeyCodes] = {};  // presses between the frame before and this one
    // On the platform's clock, to tell the window system's key repeats from presses.
    int downAtMs[KeyCodes] = {};                  // when the key last went down
    int releasedAtMs[KeyCodes] = {};              // when it last went up
    int heldFromMs[KeyCodes] = {};                // and since when it had been down then
    bool buttonHeld[MouseButtons] = {};
    bool buttonPressedSince[MouseButtons] = {};
    bool buttonPressedInFrame[MouseButtons] = {};
    // Clicks: where each button went down, whether the pointer has since been
    // ClickReach pixels or more away from there (a drag), clicks since the
    // last frame began and between the frame before and this one.
    int pressedAtX[MouseButtons] = {}, pressedAtY[MouseButtons] = {};
    bool movedAway[MouseButtons] = {};
    bool clickedSince[MouseButtons] = {};
    bool clickedInFrame[MouseButtons] = {};
    // Wheel steps, away from the user positive, since the last frame began
    // and between the frame before and this one.
    int wheelSince = 0, wheelInFrame = 0;
    int pointerX = 0, pointerY = 0;       // window pixels of the last pointer event
    bool pointerSeen = false;
    // The callbacks beyond the viewer's own four (key up, special keys,
    // passive motion, window entry, the wheel) are wired: from the start with options,
    // else from the first frame a scene asks about input.
    bool wired = false;
    bool windowOpen = false;  // a platform takes callbacks only once the window exists
};

// The callbacks that keep it (onKeyboard and the mouse callbacks feed it too).
void onKeyboardUp(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);
void onSpecialKeyUp(int key, int x, int y);
void onPointerMove(int x, int y);
void onWindowEntry(int state);
// The wheel callback: steps of wheel 0 (the vertical one), direction +1 away
// from the user, -1 toward; other wheels are not the viewer's.
void onMouseWheel(int wheel, int direction, int x, int y);
void recordKeyDown(int code);
void recordButton(int button, int state, int x, int y);
void recordPointer(int x, int y);

// Has the platform send the window's events to the callbacks above, once.
void wireInput();
// Has it send them from the start, before the scene wires them, for a recording
// of the input (shell/input_record.h): they record, and change nothing until wired.
void listenForRecording();
// At the start of each frame: what was pressed since the previous one becomes
// what wasKeyPressed, wasMouseButtonPressed, wasMouseClicked and mouseWheel
// answer during this one.
void beginInputFrame();

}  // namespace quorvane::detail
