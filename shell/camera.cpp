#include "shell/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include "geom/fmath.h"

DragMode dragMode = DragMode::Idle;
float pressX = 0, pressY = 0;
float dragX = 0, dragY = 0;
float elevation = 0, azimuth = 0;
float committedElevation = 0, committedAzimuth = 0;

namespace {

constexpr double RadiansPerPixel = 0.003;
constexpr float EyeDistance = 700.0f;

float centredX(int x) { return static_cast<float>(x - WindowCentreX); }
float centredY(int y) { return static_cast<float>(WindowCentreY - y); }

float dragged(float committed, float now, float from) {
    return static_cast<float>(committed - (static_cast<double>(now) - from) * RadiansPerPixel);
}

float limited(float angle) {
    if (angle > AngleLimit) return AngleLimitStored;
    if (angle < -AngleLimit) return -AngleLimitStored;
    return angle;
}

void applyDrag() {
    switch (dragMode) {
    case DragMode::Dragging:
        elevation = limited(dragged(committedElevation, dragY, pressY));
        azimuth = limited(dragged(committedAzimuth, dragX, pressX));
        break;
    case DragMode::Released:
        committedElevation = elevation;
        committedAzimuth = azimuth;
        dragMode = DragMode::Idle;
        break;
    case DragMode::Idle:
    case DragMode::Pressed:
        elevation = committedElevation;
        azimuth = committedAzimuth;
        break;
    }
}

}  // namespace

void onMouseButton(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON) return;
    if (state != GLUT_DOWN) {
        dragMode = DragMode::Released;
        return;
    }
    pressX = centredX(x);
    pressY = centredY(y);
    // A press on the centre pixel is recorded but does not start a drag.
    if (pressX != 0 || pressY != 0) dragMode = DragMode::Pressed;
}

void recordDrag(int x, int y) {
    dragX = centredX(x);
    dragY = centredY(y);
    dragMode = DragMode::Dragging;
}

void updateCamera() {
    applyDrag();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 1.3333333333333333, 100, 1300);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_NORMALIZE);
    glLoadIdentity();
    const float eyeY = floatSin(elevation) * EyeDistance;
    const float h = floatCos(elevation) * EyeDistance;
    const float eyeX = floatSin(azimuth) * h;
    const float eyeZ = floatCos(azimuth) * h;
    gluLookAt(eyeX, eyeY, eyeZ, 0, 0, 0, 0, 1, 0);
}

void resetCamera() {
    dragMode = DragMode::Idle;
    pressX = pressY = dragX = dragY = 0;
    elevation = azimuth = committedElevation = committedAzimuth = 0;
}
