#include <quorvane/draw/palette.h>

#include "draw/value_checks.h"

namespace quorvane {

Color3 mixColors(Color3 a, Color3 b, float t) {
    TOOLKIT_CHECK(detail::checkFiniteValues("mixColors", "t", {t}));
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;  // a NaN stays one, and so does the colour
    const float s = 1.0f - t;
    return Color3{s * a.r + t * b.r, s * a.g + t * b.g, s * a.b + t * b.b};
}

}  // namespace quorvane
