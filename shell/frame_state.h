// Internal to the libraries (tests include it): the frame loop's state.
#pragma once

#include <quorvane/scene/bouncing_face.h>

namespace quorvane::detail {

struct FrameLoopState {
    int framePeriodMs = 20;  // the delay the frame timer re-arms with
    // What each frame draws between the axes: the face until a program
    // installs its own scene.
    void (*scene)() = drawBouncingFace;
    // Called once a frame is complete, before the buffers are swapped (the
    // screenshot a scene asked for); null when nothing is to be done.
    void (*finishFrame)() = nullptr;

    // Motion events that come while the viewer is behind the pointer are
    // merged into one frame drawn when GLUT has read them all (see onMouseDrag).
    bool lastFrameForMotion = false;  // the last frame drawn was for pointer motion
    int motionFrameEndMs = 0;         // when that frame ended, on GLUT's clock
    int motionFrameMs = 0;            // and how long it took
    bool mergedFramePending = false;  // a redisplay for merged motion is on its way
};
extern FrameLoopState frameLoop;

// Puts drawScene in the scene slot of every frame from the next one on.
void setScene(void (*drawScene)());

}  // namespace quorvane::detail
