// The key latch: the last key pressed in the window, held for scene code to poll.
#pragma once

// The latched key code 0-255, or -1 when none is waiting.
extern int lastKey;

// GLUT keyboard callback: latches key, replacing any key not yet polled.
void onKeyboard(unsigned char key, int x, int y);
// Returns the latched key (-1 if none) and clears the latch.
int pollKey();
