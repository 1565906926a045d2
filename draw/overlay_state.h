// Internal to the libraries: whether the toolkit is drawing into the viewer's
// overlay (shell/overlay.cpp sets it between beginOverlay and endOverlay).
// There one unit is one window pixel and a whole-number coordinate is the
// middle of a pixel, so a call that places pixels itself (an image) asks it.
// Kept in the toolkit, which the viewer's shell is built on, so that the
// toolkit's own calls can read it; reset with the viewer (shell/reset.cpp).
#pragma once

namespace quorvane::detail {

extern bool drawingInOverlay;

}  // namespace quorvane::detail
