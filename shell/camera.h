// The orbit camera: left-button drags turn into an elevation and an azimuth,
// each held within +-81 degrees, and the eye sits 700 units from the origin.
#pragma once

namespace quorvane {

// The state of the left-button drag.
enum class DragMode { Idle = 0, Pressed = 1, Dragging = 2, Released = 3 };

// GLUT mouse callback: a left press starts a drag, a left release ends it.
// (Defined with the frame loop: it may first draw a frame motion is owed.)
void onMouseButton(int button, int state, int x, int y);
// Applies the drag to the angles, loads the projection and the view.
// Leaves the model-view matrix current. Called by displayFrame.
void updateCamera();

}  // namespace quorvane
