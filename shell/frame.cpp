#include <quorvane/shell/frame.h>

#include <quorvane/gl.h>

#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>

#include "shell/input_record.h"
#include "shell/platform.h"
#include "shell/scene_guard.h"
#include "shell/state.h"

namespace quorvane {

namespace detail {

void setScene(void (*drawScene)()) { viewer.scene = drawScene; }

// The front axes drawn where the scene is (inside its push), from the frame's
// view without the scene's moves.
void drawFrontAxes() {
    FrameLoopState& loop = viewer.frameLoop;
    if (loop.frontAxesDrawn) return;
    loop.frontAxesDrawn = true;
    if (!viewer.view.axes) return;
    glPushMatrix();
    loadView(viewer.camera.frame);
    drawAxes(2);
    glPopMatrix();
}

}  // namespace detail

namespace {

using detail::platform;
using detail::viewer;

// The scene of a frame, marked as running (the overlay's calls work only
// there), with an overlay it left open closed after it.
void runFrameScene() {
    viewer.frameLoop.inScene = true;
    viewer.scene();
    detail::closeOverlayLeftOpen();
    viewer.frameLoop.inScene = false;
}

// Draws the frame and notes when it ended and how long it took, for the
// next motion event to tell whether it waited behind this frame.
void drawTimedMotionFrame(int startMs) {
    displayFrame();
    const int endMs = platform().now();
    detail::FrameLoopState& loop = viewer.frameLoop;
    loop.lastFrameForMotion = true;
    loop.motionFrameEndMs = endMs;
    loop.motionFrameMs = endMs - startMs;
}

}  // namespace

void displayFrame() {
    const detail::ViewState& view = viewer.view;
    detail::FrameLoopState& loop = viewer.frameLoop;
    // A redisplay asked for by merged motion events is a frame for motion.
    const bool merged = loop.mergedFramePending;
    const int startMs = merged ? platform().now() : 0;
    loop.mergedFramePending = false;
    loop.lastFrameForMotion = false;

    glClear(view.depthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    if (view.depthTest) glEnable(GL_DEPTH_TEST);
    detail::beginRecordedFrame(viewer.clock.frames + 1);
    detail::beginClockFrame();
    detail::beginInputFrame();
    updateCamera();
    if (view.axes) drawAxes(1);
    loop.frontAxesDrawn = false;
    glPushMatrix();
    detail::drawGuardedScene(runFrameScene, viewer.clock.frames);
    glPopMatrix();
    if (view.axes && !loop.frontAxesDrawn) drawAxes(2);
    if (view.depthTest) glDisable(GL_DEPTH_TEST);
    if (viewer.host.overlay != nullptr) viewer.host.overlay();
    if (!viewer.screenshots.empty()) {
        platform().saveFrame(viewer.screenshots);
        viewer.screenshots.clear();
    }
    platform().present();
    detail::endRecordedFrame();

    if (merged) {
        const int endMs = platform().now();
        loop.lastFrameForMotion = true;
        loop.motionFrameEndMs = endMs;
        loop.motionFrameMs = endMs - startMs;
    }
}

void onTimer(int) {
    displayFrame();
    // Counted from the end of the frame, so frames never pile up.
    platform().setTimer(static_cast<unsigned>(viewer.frameLoop.framePeriodMs), onTimer, 0);
}

// Each motion event draws its frame at once, unless the viewer is behind the
// pointer: when the event comes sooner after the last frame for motion ended
// than that frame took to draw, it waited in the platform's queue while that
// frame was drawn, and so may others behind it. Then the position is only
// recorded, and one frame is drawn with the latest position once the platform
// has read every event waiting (a redisplay). A scene slower than the mouse
// thus never falls more than about a frame behind it, while at ordinary rates
// every event still draws its own frame.
void onMouseDrag(int x, int y) {
    detail::recordedMove(x, y);
    detail::recordDrag(x, y);
    detail::FrameLoopState& loop = viewer.frameLoop;
    const int nowMs = platform().now();
    const bool behind = loop.lastFrameForMotion && nowMs - loop.motionFrameEndMs < loop.motionFrameMs;
    if (!behind) {
        drawTimedMotionFrame(nowMs);
        return;
    }
    if (!loop.mergedFramePending) {
        loop.mergedFramePending = true;
        platform().redisplay();
    }
}

// A frame that merged motion is owed is drawn before a left press or release
// is taken, so that the drag's last positions reach the camera before the
// press or release changes the drag, as when every motion event drew its frame.
void onMouseButton(int button, int state, int x, int y) {
    if (viewer.frameLoop.mergedFramePending && button == detail::ButtonLeft) displayFrame();
    detail::recordedButton(button, state, x, y);
    detail::recordButton(button, state, x, y);
    detail::recordOrbitButton(button, state, x, y);
}

void setFramePeriod(int milliseconds) { viewer.frameLoop.framePeriodMs = milliseconds; }

}  // namespace quorvane
