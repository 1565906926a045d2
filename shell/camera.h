// The orbit camera: left-button drags turn into an elevation and an azimuth,
// each held within +-81 degrees, and the eye sits 700 units from the origin.
#pragma once

enum class DragMode { Idle = 0, Pressed = 1, Dragging = 2, Released = 3 };

// The window pixel centred coordinates count from: the centre of the 640 x 480
// window the viewer opens, not adjusted on resize.
constexpr int WindowCentreX = 320;
constexpr int WindowCentreY = 239;

// 81 degrees, the limit of either angle: tested in double, stored as its
// float rounding.
constexpr double AngleLimit = 1.413716694115407;
constexpr float AngleLimitStored = 1.4137167f;

// The drag and camera state, file-scope and living for the whole process.
// Positions are centred window coordinates (x right, y up); angles are radians.
extern DragMode dragMode;
extern float pressX, pressY;
extern float dragX, dragY;
extern float elevation, azimuth;
extern float committedElevation, committedAzimuth;

// GLUT mouse callback: a left press starts a drag, a left release ends it.
void onMouseButton(int button, int state, int x, int y);
// Records the pointer at window (x, y) and marks a drag; the next frame applies it.
void recordDrag(int x, int y);
// Applies the drag to the angles, loads the projection and the view.
// Leaves the model-view matrix current.
void updateCamera();
// Puts the drag state and the angles back to their start-up values.
void resetCamera();
