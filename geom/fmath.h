// Float sine, cosine and square root, taken in double and rounded back to
// float, so results are the same bits whatever the C library's float forms do.
// Named so that no C library function (sinf, sinf64, ...) is shadowed.
#pragma once

#include <cmath>

namespace quorvane {

inline float floatSin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float floatCos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline float floatSqrt(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }

}  // namespace quorvane
