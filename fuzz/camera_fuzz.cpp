// The viewer's callbacks driven by any sequence of mouse buttons (the wheel's
// buttons among them), motion, keys, wheel steps, timer and display frames,
// a scene's own camera and questions about the pointer in the world, with
// window coordinates anywhere in X11's 16-bit range, in the viewer started
// without options or with the default ones (the wheel zooms). After every
// frame both camera angles lie within +-AngleLimitStored (81 degrees as a
// float), the eye is finite, on the orbit at its distance (700 without
// options; with them, from nearPlane to farPlane) and on the positive-Z side,
// or at the scene's own eye, and the frame's matrices and primitives are
// balanced; every ray through the pointer starts at the frame's eye with a
// direction of unit length, and every hit on a plane is finite.
//
// Input: a mode (u8: even without options, odd with), then a list of events,
// each a kind (u8) and its fields: button press or release (button u8, state
// u8, x i16, y i16), motion (x i16, y i16), key (u8), timer frame, display
// frame, wheel step (wheel u8, direction u8, x i16, y i16), camera (u8: even
// setCamera with eye, target and up as 9 f32, odd useOrbitCamera), pointer
// (mouseOnPlane with a point and a normal as 6 f32).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "fail.h"
#include "input.h"
#include "shell/input_state.h"
#include "shell/reset.h"
#include "shell/state.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

constexpr int MaxEvents = 4096;

bool within(float angle) { return angle >= -detail::AngleLimitStored && angle <= detail::AngleLimitStored; }

bool sameBits(float a, double b) {
    const float c = static_cast<float>(b);
    return std::memcmp(&a, &c, sizeof a) == 0;
}

void checkFrame() {
    const detail::CameraState& camera = detail::viewer.camera;
    const detail::ViewState& view = detail::viewer.view;
    if (!within(camera.elevation) || !within(camera.azimuth)) fuzzFail("a camera angle left +-1.4137167");
    if (!within(camera.committedElevation) || !within(camera.committedAzimuth)) fuzzFail("a committed angle left +-1.4137167");
    const double* eye = glState.lookAtEye;
    if (!std::isfinite(eye[0]) || !std::isfinite(eye[1]) || !std::isfinite(eye[2])) fuzzFail("the eye is not finite");
    if (glState.inPrimitive || glState.modelViewDepth != 1 || glState.projectionDepth != 1) fuzzFail("a frame left GL state unbalanced");
    if (camera.sceneView) {
        const Point3 e = camera.scene.eye;
        if (!sameBits(e.x, eye[0]) || !sameBits(e.y, eye[1]) || !sameBits(e.z, eye[2])) fuzzFail("not the scene's eye");
        return;
    }
    const double r = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    if (!view.withOptions && std::fabs(r - 700.0) > 1e-3) fuzzFail("the eye left the sphere of radius 700");
    if (std::fabs(r - camera.distance) > 1e-4 * camera.distance) fuzzFail("the eye is not at the orbit's distance");
    if (!(camera.distance >= view.nearPlane && camera.distance <= view.farPlane)) fuzzFail("the zoom passed a plane");
    if (!(eye[2] > 0)) fuzzFail("the eye left the positive-Z side");
}

void checkPointer(Point3 point, Vector4 normal) {
    const Ray3 ray = mouseRay();
    const Point3 eye = detail::viewer.camera.frame.eye;
    if (std::memcmp(&ray.origin, &eye, sizeof eye) != 0) fuzzFail("the ray does not start at the frame's eye");
    const Vector4 d = ray.direction;
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    if (!(std::fabs(length - 1) < 1e-5) || d.w != 1) fuzzFail("the ray's direction is not of unit length, w = 1");
    Point3 hit{12345, 12345, 12345};
    const Point3 unset = hit;
    const bool found = mouseOnPlane(point, normal, &hit);
    if (found && !(std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z))) fuzzFail("a hit that is not finite");
    if (!found && std::memcmp(&hit, &unset, sizeof hit) != 0) fuzzFail("no hit, but the hit was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    detail::resetViewer();
    resetStandIn(GlMode::Trace);
    char name[] = "fuzz";
    char* argv[] = {name, nullptr};
    if (in.u8() & 1) startViewer(1, argv, drawBouncingFace, ViewerOptions{});
    else startViewer(1, argv);
    for (int e = 0; e < MaxEvents && in.left() > 0; ++e) {
        const long framesBefore = glState.swaps;
        switch (in.u8() % 8) {
        case 0: {
            const int button = in.u8();
            const int state = in.u8() & 1;
            const int x = in.i16(), y = in.i16();
            onMouseButton(button, state, x, y);
            break;
        }
        case 1: {
            const int x = in.i16(), y = in.i16();
            onMouseDrag(x, y);
            break;
        }
        case 2: {
            const unsigned char key = in.u8();
            onKeyboard(key, 0, 0);
            if (pollKey() != key || pollKey() != -1) fuzzFail("the key latch lost a key");
            break;
        }
        case 3: onTimer(0); break;
        case 4: displayFrame(); break;
        case 5: {
            const int wheel = in.u8() & 1, direction = (in.u8() & 1) ? 1 : -1;
            const int x = in.i16(), y = in.i16();
            detail::onMouseWheel(wheel, direction, x, y);
            break;
        }
        case 6: {
            if (in.u8() & 1) {
                useOrbitCamera();
                break;
            }
            float v[9];
            for (float& f : v) f = in.f32();
            setCamera(Point3{v[0], v[1], v[2]}, Point3{v[3], v[4], v[5]}, Vector4{v[6], v[7], v[8], 1});
            break;
        }
        default: {
            float v[6];
            for (float& f : v) f = in.f32();
            checkPointer(Point3{v[0], v[1], v[2]}, Vector4{v[3], v[4], v[5], 1});
            break;
        }
        }
        if (glState.swaps != framesBefore) checkFrame();
    }
    return 0;
}
