// Internal to the libraries: for tests and fuzz targets that run many viewers
// in one process.
#pragma once

namespace quorvane::detail {

// Puts everything the viewer keeps (state.h: the drag and the angles, the key
// latch and the input, the frame count and the clock, the options, the frame
// period, the scene slot with the bouncing face in it, the screenshots asked
// for) back to its start-up value, and with it the face's bounce and, with
// checks, the mistakes counted so far.
void resetViewer();

}  // namespace quorvane::detail
