// The frame loop: one frame is camera, rear axes, scene, front axes, swap.
#pragma once

// Draws one complete frame and swaps the buffers. GLUT display callback.
void displayFrame();
// GLUT timer callback: draws a frame, then re-arms with the current period.
void onTimer(int value);
// GLUT motion callback: records the pointer, marks a drag and draws a frame at once.
void onMouseDrag(int x, int y);
// Puts drawScene in the scene slot of every frame from the next one on. The
// slot holds drawBouncingFace until a program installs another scene.
void setScene(void (*drawScene)());
// Sets the delay the frame timer re-arms with, from the next re-arm on (default 20 ms).
void setFramePeriod(int milliseconds);

// The current frame period in milliseconds.
extern int framePeriodMs;

// Puts the frame period and the scene slot back to their start-up values.
void resetFrameLoop();
