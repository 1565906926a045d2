// Internal to the libraries (tests include it): the frame loop's state.
#pragma once

#include <quorvane/scene/bouncing_face.h>

namespace quorvane::detail {

struct FrameLoopState {
    int framePeriodMs = 20;  // the delay the frame timer re-arms with
    // What each frame draws between the axes: the face until a program
    // installs its own scene.
    void (*scene)() = drawBouncingFace;
};
extern FrameLoopState frameLoop;

// Puts drawScene in the scene slot of every frame from the next one on.
void setScene(void (*drawScene)());

}  // namespace quorvane::detail
