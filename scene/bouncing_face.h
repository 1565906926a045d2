// The scene: a cartoon face bouncing up and down under integer gravity.
#pragma once

namespace quorvane {

// Advances the bounce one step, translates the model-view matrix to the new
// height (the caller pops it) and draws the face; black stays current.
void drawBouncingFace();

}  // namespace quorvane
