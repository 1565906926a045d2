// Internal to the libraries (tests include it): the orbit camera's state.
#pragma once

#include <quorvane/geom/values.h>
#include <quorvane/shell/camera.h>

namespace quorvane::detail {

// The window pixel centred coordinates count from: the centre of the 640 x 480
// window the viewer opens, not adjusted on resize.
constexpr int WindowCentreX = 320;
constexpr int WindowCentreY = 239;

// 81 degrees, the limit of either angle: tested in double, stored as its
// float rounding.
constexpr double AngleLimit = 1.413716694115407;
constexpr float AngleLimitStored = 1.4137167f;

// One wheel step toward the target multiplies the orbit's distance by this
// (one away divides by it).
constexpr double ZoomStep = 0.9;

// A view: where the eye is, what it looks at, which way is up (w ignored).
struct View {
    Point3 eye, target;
    Vector4 up;
};

// The drag and the angles (part of the viewer's state, state.h). Positions
// are centred window coordinates (x right, y up); angles are radians.
struct CameraState {
    DragMode dragMode = DragMode::Idle;
    float pressX = 0, pressY = 0;
    float dragX = 0, dragY = 0;
    float elevation = 0, azimuth = 0;
    float committedElevation = 0, committedAzimuth = 0;

    // The wheel's zoom: net steps toward the target, held between the levels
    // at which the distance reaches the far and the near plane.
    int zoomLevel = 0, farthestLevel = 0, nearestLevel = 0;
    float distance = 700;  // of the orbit's eye from the origin now

    // setCamera's view, used instead of the orbit while sceneView is set.
    bool sceneView = false;
    View scene{{0, 0, 700}, {0, 0, 0}, {0, 1, 0, 1}};
    // The view the frame being drawn was loaded with (the one the next frame
    // will have, before the first), for mouseRay and the overlay's axes.
    View frame{{0, 0, 700}, {0, 0, 0}, {0, 1, 0, 1}};
};

// Records the pointer at window (x, y) and marks a drag; the next frame applies it.
void recordDrag(int x, int y);
// A button pressed or released at window (x, y): a left press starts a drag, a
// left release ends it; other buttons change nothing here.
void recordOrbitButton(int button, int state, int x, int y);
// Sets up the wheel's zoom for the orbit's distance and the planes in
// viewer.view (at start-up with options).
void startZoom();
// Loads view onto the current matrix (the model-view matrix): glLoadIdentity
// and gluLookAt.
void loadView(const View& view);

}  // namespace quorvane::detail
