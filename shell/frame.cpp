#include <quorvane/shell/frame.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>

#include "shell/camera_state.h"
#include "shell/frame_state.h"
#include "shell/scene_checks.h"

namespace quorvane {

namespace detail {
FrameLoopState frameLoop;
void setScene(void (*drawScene)()) { frameLoop.scene = drawScene; }
}  // namespace detail

using detail::frameLoop;

void displayFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    updateCamera();
    drawAxes(1);
    glPushMatrix();
    detail::runScene(frameLoop.scene);
    glPopMatrix();
    drawAxes(2);
    glutSwapBuffers();
}

void onTimer(int) {
    displayFrame();
    // Counted from the end of the frame, so frames never pile up.
    glutTimerFunc(static_cast<unsigned>(frameLoop.framePeriodMs), onTimer, 0);
}

void onMouseDrag(int x, int y) {
    detail::recordDrag(x, y);
    displayFrame();
}

void setFramePeriod(int milliseconds) { frameLoop.framePeriodMs = milliseconds; }

}  // namespace quorvane
