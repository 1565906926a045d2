// 4x4 matrix operations for transforming homogeneous points on the CPU.
// Column vectors: multiply(a, b) applied to a vector performs b first, then a.
// Angles are radians. Defined inline so the compiler sees them at the call site.
#pragma once

#include "geom/fmath.h"
#include "geom/values.h"

// The identity matrix.
inline Matrix4 identityMatrix() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = 0.0f;
        r.m[i][i] = 1.0f;
    }
    return r;
}

// The product a*b, each entry accumulated in float over k = 0..3.
inline Matrix4 multiply(Matrix4 a, Matrix4 b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

// The product m*v, all four components; w is not forced to 1.
inline Vector4 transform(Matrix4 m, Vector4 v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int i = 0; i < 4; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 4; ++j) sum += m.m[i][j] * in[j];
        out[i] = sum;
    }
    return Vector4{out[0], out[1], out[2], out[3]};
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
