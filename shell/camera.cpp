#include <quorvane/shell/camera.h>

#include <quorvane/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <quorvane/geom/angles.h>
#include <quorvane/geom/fmath.h>
#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "draw/value_checks.h"
#include "shell/callbacks.h"
#include "shell/state.h"

namespace quorvane {

namespace {

using detail::viewer;
using detail::WindowCentreX;
using detail::WindowCentreY;

constexpr double RadiansPerPixel = 0.003;

// The centre is the 640 x 480 window's, whatever its size, unless the viewer
// was started with options: then it is the centre of the window as it is now.
int centreX() { return viewer.view.withOptions ? viewer.view.width / 2 : WindowCentreX; }
int centreY() { return viewer.view.withOptions ? viewer.view.height / 2 - 1 : WindowCentreY; }
float centredX(int x) { return static_cast<float>(x - centreX()); }
float centredY(int y) { return static_cast<float>(centreY() - y); }

// Moving 100 pixels right lowers the azimuth by 0.3 radians. The sum is done in double and rounded
// to float once.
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

// The orbit's distance after level steps toward the target: the distance the
// options gave, times ZoomStep once per step (divided once per step away),
// in double, held between the planes and rounded once to float. Counted step
// by step, so that steps in and as many out come back to the very same bits.
float distanceAt(int level) {
    const detail::ViewState& view = viewer.view;
    double d = view.distance;
    for (int i = 0; i < level; ++i) d *= detail::ZoomStep;
    for (int i = 0; i > level; --i) d /= detail::ZoomStep;
    if (d < view.nearPlane) d = view.nearPlane;
    if (d > view.farPlane) d = view.farPlane;
    return static_cast<float>(d);
}

// The wheel's steps of this frame move the orbit's eye (with the zoom option,
// while the orbit is the camera), never past the near or the far plane.
void applyZoom() {
    detail::CameraState& c = viewer.camera;
    const int steps = viewer.input.wheelInFrame;
    if (!viewer.view.zoom || c.sceneView || steps == 0) return;
    long long level = static_cast<long long>(c.zoomLevel) + steps;
    if (level > c.nearestLevel) level = c.nearestLevel;
    if (level < c.farthestLevel) level = c.farthestLevel;
    c.zoomLevel = static_cast<int>(level);
    c.distance = distanceAt(c.zoomLevel);
}

detail::View orbitView() {
    const detail::CameraState& camera = viewer.camera;
    const float eyeY = floatSin(camera.elevation) * camera.distance;
    const float h = floatCos(camera.elevation) * camera.distance;
    const float eyeX = floatSin(camera.azimuth) * h;
    const float eyeZ = floatCos(camera.azimuth) * h;
    return detail::View{{eyeX, eyeY, eyeZ}, {0, 0, 0}, {0, 1, 0, 1}};
}

// A view's axes as gluLookAt makes them, in double: f from the eye toward
// the target, s to the right (f x up), u up the screen (s x f), f and s of
// unit length.
struct Basis {
    double f[3], s[3], u[3];
};

double length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void crossed(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// False when the view has no basis: the eye at the target, or up along the
// line of sight (gluLookAt would then load a matrix of NaNs).
bool basisOf(const detail::View& v, Basis& b) {
    const double up[3] = {v.up.x, v.up.y, v.up.z};
    b.f[0] = static_cast<double>(v.target.x) - v.eye.x;
    b.f[1] = static_cast<double>(v.target.y) - v.eye.y;
    b.f[2] = static_cast<double>(v.target.z) - v.eye.z;
    const double fl = length(b.f);
    if (!(fl > 0) || !std::isfinite(fl)) return false;
    for (double& x : b.f) x /= fl;
    crossed(b.f, up, b.s);
    const double sl = length(b.s);
    if (!(sl > 0) || !std::isfinite(sl)) return false;
    for (double& x : b.s) x /= sl;
    crossed(b.s, b.f, b.u);
    return true;
}

#if QUORVANE_CHECKS
std::string triple(double x, double y, double z) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", x, y, z);
    return text;
}

void reportCameraLooksNowhere(const detail::View& v) {
    const bool atTarget = v.eye.x == v.target.x && v.eye.y == v.target.y && v.eye.z == v.target.z;
    const std::string what =
        atTarget ? "an eye at its target, " + triple(v.eye.x, v.eye.y, v.eye.z) + ", so it looks nowhere"
                 : "an up " + triple(v.up.x, v.up.y, v.up.z) +
                       " along the line from the eye to the target, so no way is up on the screen";
    detail::reportMistake("a camera that looks nowhere",
                          "setCamera was given " + what + "; the view stays as it was",
                          "Give an eye apart from its target and an up that is not along the line between them, "
                          "as in setCamera(makePoint3(0, 100, 500), makePoint3(0, 0, 0), makeVector4(0, 1, 0)).",
                          "a-camera-that-looks-nowhere");
}
#endif

}  // namespace

void detail::recordOrbitButton(int button, int state, int x, int y) {
    CameraState& camera = viewer.camera;
    if (button != ButtonLeft || !viewer.view.orbit || camera.sceneView) return;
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
    if (!viewer.view.orbit || viewer.camera.sceneView) return;
    CameraState& camera = viewer.camera;
    camera.dragX = centredX(x);
    camera.dragY = centredY(y);
    camera.dragMode = DragMode::Dragging;
}

void detail::startZoom() {
    const ViewState& view = viewer.view;
    CameraState& camera = viewer.camera;
    // The levels where the distance first reaches each plane; the options
    // were checked to be finite, with the distance between the planes.
    int level = 0;
    for (double d = view.distance; d > view.nearPlane; d *= ZoomStep) ++level;
    camera.nearestLevel = level;
    level = 0;
    for (double d = view.distance; d < view.farPlane; d /= ZoomStep) --level;
    camera.farthestLevel = level;
    camera.zoomLevel = 0;
    camera.distance = view.distance;
    camera.frame = camera.sceneView ? camera.scene : orbitView();
}

void detail::loadView(const View& v) {
    glLoadIdentity();
    gluLookAt(v.eye.x, v.eye.y, v.eye.z, v.target.x, v.target.y, v.target.z, v.up.x, v.up.y, v.up.z);
}

void updateCamera() {
    applyDrag();
    applyZoom();
    const detail::ViewState& view = viewer.view;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_NORMALIZE);
    detail::CameraState& camera = viewer.camera;
    camera.frame = camera.sceneView ? camera.scene : orbitView();
    detail::loadView(camera.frame);
}

void setCamera(Point3 eye, Point3 target, Vector4 up) {
    TOOLKIT_CHECK(detail::checkFiniteValues("setCamera", "eye", {eye.x, eye.y, eye.z}));
    TOOLKIT_CHECK(detail::checkFiniteValues("setCamera", "target", {target.x, target.y, target.z}));
    TOOLKIT_CHECK(detail::checkFiniteValues("setCamera", "up", {up.x, up.y, up.z}));
    const detail::View view{eye, target, up};
    Basis basis;
    if (!basisOf(view, basis)) {
        TOOLKIT_CHECK(reportCameraLooksNowhere(view));
        return;
    }
    detail::CameraState& camera = viewer.camera;
    // A drag going on ends where it is: the orbit takes no input meanwhile.
    camera.committedElevation = camera.elevation;
    camera.committedAzimuth = camera.azimuth;
    camera.dragMode = DragMode::Idle;
    camera.sceneView = true;
    camera.scene = view;
}

void useOrbitCamera() { viewer.camera.sceneView = false; }

Ray3 mouseRay() {
    const Point2 pointer = mousePosition();
    const detail::ViewState& view = viewer.view;
    const detail::View& v = viewer.camera.frame;
    int width = 0, height = 0;
    detail::windowSize(width, height);
    Basis b;
    if (width <= 0 || height <= 0 || !basisOf(v, b)) return Ray3{v.eye, {0, 0, -1, 1}};
    // The middle of the pointer's pixel (window pixels from the top left),
    // in the viewport's -1 .. 1 across and up.
    const double column = static_cast<double>(pointer.x) + view.width / 2 + 0.5;
    const double row = view.height / 2 - 1 - static_cast<double>(pointer.y) + 0.5;
    const double across = 2 * column / width - 1, up = 1 - 2 * row / height;
    // The perspective's half height at one unit from the eye: tan(fov / 2),
    // from the float sine and cosine, which are the same bits everywhere.
    const float half = static_cast<float>(static_cast<double>(view.fieldOfView) * (detail::PiDouble / 360.0));
    const double t = static_cast<double>(floatSin(half)) / floatCos(half);
    const double x = across * t * view.aspect, y = up * t;
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = x * b.s[i] + y * b.u[i] + b.f[i];
    const double l = length(d);
    return Ray3{v.eye, {static_cast<float>(d[0] / l), static_cast<float>(d[1] / l), static_cast<float>(d[2] / l), 1}};
}

bool mouseOnPlane(Point3 point, Vector4 normal, Point3* hit) {
    TOOLKIT_CHECK(detail::checkPlane("mouseOnPlane", point, normal, hit));
    const Ray3 ray = mouseRay();
    const Point3 o = ray.origin;
    const Vector4 d = ray.direction;
    const double facing = static_cast<double>(normal.x) * d.x + static_cast<double>(normal.y) * d.y +
                          static_cast<double>(normal.z) * d.z;
    if (!(facing != 0)) return false;  // parallel (a zero normal too), or not a number
    const double ahead = (static_cast<double>(normal.x) * (static_cast<double>(point.x) - o.x) +
                          static_cast<double>(normal.y) * (static_cast<double>(point.y) - o.y) +
                          static_cast<double>(normal.z) * (static_cast<double>(point.z) - o.z)) /
                         facing;
    if (!(ahead >= 0)) return false;  // behind the eye
    const Point3 at{static_cast<float>(o.x + ahead * d.x), static_cast<float>(o.y + ahead * d.y),
                    static_cast<float>(o.z + ahead * d.z)};
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return false;
    if (hit != nullptr) *hit = at;
    return true;
}

}  // namespace quorvane
