// Internal to the libraries (tests include it): the overlay's state, what
// beginOverlay found and endOverlay puts back.
#pragma once

namespace quorvane::detail {

struct OverlayState {
    bool open = false;
    int matrixMode = 0;  // a GLenum
    bool depthTest = false, lighting = false;
    float color[4] = {1, 1, 1, 1};
};

// After the scene: an overlay it left open is closed (and, with checks, reported).
void closeOverlayLeftOpen();

}  // namespace quorvane::detail
