// Pi and the turn between degrees and radians. The toolkit and the math take
// radians; OpenGL's own glRotatef and gluPerspective take degrees.
#pragma once

namespace quorvane {

// Pi rounded to float (3.14159274); Pi / 2 and 2 * Pi are exact in float too.
constexpr float Pi = 3.14159265358979323846f;

namespace detail {
constexpr double PiDouble = 3.14159265358979323846;
}  // namespace detail

// An angle in degrees in radians: multiplied by pi / 180 in double and rounded
// to float once, so radians(180) is Pi and radians(90) is Pi / 2.
inline float radians(float angleInDegrees) {
    return static_cast<float>(static_cast<double>(angleInDegrees) * (detail::PiDouble / 180.0));
}

// An angle in radians in degrees: multiplied by 180 / pi in double and rounded
// to float once, so degrees(Pi) is 180 and degrees(Pi / 2) is 90.
inline float degrees(float angleInRadians) {
    return static_cast<float>(static_cast<double>(angleInRadians) * (180.0 / detail::PiDouble));
}

}  // namespace quorvane
