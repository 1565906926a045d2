// Point and vector operations. Every operation returning a Vector4 sets w = 1
// and reads only x, y and z of its inputs. Defined inline so the compiler sees
// them at the call site; standard C++ for every compiler, with one GCC and
// Clang form that gives the same bits (cross).
#pragma once

#include <cstring>

#include <quorvane/geom/fmath.h>
#include <quorvane/geom/values.h>

namespace quorvane {

namespace detail {

// The cross product written out, component by component: its definition, and
// the form every compiler gets (GCC and Clang get the one below, the same bits).
inline Vector4 crossScalar(Vector4 u, Vector4 v) {
    return Vector4{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 1.0f};
}

#if defined(__GNUC__)
#define QUORVANE_LANES 1
// Kept for the benchmark row math/cross (goal 1.00 of GLM, docs/performance.md):
// written out, GCC compiles cross lane by lane with transposes, as it does
// GLM's, and the row sits at 1.000-1.003. In one vector register (SSE on
// x86-64, NEON, wasm SIMD or plain scalars, as the target has them) it is two
// shuffles of each input, two multiplies and one subtraction. Each lane does
// exactly the float operation of the written-out form, so results keep their bits.
typedef float Lanes4 __attribute__((vector_size(16)));
typedef int LaneMask4 __attribute__((vector_size(16)));

// The lanes of v in the order a, b, c, d (each 0..3).
template <int a, int b, int c, int d>
inline Lanes4 lanes(Lanes4 v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, a, b, c, d);
#else
    return __builtin_shuffle(v, LaneMask4{a, b, c, d});
#endif
}

inline Lanes4 toLanes(Vector4 v) {
    Lanes4 r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}

// x, y and z from the first three lanes, and w = 1, in the register (setting
// w after the store measured 1.17 at -O3).
inline Vector4 toVectorW1(Lanes4 r) {
    const LaneMask4 keepXYZ = {-1, -1, -1, 0};
    const Lanes4 wOne = {0.0f, 0.0f, 0.0f, 1.0f};
    const Lanes4 out = reinterpret_cast<Lanes4>((reinterpret_cast<LaneMask4>(r) & keepXYZ) |
                                                reinterpret_cast<LaneMask4>(wOne));
    Vector4 v;
    std::memcpy(&v, &out, sizeof v);
    return v;
}
#endif

}  // namespace detail

// The point (x, y, z).
inline Point3 makePoint3(float x, float y, float z) { return Point3{x, y, z}; }

// The vector (x, y, z, 1).
inline Vector4 makeVector4(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// v scaled to unit length; a vector of float length 0 is returned as it is.
inline Vector4 normalize(Vector4 v) {
    // x*x + y*y + z*z in that order: the bits of a sum accumulated from 0,
    // since a square is never -0 and 0 + x*x is x*x (NaN included).
    float sum = v.x * v.x;
    sum += v.y * v.y;
    sum += v.z * v.z;
    const float len = floatSqrt(sum);
    // len is 0 exactly when sum is (sum is never -0); testing sum lets the
    // compiler share one comparison with the square root's own test of sum.
    if (sum == 0.0f) return Vector4{v.x, v.y, v.z, 1.0f};
    const float f = 1.0f / len;
    return Vector4{v.x * f, v.y * f, v.z * f, 1.0f};
}

// a.x*b.x + a.y*b.y + a.z*b.z, accumulated in that order; w is ignored.
inline float dot(Vector4 a, Vector4 b) {
    float sum = 0.0f;
    sum += a.x * b.x;
    sum += a.y * b.y;
    sum += a.z * b.z;
    return sum;
}

// The cross product u x v: (u.y*v.z - u.z*v.y, u.z*v.x - u.x*v.z, u.x*v.y - u.y*v.x).
inline Vector4 cross(Vector4 u, Vector4 v) {
#if defined(QUORVANE_LANES)
    // All three components at once; the fourth lane repeats the first (w is
    // never used in the arithmetic) and is replaced by w = 1.
    using detail::lanes;
    const detail::Lanes4 a = detail::toLanes(u), b = detail::toLanes(v);
    return detail::toVectorW1(lanes<1, 2, 0, 1>(a) * lanes<2, 0, 1, 2>(b) - lanes<2, 0, 1, 2>(a) * lanes<1, 2, 0, 1>(b));
#else
    return detail::crossScalar(u, v);
#endif
}

// u + v.
inline Vector4 add(Vector4 u, Vector4 v) { return Vector4{u.x + v.x, u.y + v.y, u.z + v.z, 1.0f}; }

// The point p moved by v: (p.x + v.x, p.y + v.y, p.z + v.z).
inline Point3 add(Point3 p, Vector4 v) { return Point3{p.x + v.x, p.y + v.y, p.z + v.z}; }

// u - v.
inline Vector4 subtract(Vector4 u, Vector4 v) { return Vector4{u.x - v.x, u.y - v.y, u.z - v.z, 1.0f}; }

// The vector from b to a: a - b.
inline Vector4 subtract(Point3 a, Point3 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

// -u.
inline Vector4 negate(Vector4 u) { return Vector4{-u.x, -u.y, -u.z, 1.0f}; }

// s * v.
inline Vector4 scale(float s, Vector4 v) { return Vector4{s * v.x, s * v.y, s * v.z, 1.0f}; }

// v * s, the same as scale(s, v).
inline Vector4 scale(Vector4 v, float s) { return scale(s, v); }

}  // namespace quorvane
