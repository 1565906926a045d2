// Internal to the libraries (tests include it): the frame loop's state.
#pragma once

namespace quorvane::detail {

struct FrameLoopState {
    int framePeriodMs = 20;  // the delay the frame timer re-arms with

    // Motion events that come while the viewer is behind the pointer are
    // merged into one frame drawn once the platform has read them all (see
    // onMouseDrag).
    bool lastFrameForMotion = false;  // the last frame drawn was for pointer motion
    int motionFrameEndMs = 0;         // when that frame ended, on the platform's clock
    int motionFrameMs = 0;            // and how long it took
    bool mergedFramePending = false;  // a redisplay for merged motion is on its way

    bool inScene = false;         // the scene function of a frame is running
    bool frontAxesDrawn = false;  // this frame's front axes are drawn (by its first beginOverlay)
};

// Draws the front axes of the frame being drawn now, if they are not yet:
// the first beginOverlay does, so that the overlay lies over them.
void drawFrontAxes();

// Puts drawScene in the scene slot of every frame from the next one on.
void setScene(void (*drawScene)());

}  // namespace quorvane::detail
