#include "shell/frame.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include "scene/bouncing_face.h"
#include "shell/axes.h"
#include "shell/camera.h"
#include "shell/scene_checks.h"

int framePeriodMs = 20;

namespace {
void (*scene)() = drawBouncingFace;
}  // namespace

void setScene(void (*drawScene)()) { scene = drawScene; }

void displayFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    updateCamera();
    drawAxes(1);
    glPushMatrix();
    runScene(scene);
    glPopMatrix();
    drawAxes(2);
    glutSwapBuffers();
}

void onTimer(int) {
    displayFrame();
    // Counted from the end of the frame, so frames never pile up.
    glutTimerFunc(static_cast<unsigned>(framePeriodMs), onTimer, 0);
}

void onMouseDrag(int x, int y) {
    recordDrag(x, y);
    displayFrame();
}

void setFramePeriod(int milliseconds) { framePeriodMs = milliseconds; }

void resetFrameLoop() {
    framePeriodMs = 20;
    scene = drawBouncingFace;
}
