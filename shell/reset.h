// Internal to the libraries: for tests and fuzz targets that run many viewers
// in one process.
#pragma once

namespace quorvane::detail {

// Puts every piece of the viewer's state back to its start-up value: the drag
// and the angles, the key latch and the input, the frame count and the clock,
// the options, the frame period and the scene slot (the bouncing face), the
// bounce, and with checks the mistakes counted so far.
void resetViewer();

}  // namespace quorvane::detail
