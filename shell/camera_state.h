// Internal to the libraries (tests include it): the orbit camera's state.
#pragma once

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

// The drag and the angles (part of the viewer's state, state.h). Positions
// are centred window coordinates (x right, y up); angles are radians.
struct CameraState {
    DragMode dragMode = DragMode::Idle;
    float pressX = 0, pressY = 0;
    float dragX = 0, dragY = 0;
    float elevation = 0, azimuth = 0;
    float committedElevation = 0, committedAzimuth = 0;
};

// Records the pointer at window (x, y) and marks a drag; the next frame applies it.
void recordDrag(int x, int y);
// A button pressed or released at window (x, y): a left press starts a drag, a
// left release ends it; other buttons change nothing here.
void recordOrbitButton(int button, int state, int x, int y);

}  // namespace quorvane::detail
