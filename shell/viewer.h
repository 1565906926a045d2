// The viewer: one window, the frame loop, the orbit camera and the key latch.
// Scene code reads keys with pollKey() and sets the pace with setFramePeriod().
#pragma once

#include "shell/axes.h"
#include "shell/camera.h"
#include "shell/frame.h"
#include "shell/keys.h"

// The window's title.
constexpr const char* ViewerTitle = "Quorvane - Computer Science";

// Opens the window, wires the callbacks and runs GLUT's loop; argv goes to
// glutInit unchanged. Returns 0 only if the loop ever returns.
int startViewer(int argc, char** argv);
