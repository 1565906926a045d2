#include <quorvane/shell/frame.h>

#include <quorvane/gl.h>

#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>

#include "shell/camera_state.h"
#include "shell/clock_state.h"
#include "shell/frame_state.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/scene_guard.h"
#include "shell/view_state.h"

namespace quorvane {

namespace detail {
FrameLoopState frameLoop;
void setScene(void (*drawScene)()) { frameLoop.scene = drawScene; }
}  // namespace detail

using detail::frameLoop;

namespace {

// Draws the frame and notes when it ended and how long it took, for the
// next motion event to tell whether it waited behind this frame.
void drawTimedMotionFrame(int startMs) {
    displayFrame();
    const int endMs = glutGet(GLUT_ELAPSED_TIME);
    frameLoop.lastFrameForMotion = true;
    frameLoop.motionFrameEndMs = endMs;
    frameLoop.motionFrameMs = endMs - startMs;
}

}  // namespace

void displayFrame() {
    const detail::ViewState& view = detail::view;
    // A redisplay asked for by merged motion events is a frame for motion.
    const bool merged = frameLoop.mergedFramePending;
    const int startMs = merged ? glutGet(GLUT_ELAPSED_TIME) : 0;
    frameLoop.mergedFramePending = false;
    frameLoop.lastFrameForMotion = false;

    glClear(view.depthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    if (view.depthTest) glEnable(GL_DEPTH_TEST);
    detail::beginRecordedFrame(detail::clock.frames + 1);
    detail::beginClockFrame();
    detail::beginInputFrame();
    updateCamera();
    if (view.axes) drawAxes(1);
    glPushMatrix();
    detail::drawGuardedScene(frameLoop.scene, detail::clock.frames);
    glPopMatrix();
    if (view.axes) drawAxes(2);
    if (view.depthTest) glDisable(GL_DEPTH_TEST);
    if (frameLoop.finishFrame != nullptr) frameLoop.finishFrame();
    glutSwapBuffers();
    detail::endRecordedFrame();

    if (merged) {
        const int endMs = glutGet(GLUT_ELAPSED_TIME);
        frameLoop.lastFrameForMotion = true;
        frameLoop.motionFrameEndMs = endMs;
        frameLoop.motionFrameMs = endMs - startMs;
    }
}

void onTimer(int) {
    displayFrame();
    // Counted from the end of the frame, so frames never pile up.
    glutTimerFunc(static_cast<unsigned>(frameLoop.framePeriodMs), onTimer, 0);
}

// Each motion event draws its frame at once, unless the viewer is behind the
// pointer: when the event comes sooner after the last frame for motion ended
// than that frame took to draw, it waited in GLUT's queue while that frame was
// drawn, and so may others behind it. Then the position is only recorded, and
// one frame is drawn with the latest position once GLUT has read every event
// waiting (a redisplay). A scene slower than the mouse thus never falls more
// than about a frame behind it, while at ordinary rates every event still
// draws its own frame.
void onMouseDrag(int x, int y) {
    detail::recordedMove(x, y);
    detail::recordDrag(x, y);
    const int nowMs = glutGet(GLUT_ELAPSED_TIME);
    const bool behind = frameLoop.lastFrameForMotion && nowMs - frameLoop.motionFrameEndMs < frameLoop.motionFrameMs;
    if (!behind) {
        drawTimedMotionFrame(nowMs);
        return;
    }
    if (!frameLoop.mergedFramePending) {
        frameLoop.mergedFramePending = true;
        glutPostRedisplay();
    }
}

// A frame that merged motion is owed is drawn before a left press or release
// is taken, so that the drag's last positions reach the camera before the
// press or release changes the drag, as when every motion event drew its frame.
void onMouseButton(int button, int state, int x, int y) {
    if (frameLoop.mergedFramePending && button == GLUT_LEFT_BUTTON) displayFrame();
    detail::recordedButton(button, state, x, y);
    detail::recordButton(button, state, x, y);
    detail::recordOrbitButton(button, state, x, y);
}

void setFramePeriod(int milliseconds) { frameLoop.framePeriodMs = milliseconds; }

}  // namespace quorvane
