#include <quorvane/shell/camera.h>

#include <quorvane/gl.h>

#include <quorvane/geom/fmath.h>

#include "shell/callbacks.h"
#include "shell/state.h"

namespace quorvane {

namespace {

using detail::viewer;
using detail::WindowCentreX;
using detail::WindowCentreY;

constexpr double RadiansPerPixel = 0.003;
constexpr float EyeDistance = 700.0f;

// The centre is the 640 x 480 window's, whatever its size, unless the viewer
// was started with options: then it is the centre of the window as it is now.
int centreX() { return viewer.view.withOptions ? viewer.view.width / 2 : WindowCentreX; }
int centreY() { return viewer.view.withOptions ? viewer.view.height / 2 - 1 : WindowCentreY; }
float centredX(int x) { return static_cast<float>(x - centreX()); }
float centredY(int y) { return static_cast<float>(centreY() - y); }

float dragged(float committed, float now, float from) {
    return static_cast<float>(committed - (static_cast<double>(now) - from) * RadiansPerPixel);
}

float limited(float angle) {
    if (angle > detail::AngleLimit) return detail::AngleLimitStored;
    if (angle < -detail::AngleLimit) return -detail::AngleLimitStored;
    return angle;
}

void applyDrag() {
    detail::CameraState& c = viewer.camera;
    switch (c.dragMode) {
    case DragMode::Dragging:
        c.elevation = limited(dragged(c.committedElevation, c.dragY, c.pressY));
        c.azimuth = limited(dragged(c.committedAzimuth, c.dragX, c.pressX));
        break;
    case DragMode::Released:
        c.committedElevation = c.elevation;
        c.committedAzimuth = c.azimuth;
        c.dragMode = DragMode::Idle;
        break;
    case DragMode::Idle:
    case DragMode::Pressed:
        c.elevation = c.committedElevation;
        c.azimuth = c.committedAzimuth;
        break;
    }
}

}  // namespace

void detail::recordOrbitButton(int button, int state, int x, int y) {
    CameraState& camera = viewer.camera;
    if (button != ButtonLeft || !viewer.view.orbit) return;
    if (state != ButtonDown) {
        camera.dragMode = DragMode::Released;
        return;
    }
    camera.pressX = centredX(x);
    camera.pressY = centredY(y);
    // A press on the centre pixel is recorded but does not start a drag.
    if (camera.pressX != 0 || camera.pressY != 0) camera.dragMode = DragMode::Pressed;
}

void detail::recordDrag(int x, int y) {
    recordPointer(x, y);
    if (!viewer.view.orbit) return;
    CameraState& camera = viewer.camera;
    camera.dragX = centredX(x);
    camera.dragY = centredY(y);
    camera.dragMode = DragMode::Dragging;
}

void updateCamera() {
    applyDrag();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, viewer.view.aspect, 100, 1300);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_NORMALIZE);
    glLoadIdentity();
    const detail::CameraState& camera = viewer.camera;
    const float eyeY = floatSin(camera.elevation) * EyeDistance;
    const float h = floatCos(camera.elevation) * EyeDistance;
    const float eyeX = floatSin(camera.azimuth) * h;
    const float eyeZ = floatCos(camera.azimuth) * h;
    gluLookAt(eyeX, eyeY, eyeZ, 0, 0, 0, 0, 1, 0);
}

}  // namespace quorvane
