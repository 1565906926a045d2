// The matrix and vector operations give the same bits as the plain code that
// defines them,
// over many random inputs mixed with signed zeros, infinities, NaN and
// subnormals: however the code is written for speed, every sum still starts
// from 0 and runs in index order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include <quorvane/geom/types.h>

using namespace quorvane;

namespace {

Matrix4 loopIdentity() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = 0.0f;
        r.m[i][i] = 1.0f;
    }
    return r;
}

Matrix4 loopMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Vector4 loopTransform(const Matrix4& m, const Vector4& v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int i = 0; i < 4; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 4; ++j) sum += m.m[i][j] * in[j];
        out[i] = sum;
    }
    return Vector4{out[0], out[1], out[2], out[3]};
}

// The rotation about axis 0, 1 or 2: the identity with c and s set in place.
Matrix4 loopRotation(int axis, float angle) {
    const float c = floatCos(angle), s = floatSin(angle);
    Matrix4 r = loopIdentity();
    const int p = axis == 0 ? 1 : 0, q = axis == 2 ? 1 : 2;
    r.m[p][p] = c;
    r.m[q][q] = c;
    r.m[p][q] = axis == 1 ? s : -s;
    r.m[q][p] = axis == 1 ? -s : s;
    return r;
}

Vector4 plainNormalize(Vector4 v) {
    float sum = 0.0f;
    sum += v.x * v.x;
    sum += v.y * v.y;
    sum += v.z * v.z;
    const float len = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    if (len != 0.0f) {
        const float f = 1.0f / len;
        v.x *= f;
        v.y *= f;
        v.z *= f;
    }
    v.w = 1.0f;
    return v;
}

float plainDot(const Vector4& a, const Vector4& b) {
    float sum = 0.0f;
    sum += a.x * b.x;
    sum += a.y * b.y;
    sum += a.z * b.z;
    return sum;
}

Vector4 plainCross(const Vector4& u, const Vector4& v) {
    return Vector4{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 1.0f};
}

// The sums and differences, component by component, w = 1.
Vector4 plainAdd(const Vector4& u, const Vector4& v) { return Vector4{u.x + v.x, u.y + v.y, u.z + v.z, 1.0f}; }
Point3 plainAdd(const Point3& p, const Vector4& v) { return Point3{p.x + v.x, p.y + v.y, p.z + v.z}; }
Vector4 plainSubtract(const Point3& a, const Point3& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Mostly ordinary values; one in four a special one. The only NaN is the one
// x86 makes from inf * 0, so every NaN anywhere has the same bits.
struct Floats {
    std::mt19937 gen{20261215u};
    float next() {
        static const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -1e-40f, 3e38f, -3e38f,
                                        INFINITY, -INFINITY, -NAN};
        if (gen() % 4 == 0) return special[gen() % (sizeof special / sizeof special[0])];
        return std::uniform_real_distribution<float>(-4, 4)(gen);
    }
    Matrix4 matrix() {
        Matrix4 m;
        for (auto& row : m.m)
            for (float& x : row) x = next();
        return m;
    }
};

TEST(MatrixBits, ProductsAndTransformsMatchTheDefiningLoops) {
    Floats f;
    for (int n = 0; n < 20000; ++n) {
        const Matrix4 a = f.matrix(), b = f.matrix();
        const Vector4 v{f.next(), f.next(), f.next(), f.next()};
        ASSERT_TRUE(sameBits(multiply(a, b), loopMultiply(a, b))) << "multiply, input " << n;
        ASSERT_TRUE(sameBits(transform(a, v), loopTransform(a, v))) << "transform, input " << n;
    }
}

TEST(VectorBits, NormalizeDotAndCrossMatchTheirDefinitions) {
    Floats f;
    for (int n = 0; n < 20000; ++n) {
        // Every fourth vector tiny, so its sum of squares may underflow to 0.
        const float s = n % 4 == 0 ? 1e-25f : 1.0f;
        const Vector4 u{s * f.next(), s * f.next(), s * f.next(), f.next()};
        const Vector4 v{f.next(), f.next(), f.next(), f.next()};
        ASSERT_TRUE(sameBits(normalize(u), plainNormalize(u))) << "normalize, input " << n;
        ASSERT_TRUE(sameBits(dot(u, v), plainDot(u, v))) << "dot, input " << n;
        ASSERT_TRUE(sameBits(cross(u, v), plainCross(u, v))) << "cross, input " << n;
        // The form compilers without GCC's vector extensions get.
        ASSERT_TRUE(sameBits(detail::crossScalar(u, v), plainCross(u, v))) << "crossScalar, input " << n;
    }
}

TEST(VectorBits, AdditionAndPointDifferenceMatchTheirDefinitions) {
    Floats f;
    for (int n = 0; n < 20000; ++n) {
        const Vector4 u{f.next(), f.next(), f.next(), f.next()};
        const Vector4 v{f.next(), f.next(), f.next(), f.next()};
        const Point3 p{f.next(), f.next(), f.next()}, q{f.next(), f.next(), f.next()};
        ASSERT_TRUE(sameBits(add(u, v), plainAdd(u, v))) << "add, input " << n;
        ASSERT_TRUE(sameBits(add(p, v), plainAdd(p, v))) << "add(point, vector), input " << n;
        ASSERT_TRUE(sameBits(subtract(p, q), plainSubtract(p, q))) << "subtract(point, point), input " << n;
    }
}

TEST(MatrixBits, ZeroProductsGivePositiveZero) {
    // Every product -0: the sum from 0 is +0 (a sum without the 0 would be -0).
    Matrix4 a = loopIdentity(), b = loopIdentity();
    for (auto& row : a.m)
        for (float& x : row) x = -0.0f;
    for (auto& row : b.m)
        for (float& x : row) x = 1.0f;
    const Matrix4 r = multiply(a, b);
    EXPECT_FALSE(std::signbit(r.m[2][3]));
    EXPECT_FALSE(std::signbit(transform(a, Vector4{1, 1, 1, 1}).y));
}

TEST(MatrixBits, ConstructorsMatchTheDefiningLoops) {
    Floats f;
    EXPECT_TRUE(sameBits(identityMatrix(), loopIdentity()));
    for (int n = 0; n < 2000; ++n) {
        const float angle = f.next();
        ASSERT_TRUE(sameBits(rotationX(angle), loopRotation(0, angle))) << angle;
        ASSERT_TRUE(sameBits(rotationY(angle), loopRotation(1, angle))) << angle;
        ASSERT_TRUE(sameBits(rotationZ(angle), loopRotation(2, angle))) << angle;
    }
}

}  // namespace
