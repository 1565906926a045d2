// Internal to the libraries (tests include it): the overlay's state, what
// beginOverlay found and endOverlay puts back. Whether one is open is the
// toolkit's flag (draw/overlay_state.h), which its own calls read too.
#pragma once

namespace quorvane::detail {

struct OverlayState {
    int matrixMode = 0;  // a GLenum
    bool depthTest = false, lighting = false;
    float color[4] = {1, 1, 1, 1};
};

// After the scene: an overlay it left open is closed (and, with checks, reported).
void closeOverlayLeftOpen();

}  // namespace quorvane::detail
