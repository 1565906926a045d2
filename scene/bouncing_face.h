// The scene: a cartoon face bouncing up and down under integer gravity.
#pragma once

// The bounce state, file-scope for the whole process: the change of height
// applied in the next step, and the face centre's height on Y (world units).
extern int bounceVelocity;
extern int bouncePosition;

// One bounce step in integers: gravity of one unit per frame per frame, and a
// reflection about the floor at -100. drawBouncingFace() takes exactly one.
void advanceBounce();
// Puts the bounce back to its start-up state: velocity 10, height 0.
void resetBounce();

// Advances the bounce one step, translates the model-view matrix to the new
// height (the caller pops it) and draws the face; black stays current.
void drawBouncingFace();
