// The viewer's callbacks driven by any sequence of mouse buttons, motion,
// keys, timer and display frames, with window coordinates anywhere in X11's
// 16-bit range. After every frame both camera angles lie within +-AngleLimitStored
// (81 degrees as a float), the eye is finite, 700 units from the origin and on
// the positive-Z side, and the frame's matrices and primitives are balanced.
//
// Input: a list of events, each a kind (u8) and its fields: button press or
// release (button u8, state u8, x i16, y i16), motion (x i16, y i16), key (u8),
// timer frame, display frame.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "fail.h"
#include "input.h"
#include "shell/state.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

constexpr int MaxEvents = 4096;

bool within(float angle) { return angle >= -detail::AngleLimitStored && angle <= detail::AngleLimitStored; }

void checkFrame() {
    if (!within(detail::viewer.camera.elevation) || !within(detail::viewer.camera.azimuth)) fuzzFail("a camera angle left +-1.4137167");
    if (!within(detail::viewer.camera.committedElevation) || !within(detail::viewer.camera.committedAzimuth)) fuzzFail("a committed angle left +-1.4137167");
    const double* eye = glState.lookAtEye;
    if (!std::isfinite(eye[0]) || !std::isfinite(eye[1]) || !std::isfinite(eye[2])) fuzzFail("the eye is not finite");
    const double r = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    if (std::fabs(r - 700.0) > 1e-3) fuzzFail("the eye left the sphere of radius 700");
    if (!(eye[2] > 0)) fuzzFail("the eye left the positive-Z side");
    if (glState.inPrimitive || glState.modelViewDepth != 1 || glState.projectionDepth != 1) fuzzFail("a frame left GL state unbalanced");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    detail::resetViewer();
    resetStandIn(GlMode::Trace);
    for (int e = 0; e < MaxEvents && in.left() > 0; ++e) {
        const long framesBefore = glState.swaps;
        switch (in.u8() % 5) {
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
        default: displayFrame(); break;
        }
        if (glState.swaps != framesBefore) checkFrame();
    }
    return 0;
}
