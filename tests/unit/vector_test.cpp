// Point and vector operations: exact float steps, and w forced to 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <quorvane/geom/types.h>

#include "geom_expect.h"

using namespace quorvane;

namespace {

TEST(Vector, Constructors) {
    const Point3 p = makePoint3(1.5f, -2, 1e-30f);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_EQ(p.z, 1e-30f);
    expectVector(makeVector4(1.5f, -2, 1e-30f), {1.5f, -2, 1e-30f, 1}, "makeVector4");
}

// The float steps: sum of squares in float, the square root rounded to float,
// one reciprocal, then three multiplications.
Vector4 normalizedByFloatSteps(float x, float y, float z) {
    float sum = 0.0f;
    sum += x * x;
    sum += y * y;
    sum += z * z;
    const float f = 1.0f / float(std::sqrt(double(sum)));
    return Vector4{x * f, y * f, z * f, 1.0f};
}

TEST(Vector, NormalizeFollowsTheFloatSteps) {
    const Vector4 r = normalize(Vector4{3, 4, 0, 7});
    expectVector(r, normalizedByFloatSteps(3, 4, 0), "(3, 4, 0, 7)");
    EXPECT_NEAR(r.x, 0.6, 1e-7);
    EXPECT_NEAR(r.y, 0.8, 1e-7);

    // Here multiplying by the reciprocal differs from dividing by the length
    // (and from working in double) in the last bit of x.
    const float x = 3, y = 1, z = 10;
    const float len = float(std::sqrt(double(x * x + y * y + z * z)));
    ASSERT_NE(x * (1.0f / len), x / len);
    expectVector(normalize(Vector4{x, y, z, 0}), normalizedByFloatSteps(x, y, z), "(3, 1, 10, 0)");
}

TEST(Vector, NormalizeEdgeLengths) {
    struct Case {
        const char* what;
        Vector4 in, want;
    };
    const Case cases[] = {
        {"zero", {0, 0, 0, 0}, {0, 0, 0, 1}},
        {"sum of squares underflows to 0", {1e-23f, 0, 0, 1}, {1e-23f, 0, 0, 1}},
        {"underflow keeps every component", {1e-23f, -2e-23f, 3e-24f, 5}, {1e-23f, -2e-23f, 3e-24f, 1}},
        {"sum of squares overflows to infinity", {1e20f, 0, 0, 1}, {0, 0, 0, 1}},
        {"overflow with w 0", {1e20f, -3, 1e-5f, 0}, {0, -0.0f, 0, 1}},
    };
    for (const auto& c : cases) {
        const Vector4 r = normalize(c.in);
        expectVector(r, c.want, c.what);
        EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z)) << c.what;
    }
}

TEST(Vector, CrossProduct) {
    expectVector(cross(makeVector4(1, 0, 0), makeVector4(0, 1, 0)), {0, 0, 1, 1}, "x cross y");
    expectVector(cross(makeVector4(0, 1, 0), makeVector4(1, 0, 0)), {0, 0, -1, 1}, "y cross x");
    // Every component distinct, so a swapped term shows; w of the inputs plays no part.
    expectVector(cross(Vector4{1, 2, 3, 0}, Vector4{4, 5, 6, 9}), {-3, 6, -3, 1}, "(1,2,3) cross (4,5,6)");
}

TEST(Vector, DotIgnoresWAndAccumulatesXYZInFloat) {
    EXPECT_EQ(dot(Vector4{1, 2, 3, 5}, Vector4{4, 5, 6, 7}), 32.0f);
    // 1 + 1e8 rounds back to 1e8 in float, so the sum in x, y, z order is 0;
    // another order, or a double sum, gives 1.
    EXPECT_EQ(dot(Vector4{1, 1e8f, -1e8f, 1}, Vector4{1, 1, 1, 1}), 0.0f);
}

TEST(Vector, DifferenceNegationAndScalingSetWToOne) {
    const Vector4 u{1.5f, -2, 8, 0};
    const Vector4 v{0.5f, 3, -8, 0};
    expectVector(subtract(u, v), {1, -5, 16, 1}, "subtract");
    expectVector(negate(u), {-1.5f, 2, -8, 1}, "negate");
    expectVector(scale(2.0f, u), {3, -4, 16, 1}, "scale(s, v)");
    expectVector(scale(u, 2.0f), {3, -4, 16, 1}, "scale(v, s)");
    expectVector(scale(0.1f, v), {0.1f * 0.5f, 0.1f * 3, 0.1f * -8, 1}, "scale rounds like float");
}

TEST(Vector, AdditionSetsWToOneAndIgnoresTheInputs) {
    const Vector4 u{1.5f, -2, 8, 0};
    const Vector4 v{0.5f, 3, -8, 7};
    expectVector(add(u, v), {2, 1, 0, 1}, "add");
    expectVector(add(v, u), {2, 1, 0, 1}, "add, the other order");
    // Rounds like float: 1e8 + 1 is 1e8, so the 1 vanishes where a double sum would keep it.
    expectVector(add(Vector4{1e8f, 0.1f, -0.0f, 1}, Vector4{1, 0.2f, -0.0f, 1}), {1e8f, 0.1f + 0.2f, -0.0f, 1},
                 "float rounding");
    EXPECT_TRUE(std::signbit(add(Vector4{-0.0f, 0, 0, 0}, Vector4{-0.0f, 0, 0, 0}).x)) << "-0 + -0 is -0";
    // Adding the negation is subtracting, to the bit.
    expectVector(add(u, negate(v)), subtract(u, v), "add(u, negate(v))");
}

TEST(Vector, PointsMoveByVectorsAndDifferToVectors) {
    const Point3 p = makePoint3(1, 2, 3);
    const Vector4 v{0.25f, -4, 1e-8f, 9};  // w plays no part
    expectPoint(add(p, v), {1.25f, -2, 3 + 1e-8f}, "add(point, vector)");
    expectVector(subtract(makePoint3(5, 1, -2), p), {4, -1, -5, 1}, "subtract(point, point)");
    // The way back: p + (q - p) is q again where the difference is exact.
    const Point3 q = makePoint3(-7.5f, 0.5f, 1024);
    expectPoint(add(p, subtract(q, p)), q, "p + (q - p)");
}

}  // namespace
