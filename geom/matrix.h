// 4x4 matrix operations for transforming homogeneous points on the CPU.
// Column vectors: multiply(a, b) applied to a vector performs b first, then a.
// Angles are radians. Defined inline so the compiler sees them at the call site.
#pragma once

#include <quorvane/geom/fmath.h>
#include <quorvane/geom/values.h>

namespace quorvane {

// The identity matrix.
inline Matrix4 identityMatrix() { return Matrix4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// The product a*b. Each entry starts from 0 and adds a[i][k]*b[k][j] for
// k = 0..3 in float, in that order (0 + -0 is +0, so the 0 is kept). Written
// out entry by entry: without loops, copies or captures to see through, the
// compiler turns it into four row-vector sums at -O2 as at -O3.
inline Matrix4 multiply(Matrix4 a, Matrix4 b) {
    Matrix4 r;
    r.m[0][0] = 0.0f + a.m[0][0] * b.m[0][0] + a.m[0][1] * b.m[1][0] + a.m[0][2] * b.m[2][0] + a.m[0][3] * b.m[3][0];
    r.m[0][1] = 0.0f + a.m[0][0] * b.m[0][1] + a.m[0][1] * b.m[1][1] + a.m[0][2] * b.m[2][1] + a.m[0][3] * b.m[3][1];
    r.m[0][2] = 0.0f + a.m[0][0] * b.m[0][2] + a.m[0][1] * b.m[1][2] + a.m[0][2] * b.m[2][2] + a.m[0][3] * b.m[3][2];
    r.m[0][3] = 0.0f + a.m[0][0] * b.m[0][3] + a.m[0][1] * b.m[1][3] + a.m[0][2] * b.m[2][3] + a.m[0][3] * b.m[3][3];
    r.m[1][0] = 0.0f + a.m[1][0] * b.m[0][0] + a.m[1][1] * b.m[1][0] + a.m[1][2] * b.m[2][0] + a.m[1][3] * b.m[3][0];
    r.m[1][1] = 0.0f + a.m[1][0] * b.m[0][1] + a.m[1][1] * b.m[1][1] + a.m[1][2] * b.m[2][1] + a.m[1][3] * b.m[3][1];
    r.m[1][2] = 0.0f + a.m[1][0] * b.m[0][2] + a.m[1][1] * b.m[1][2] + a.m[1][2] * b.m[2][2] + a.m[1][3] * b.m[3][2];
    r.m[1][3] = 0.0f + a.m[1][0] * b.m[0][3] + a.m[1][1] * b.m[1][3] + a.m[1][2] * b.m[2][3] + a.m[1][3] * b.m[3][3];
    r.m[2][0] = 0.0f + a.m[2][0] * b.m[0][0] + a.m[2][1] * b.m[1][0] + a.m[2][2] * b.m[2][0] + a.m[2][3] * b.m[3][0];
    r.m[2][1] = 0.0f + a.m[2][0] * b.m[0][1] + a.m[2][1] * b.m[1][1] + a.m[2][2] * b.m[2][1] + a.m[2][3] * b.m[3][1];
    r.m[2][2] = 0.0f + a.m[2][0] * b.m[0][2] + a.m[2][1] * b.m[1][2] + a.m[2][2] * b.m[2][2] + a.m[2][3] * b.m[3][2];
    r.m[2][3] = 0.0f + a.m[2][0] * b.m[0][3] + a.m[2][1] * b.m[1][3] + a.m[2][2] * b.m[2][3] + a.m[2][3] * b.m[3][3];
    r.m[3][0] = 0.0f + a.m[3][0] * b.m[0][0] + a.m[3][1] * b.m[1][0] + a.m[3][2] * b.m[2][0] + a.m[3][3] * b.m[3][0];
    r.m[3][1] = 0.0f + a.m[3][0] * b.m[0][1] + a.m[3][1] * b.m[1][1] + a.m[3][2] * b.m[2][1] + a.m[3][3] * b.m[3][1];
    r.m[3][2] = 0.0f + a.m[3][0] * b.m[0][2] + a.m[3][1] * b.m[1][2] + a.m[3][2] * b.m[2][2] + a.m[3][3] * b.m[3][2];
    r.m[3][3] = 0.0f + a.m[3][0] * b.m[0][3] + a.m[3][1] * b.m[1][3] + a.m[3][2] * b.m[2][3] + a.m[3][3] * b.m[3][3];
    return r;
}

// The product m*v, all four components; w is not forced to 1. Each component
// starts from 0 and adds m[i][j]*v[j] for j = x, y, z, w in that order.
// Applied to many vectors, the four rows become four column-vector steps.
inline Vector4 transform(Matrix4 m, Vector4 v) {
    return Vector4{0.0f + m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z + m.m[0][3] * v.w,
                   0.0f + m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z + m.m[1][3] * v.w,
                   0.0f + m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z + m.m[2][3] * v.w,
                   0.0f + m.m[3][0] * v.x + m.m[3][1] * v.y + m.m[3][2] * v.z + m.m[3][3] * v.w};
}

// Translation by (tx, ty, tz): the identity with the last column set.
inline Matrix4 translationMatrix(float tx, float ty, float tz) {
    Matrix4 r = identityMatrix();
    r.m[0][3] = tx;
    r.m[1][3] = ty;
    r.m[2][3] = tz;
    return r;
}

// Right-handed rotation about X: turns +y toward +z.
inline Matrix4 rotationX(float angle) {
    const float c = floatCos(angle), s = floatSin(angle);
    Matrix4 r = identityMatrix();
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

// Right-handed rotation about Y: turns +z toward +x.
inline Matrix4 rotationY(float angle) {
    const float c = floatCos(angle), s = floatSin(angle);
    Matrix4 r = identityMatrix();
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

// Right-handed rotation about Z: turns +x toward +y.
inline Matrix4 rotationZ(float angle) {
    const float c = floatCos(angle), s = floatSin(angle);
    Matrix4 r = identityMatrix();
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// Scaling by (sx, sy, sz) along the axes.
inline Matrix4 scalingMatrix(float sx, float sy, float sz) {
    Matrix4 r = identityMatrix();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

}  // namespace quorvane
