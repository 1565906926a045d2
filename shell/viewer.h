// The viewer: one window, the frame loop, the orbit camera and the key latch.
// Scene code reads keys with pollKey() and sets the pace with setFramePeriod().
#pragma once

#include <quorvane/shell/frame.h>
#include <quorvane/shell/keys.h>

namespace quorvane {

// The window's title.
constexpr const char* ViewerTitle = "Quorvane - Computer Science";

// Opens the window, wires the callbacks and runs GLUT's loop with drawScene in
// the scene slot of every frame: called between the rear and the front axes,
// inside a push and pop of the model-view matrix, with the camera's view on it.
// argv goes to glutInit unchanged. Returns 0 only if the loop ever returns.
// A null drawScene is reported on stderr and ends the process with status 1
// before any window opens.
int startViewer(int argc, char** argv, void (*drawScene)());
// The same with the bouncing face as the scene.
int startViewer(int argc, char** argv);

}  // namespace quorvane
