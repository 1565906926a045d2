// Internal to the libraries: the window's callbacks, one table for every
// platform. The viewer hands its own to the platform (platform.h, listen);
// the off-screen platform keeps a GLUT program's in the same table, and the
// tests' GLUT stand-in records what was registered in it.
//
// The arguments are GLUT's, on every platform: window pixels counted from the
// top-left corner, and GLUT's codes for buttons, their states, the pointer
// crossing the window's edge and the special keys (GLUT_KEY_LEFT, ...).
#pragma once

namespace quorvane::detail {

// GLUT's codes, named here so that only the GLUT platform includes GLUT
// (shell/glut_platform.cpp checks them against GLUT's own).
constexpr int ButtonLeft = 0, ButtonMiddle = 1, ButtonRight = 2;
constexpr int ButtonDown = 0, ButtonUp = 1;
constexpr int PointerLeft = 0, PointerEntered = 1;

struct Callbacks {
    void (*display)() = nullptr;  // draw the window's picture
    void (*mouse)(int button, int state, int x, int y) = nullptr;
    void (*motion)(int x, int y) = nullptr;  // the pointer moved with a button held
    void (*keyboard)(unsigned char key, int x, int y) = nullptr;
    void (*reshape)(int width, int height) = nullptr;
    void (*keyboardUp)(unsigned char key, int x, int y) = nullptr;
    void (*special)(int key, int x, int y) = nullptr;  // a special key (GLUT_KEY_...) down
    void (*specialUp)(int key, int x, int y) = nullptr;
    void (*passiveMotion)(int x, int y) = nullptr;  // the pointer moved with no button held
    void (*entry)(int state) = nullptr;             // PointerEntered or PointerLeft
    void (*wheel)(int wheel, int direction, int x, int y) = nullptr;
    // Registered only by GLUT programs under the recorder; the viewer has none.
    void (*position)(int x, int y) = nullptr;
    void (*windowStatus)(int state) = nullptr;
    void (*close)() = nullptr;
};

}  // namespace quorvane::detail
