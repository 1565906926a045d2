// The viewer: one window, the frame loop, the orbit camera, and what a scene
// reads from it: keys, the mouse, the frame count and the time.
#pragma once

#include <quorvane/geom/values.h>
#include <quorvane/shell/frame.h>
#include <quorvane/shell/keys.h>

namespace quorvane {

// The window's title.
constexpr const char* ViewerTitle = "Quorvane - Computer Science";

// How the window looks and behaves. The defaults are those of the viewer
// started without options.
struct ViewerOptions {
    int width = 640, height = 480;             // the window's size in pixels
    const char* title = ViewerTitle;           // the window's title
    Color3 background = {0.9f, 0.9f, 1.0f};    // what each frame is cleared to
    bool axes = true;                          // false: no axes are drawn
    bool depthTest = false;                    // true: a depth buffer, cleared each frame; axes and scene depth-tested
    bool orbit = true;                         // false: left drags leave the camera alone (the scene has the mouse)
};

// Opens the window, wires the callbacks and runs GLUT's loop with drawScene in
// the scene slot of every frame: called between the rear and the front axes,
// inside a push and pop of the model-view matrix, with the camera's view on it.
// argv goes to glutInit unchanged. Returns 0 only if the loop ever returns.
// A null drawScene is reported on stderr and ends the process with status 1
// before any window opens; so is a scene that throws, with its frame and message.
int startViewer(int argc, char** argv, void (*drawScene)());
// The same with the bouncing face as the scene.
int startViewer(int argc, char** argv);
// The same with the window and the frame as options say. The picture keeps
// its proportions when the window is resized (more or less of the scene shows).
int startViewer(int argc, char** argv, void (*drawScene)(), const ViewerOptions& options);

// ---- keys: codes 0-255 as typed ('a', 'A', ' ', 13 for Enter, 27 for Escape), or these
constexpr int KeyF1 = 257, KeyF2 = 258, KeyF3 = 259, KeyF4 = 260, KeyF5 = 261, KeyF6 = 262;
constexpr int KeyF7 = 263, KeyF8 = 264, KeyF9 = 265, KeyF10 = 266, KeyF11 = 267, KeyF12 = 268;
constexpr int KeyLeft = 356, KeyUp = 357, KeyRight = 358, KeyDown = 359;
constexpr int KeyPageUp = 360, KeyPageDown = 361, KeyHome = 362, KeyEnd = 363, KeyInsert = 364;

bool isKeyDown(int key);                   // held now (a letter in either case); released when the window loses focus
bool wasKeyPressed(int key);               // pressed at least once between the previous frame and this one
int keyPresses(int key);                   // how often: every press counts, however fast they come

// ---- the mouse: buttons MouseLeft, MouseMiddle, MouseRight
constexpr int MouseLeft = 0, MouseMiddle = 1, MouseRight = 2;

Point2 mousePosition();                    // last pointer position seen, pressed or not: x - width/2, height/2 - 1 - y
bool isMouseButtonDown(int button);        // held now
bool wasMouseButtonPressed(int button);    // pressed at least once between the previous frame and this one

// ---- frames and time
long frameNumber();                        // frames drawn so far, counting from 1 in the first scene call
double elapsedSeconds();                   // since the first frame
double frameSeconds();                     // since the previous frame (0 in the first)

// ---- pictures
void saveScreenshot(const char* path);     // the frame being drawn, once it is finished, as a PNG file

}  // namespace quorvane
