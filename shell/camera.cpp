#include "shell/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include "geom/fmath.h"
#include "shell/frame.h"

DragMode dragMode = DragMode::Idle;
float pressX = 0, pressY = 0;
float dragX = 0, dragY = 0;
float elevation = 0, azimuth = 0;
float committedElevation = 0, committedAzimuth = 0;

namespace {

// Centre of the 640 x 480 window the viewer opens; not adjusted on resize.
constexpr int CentreX = 320;
constexpr int CentreY = 239;

constexpr double RadiansPerPixel = 0.003;
// 81 degrees: the limit is tested in double and stored as its float rounding.
constexpr double AngleLimit = 1.413716694115407;
constexpr float AngleLimitStored = 1.4137167f;

constexpr float EyeDistance = 700.0f;

float centredX(int x) { return static_cast<float>(x - CentreX); }
float centredY(int y) { return static_cast<float>(CentreY - y); }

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

void onMouseDrag(int x, int y) {
    dragX = centredX(x);
    dragY = centredY(y);
    dragMode = DragMode::Dragging;
    displayFrame();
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
