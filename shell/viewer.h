// The viewer: one window, the frame loop, the camera, and what a scene reads
// from it and asks of it: keys, the mouse and the pointer in the world, the
// window's size, the frame count and the time, an overlay in pixels.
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
    float fieldOfView = 40;                    // of the perspective, in degrees from the top of the window to the bottom
    float nearPlane = 100, farPlane = 1300;    // only what lies between these distances in front of the eye is drawn
    float distance = 700;                      // of the orbit's eye from the origin, from nearPlane to farPlane
    bool zoom = true;                          // the wheel moves the orbit's eye: a step away from you 10% nearer, toward you back; never nearer than nearPlane nor farther than farPlane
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
// The same with the window, the frame and the camera as options say. The
// picture keeps its proportions when the window is resized (more or less of
// the scene shows). Options no window or perspective can have (a size below
// 1, a null title, a fieldOfView outside 0 to 180, planes not 0 < nearPlane <
// farPlane, a distance not between them) end the process with status 1
// before any window opens, saying why. (Without options the camera is the
// fixed one above, and the wheel moves nothing.)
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
bool wasMouseClicked(int button);          // released between the previous frame and this one, the pointer never 4 pixels or more from where it was pressed (in whatever frame): a drag is no click
int mouseWheel();                          // wheel steps between the previous frame and this one: positive away from you, negative toward you

// ---- the pointer in the world, under the camera of the frame being drawn
Ray3 mouseRay();                           // from the eye (origin) through the middle of the pixel under the pointer; direction of unit length, w = 1
bool mouseOnPlane(Point3 point, Vector4 normal, Point3* hit);  // where mouseRay meets the plane through point facing normal (w ignored): true and *hit, or false and *hit untouched if the ray runs parallel to it or meets it behind the eye

// ---- the camera
void setCamera(Point3 eye, Point3 target, Vector4 up);  // the view from the next frame on: from eye toward target, up (w ignored) up the window; drags and the wheel leave it alone. An eye at its target, or an up along the line of sight, changes nothing
void useOrbitCamera();                     // the orbit again from the next frame on, where drags and the wheel left it

// ---- the window
int windowWidth();                         // its size now, in pixels
int windowHeight();

// ---- the overlay: what is drawn between these lands in window pixels, over everything else of the frame
void beginOverlay();                       // in the scene: x, y as mousePosition() counts them (a whole number the middle of a pixel), z = 0; no depth test, no lighting; drawText's height in pixels
void endOverlay();                         // the matrices, the depth test, the lighting and the current colour back as beginOverlay found them
bool insideOverlay();                      // between the two (an overlay left open when the scene returns is ended by the viewer)

// ---- frames and time
long frameNumber();                        // frames drawn so far, counting from 1 in the first scene call
double elapsedSeconds();                   // since the first frame
double frameSeconds();                     // since the previous frame (0 in the first)

// ---- pictures
void saveScreenshot(const char* path);     // the frame being drawn, once it is finished, as a PNG file

}  // namespace quorvane
