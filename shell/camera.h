// The orbit camera: left-button drags turn into an elevation and an azimuth,
// each held within +-81 degrees, and the eye sits 700 units from the origin.
#pragma once

enum class DragMode { Idle = 0, Pressed = 1, Dragging = 2, Released = 3 };

// The drag and camera state, file-scope and living for the whole process.
// Positions are centred window coordinates (x right, y up); angles are radians.
extern DragMode dragMode;
extern float pressX, pressY;
extern float dragX, dragY;
extern float elevation, azimuth;
extern float committedElevation, committedAzimuth;

// GLUT mouse callback: a left press starts a drag, a left release ends it.
void onMouseButton(int button, int state, int x, int y);
// GLUT motion callback: records the pointer, marks a drag and draws a frame at once.
void onMouseDrag(int x, int y);
// Applies the drag to the angles, loads the projection and the view.
// Leaves the model-view matrix current.
void updateCamera();
