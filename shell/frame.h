// The frame loop: one frame is camera, rear axes, scene, front axes, swap.
#pragma once

namespace quorvane {

// Draws one complete frame and swaps the buffers. GLUT display callback.
void displayFrame();
// GLUT timer callback: draws a frame, then re-arms with the current period.
void onTimer(int value);
// GLUT motion callback: records the pointer, marks a drag and draws a frame at once.
void onMouseDrag(int x, int y);
// Sets the delay the frame timer re-arms with, from the next re-arm on
// (default 20 ms). Stored as given.
void setFramePeriod(int milliseconds);

}  // namespace quorvane
