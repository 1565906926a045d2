// The vector and matrix operations on any float bits, NaN, infinities and
// subnormals included. The sanitizers look for undefined behaviour (and for a
// float division by zero); the checks below hold for every input.
//
// Input: 2 vectors (4 x f32 each), a scalar, an angle, 2 matrices
// (16 x f32 each), a translation and a scaling (3 x f32 each).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <quorvane/geom/types.h>

#include "fail.h"
#include "input.h"

using namespace quorvane;

namespace {

// Braces evaluate their elements left to right, so x, y, z and w are read in that order; as
// function call arguments the reads could come in any order.
Vector4 readVector(Input& in) { return Vector4{in.f32(), in.f32(), in.f32(), in.f32()}; }

// Takes 64 bytes, row by row. Once the input has run out, the remaining entries are +0.
Matrix4 readMatrix(Input& in) {
    Matrix4 m;
    for (auto& row : m.m)
        for (auto& e : row) e = in.f32();
    return m;
}

// Compares representations, so a NaN matches the same NaN and +0 differs from -0; == answers the
// other way in both cases.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool finite(Vector4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

bool finite(const Matrix4& m) {
    for (const auto& row : m.m)
        for (float e : row)
            if (!std::isfinite(e)) return false;
    return true;
}

// Compares by value: +0 equals -0, and a NaN entry makes the matrices unequal. The identity check
// needs this, because the 0.0f that starts each sum in multiply turns a -0 entry into +0.
bool equal(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(a.m[i][j] == b.m[i][j])) return false;
    return true;
}

void expectUnitW(Vector4 v, const char* what) {
    if (!sameBits(v.w, 1.0f)) fuzzFail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const Vector4 u = readVector(in), v = readVector(in);
    const float s = in.f32(), angle = in.f32();
    const Matrix4 a = readMatrix(in), b = readMatrix(in);
    const float tx = in.f32(), ty = in.f32(), tz = in.f32();
    const float sx = in.f32(), sy = in.f32(), sz = in.f32();

    const Point3 p = makePoint3(u.x, u.y, u.z);
    if (!sameBits(p.x, u.x) || !sameBits(p.y, u.y) || !sameBits(p.z, u.z)) fuzzFail("makePoint3 changed a value");
    expectUnitW(makeVector4(u.x, u.y, u.z), "makeVector4 gave w other than 1");

    const Vector4 n = normalize(u);
    expectUnitW(n, "normalize gave w other than 1");
    const float sum = u.x * u.x + u.y * u.y + u.z * u.z;
    // The sum can be 0 for a vector that is not: x = 1e-30 squares to 1e-60, which underflows in
    // float. normalize must then hand x, y and z back bit for bit.
    if (sum == 0.0f && !(sameBits(n.x, u.x) && sameBits(n.y, u.y) && sameBits(n.z, u.z)))
        fuzzFail("normalize changed a vector of length 0");
    // A subnormal sum has lost precision and an overflowed one is infinite, so neither gives a
    // length that can be held to 1.
    if (std::isnormal(sum) && finite(n)) {
        // Measured in double, so that the check's own rounding stays far below the 1e-5 allowed.
        const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
        if (std::fabs(length - 1.0) > 1e-5) fuzzFail("normalize gave a length other than 1");
    }

    // The volatile store keeps the call from being optimised away, so the sanitizers see it run.
    volatile float sink = dot(u, v);
    (void)sink;
    const Vector4 c = cross(u, v);
    expectUnitW(c, "cross gave w other than 1");
    const Vector4 d = subtract(u, v);
    expectUnitW(d, "subtract gave w other than 1");
    const Vector4 neg = negate(u);
    expectUnitW(neg, "negate gave w other than 1");
    // Bits are compared so that 0 must become -0; computing 0 - x instead would give +0 and fail.
    if (!sameBits(neg.x, -u.x) || !sameBits(neg.y, -u.y) || !sameBits(neg.z, -u.z))
        fuzzFail("negate did more than flip the signs");
    const Vector4 s1 = scale(s, u), s2 = scale(u, s);
    expectUnitW(s1, "scale gave w other than 1");
    if (!sameBits(s1.x, s2.x) || !sameBits(s1.y, s2.y) || !sameBits(s1.z, s2.z) || !sameBits(s1.w, s2.w))
        fuzzFail("the two scale forms differ");

    const Matrix4 id = identityMatrix();
    const Matrix4 ab = multiply(a, b);
    (void)ab;
    // Finite matrices only: an infinite entry times one of the identity's zeros is NaN, which
    // spreads into the sums.
    if (finite(a) && !(equal(multiply(id, a), a) && equal(multiply(a, id), a)))
        fuzzFail("the identity changed a finite matrix");
    const Vector4 t = transform(a, u);
    (void)t;
    if (finite(u)) {
        const Vector4 same = transform(id, u);
        if (!(same.x == u.x && same.y == u.y && same.z == u.z && same.w == u.w))
            fuzzFail("the identity moved a finite vector");
    }
    const Matrix4 rotations[3] = {rotationX(angle), rotationY(angle), rotationZ(angle)};
    for (const auto& r : rotations) {
        // The matrices are still built for such an angle, but the sine of infinity is NaN and
        // would fail the bound.
        if (!std::isfinite(angle)) continue;
        for (const auto& row : r.m)
            for (float e : row)
                if (!(std::fabs(e) <= 1.0f)) fuzzFail("a rotation of a finite angle has an entry beyond 1");
        (void)transform(r, v);
    }
    const Matrix4 moved = translationMatrix(tx, ty, tz), scaled = scalingMatrix(sx, sy, sz);
    (void)multiply(moved, scaled);
    if (finite(v) && std::isfinite(tx) && std::isfinite(ty) && std::isfinite(tz)) {
        // With w = 0 the last column drops out: x becomes 1*x + 0*y + 0*z + tx*0. An infinite tx
        // would make that last term NaN, hence the guard.
        const Vector4 direction = transform(moved, Vector4{v.x, v.y, v.z, 0.0f});
        if (!(direction.x == v.x && direction.y == v.y && direction.z == v.z && direction.w == 0.0f))
            fuzzFail("a translation moved a direction");
    }
    return 0;
}
