// 4x4 matrices: constructors, the product order and transforming column vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include <quorvane/geom/types.h>

#include "geom_expect.h"

using namespace quorvane;

namespace {

// Checks the matrix constructors, products and transforms against matrices written out row by row
// and results worked out by hand. Entries are m[row][column] and vectors are columns, so a
// translation sits in the last column and the right factor of a product acts first. Comparisons
// are exact, which makes the rounding of each sine, cosine and sum part of what is tested.
Matrix4 withEntries(std::initializer_list<std::initializer_list<float>> rows) {
    // Starting from zeros, a shorter list leaves its remaining entries 0. The lists must hold at
    // most four rows of four, as the indices are not checked.
    Matrix4 r{};
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (float v : row) r.m[i][j++] = v;
        ++i;
    }
    return r;
}

// Spelled out rather than taken from identityMatrix, so that function has an independent value to
// be compared with.
const Matrix4 identity = withEntries({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});

TEST(Matrix, Constructors) {
    expectMatrix(identityMatrix(), identity, "identity");
    expectMatrix(translationMatrix(1, 2, 3), withEntries({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}),
                 "translation");
    expectMatrix(scalingMatrix(2, 3, 4), withEntries({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}),
                 "scaling");

    // A generic angle, so a misplaced sign or a swapped sine and cosine shows.
    const float a = 0.3f;
    // Taken in double and then rounded to float, because the entries are compared with == and a
    // sine taken in float could differ in the last bit.
    const float c = float(std::cos(double(a))), s = float(std::sin(double(a)));
    expectMatrix(rotationX(a), withEntries({{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}}), "rotationX");
    expectMatrix(rotationY(a), withEntries({{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}}), "rotationY");
    expectMatrix(rotationZ(a), withEntries({{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), "rotationZ");
}

TEST(Matrix, TranslationMovesPointsButNotDirections) {
    expectVector(transform(translationMatrix(1, 2, 3), Vector4{0, 0, 0, 1}), {1, 2, 3, 1}, "point");
    expectVector(transform(translationMatrix(1, 2, 3), Vector4{4, 5, 6, 0}), {4, 5, 6, 0}, "w = 0 vector");
    // The last column is multiplied by w, so with w = 2 the offset counts twice: 4 + 1*2 = 6, 5 +
    // 2*2 = 9, 6 + 3*2 = 12.
    expectVector(transform(translationMatrix(1, 2, 3), Vector4{4, 5, 6, 2}), {6, 9, 12, 2}, "w = 2 point");
}

TEST(Matrix, QuarterTurnsAreRightHanded) {
    const float quarter = float(3.14159265358979323846 / 2);
    // The cosine of the float nearest pi/2, taken in double: about -4.37e-8, not 0.
    const float c = float(std::cos(double(quarter)));
    // Checks the premise of the table below: if the library's cosine gave something else here, the
    // expected vectors would mean nothing.
    ASSERT_NEAR(c, -4.371139e-8f, 1e-13f);
    ASSERT_EQ(float(std::sin(double(quarter))), 1.0f);
    struct Case {
        const char* what;
        Matrix4 m;
        Vector4 in, want;
    };
    const Case cases[] = {
        {"Z turns +x to +y", rotationZ(quarter), {1, 0, 0, 1}, {c, 1, 0, 1}},
        {"Z turns +y to -x", rotationZ(quarter), {0, 1, 0, 1}, {-1, c, 0, 1}},
        {"X turns +y to +z", rotationX(quarter), {0, 1, 0, 1}, {0, c, 1, 1}},
        {"X turns +z to -y", rotationX(quarter), {0, 0, 1, 1}, {0, -1, c, 1}},
        {"Y turns +z to +x", rotationY(quarter), {0, 0, 1, 1}, {1, 0, c, 1}},
        {"Y turns +x to -z", rotationY(quarter), {1, 0, 0, 1}, {c, 0, -1, 1}},
    };
    for (const auto& k : cases) expectVector(transform(k.m, k.in), k.want, k.what);
}

TEST(Matrix, ProductAppliesTheRightFactorFirst) {
    const Vector4 p{1, 1, 1, 1};
    const Matrix4 translate = translationMatrix(5, 0, 0), scale2 = scalingMatrix(2, 2, 2);
    // For x, scaling first gives 1*2 + 5 = 7; translating first gives (1 + 5)*2 = 12.
    expectVector(transform(multiply(translate, scale2), p), {7, 2, 2, 1}, "scale, then translate");
    expectVector(transform(multiply(scale2, translate), p), {12, 2, 2, 1}, "translate, then scale");
}

TEST(Matrix, IdentityIsNeutral) {
    // The entries span magnitudes from the subnormal 1e-40f to 3e10f, so flushing subnormals to
    // zero would show as a difference.
    const Matrix4 a = withEntries(
        {{0.1f, -2, 3e10f, 1e-30f}, {5, 6.5f, -7, 8}, {1e-40f, 10, -11, 12.25f}, {13, 14, 15, 16}});
    expectMatrix(multiply(identityMatrix(), a), a, "identity * a");
    expectMatrix(multiply(a, identityMatrix()), a, "a * identity");
}

TEST(Matrix, ProductsAccumulateInFloatInIndexOrder) {
    // 1 + 1e8 rounds back to 1e8 in float: in index order the sum is 0; in
    // another order, or in double, it is 1.
    const Matrix4 row = withEntries({{1, 1e8f, -1e8f, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(transform(row, Vector4{1, 1, 1, 0}).x, 0.0f);
    // The right factor's first column is 1, 1, 1, 0, so entry [0][0] runs through the same sum as
    // the transform above: 1, then 1e8, then 0.
    EXPECT_EQ(multiply(row, withEntries({{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}})).m[0][0], 0.0f);
}

TEST(Matrix, TransformTakesWFromTheFourthRow) {
    // A projection-like fourth row copies z into w.
    const Matrix4 m = withEntries({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}});
    // The result is not divided by w: w becomes 3 while x, y and z stay 1, 2, 3.
    expectVector(transform(m, Vector4{1, 2, 3, 1}), {1, 2, 3, 3}, "w from z");
    expectVector(transform(identityMatrix(), Vector4{1, 2, 3, 0}), {1, 2, 3, 0}, "w = 0 kept");
    expectVector(transform(scalingMatrix(2, 2, 2), Vector4{1, 2, 3, -4}), {2, 4, 6, -4}, "w = -4 kept");
}

}  // namespace
