// Sine, cosine and square root with the same bits on every platform.
//
// The float forms are taken in double and rounded back to float, so results
// do not depend on what a C library's float forms do; the double forms are
// the ones the ellipses use. Where the C library is glibc they are its sin and
// cos; elsewhere (MinGW's x87 fsin and fcos, Microsoft's, Apple's, the
// browser's) a portable implementation in the library gives glibc's bits:
// compared over every float input and every angle the ellipses use
// (bench/exhaustive_math.sh, docs/performance.md). Square roots are IEEE's
// correctly rounded operation everywhere, so std::sqrt is the same on every
// platform. Named so that no C library function (sinf, sinf64, ...) is shadowed.
#pragma once

#include <cmath>

namespace quorvane {

namespace detail {

// The portable implementation, compiled on every platform (so it is tested
// everywhere): float(sin(double(a))) and float(cos(double(a))) with glibc's
// bits, and the sine and cosine of a double rounded once to double.
float portableFloatSin(float a);
float portableFloatCos(float a);
double portableSin(double a);
double portableCos(double a);

}  // namespace detail

#if defined(__GLIBC__)
inline float floatSin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float floatCos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline double doubleSin(double a) { return std::sin(a); }
inline double doubleCos(double a) { return std::cos(a); }
#else
inline float floatSin(float a) { return detail::portableFloatSin(a); }
inline float floatCos(float a) { return detail::portableFloatCos(a); }
inline double doubleSin(double a) { return detail::portableSin(a); }
inline double doubleCos(double a) { return detail::portableCos(a); }
#endif

inline float floatSqrt(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }

}  // namespace quorvane
