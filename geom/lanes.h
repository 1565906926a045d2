// Four floats in one vector register (SSE on x86-64, NEON, wasm SIMD or plain
// scalars, as the target has them), for the vector operations that gain from
// it. Each lane does exactly the float operation the written-out form would,
// so results keep their bits.
#pragma once

#include <cstring>

#include "geom/values.h"

typedef float Lanes4 __attribute__((vector_size(16)));
typedef int LaneMask4 __attribute__((vector_size(16)));

// The lanes of v in the order a, b, c, d (each 0..3).
#if defined(__clang__)
#define QUORVANE_LANES(v, a, b, c, d) __builtin_shufflevector(v, v, a, b, c, d)
#else
#define QUORVANE_LANES(v, a, b, c, d) __builtin_shuffle(v, LaneMask4{a, b, c, d})
#endif

inline Lanes4 toLanes(Vector4 v) {
    Lanes4 r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}

// x, y and z from the first three lanes, and w = 1.
inline Vector4 toVectorW1(Lanes4 r) {
    const LaneMask4 keepXYZ = {-1, -1, -1, 0};
    const Lanes4 wOne = {0.0f, 0.0f, 0.0f, 1.0f};
    const Lanes4 out = reinterpret_cast<Lanes4>((reinterpret_cast<LaneMask4>(r) & keepXYZ) |
                                                reinterpret_cast<LaneMask4>(wOne));
    Vector4 v;
    std::memcpy(&v, &out, sizeof v);
    return v;
}
