// The key latch: the last key pressed in the window, held for scene code to poll.
#pragma once

namespace quorvane {

// GLUT keyboard callback: latches key, replacing any key not yet polled.
void onKeyboard(unsigned char key, int x, int y);
// Returns the latched key code 0-255 (-1 if none is waiting) and clears the latch.
int pollKey();

}  // namespace quorvane
