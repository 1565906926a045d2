// Float sine, cosine and square root, taken in double and rounded back to
// float, so results are the same bits whatever the C library's float forms do.
#pragma once

#include <cmath>

inline float sinf64(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float cosf64(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline float sqrtf64(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }
