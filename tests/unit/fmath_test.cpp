// The sine, cosine and square root give glibc's bits on every platform: the
// public forms (glibc's own where it is the C library, the portable ones
// elsewhere) and the portable ones themselves, so this also checks on Linux
// what Windows and the browser run. Expected values come from glibc: a table
// of named angles here, and hashes over a large fixed sample
// (fmath_sample.h, fmath_expected.h, written by bench/exhaustive_math, which
// compares every float).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <quorvane/draw/ellipse.h>
#include <quorvane/geom/fmath.h>

#include "fmath_expected.h"
#include "fmath_sample.h"

using namespace quorvane;

namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The axis points, large angles, the ends of the float range and what is
// not a number: input, glibc's float(sin(double(a))), float(cos(double(a))).
struct Case {
    std::uint32_t input, sine, cosine;
};
constexpr Case cases[] = {
    {0x00000000u, 0x00000000u, 0x3F800000u},  // 0
    {0x80000000u, 0x80000000u, 0x3F800000u},  // -0
    {0x3FC90FDBu, 0x3F800000u, 0xB33BBD2Eu},  // pi/2 (the float nearest it)
    {0xBFC90FDBu, 0xBF800000u, 0xB33BBD2Eu},  // -pi/2
    {0x40490FDBu, 0xB3BBBD2Eu, 0xBF800000u},  // pi
    {0xC0490FDBu, 0x33BBBD2Eu, 0xBF800000u},  // -pi
    {0x4096CBE4u, 0xBF800000u, 0x324CDE2Eu},  // 3 pi/2
    {0x40C90FDBu, 0x343BBD2Eu, 0x3F800000u},  // 2 pi
    {0x3F800000u, 0x3F576AA4u, 0x3F0A5140u},  // 1
    {0x42C80000u, 0xBF01A12Eu, 0x3F5CC0EEu},  // 100
    {0x49742400u, 0xBEB33259u, 0x3F6FCEFDu},  // 1e6
    {0x501502F9u, 0xBEF99A64u, 0x3F5F84C5u},  // 1e10
    {0x60AD78ECu, 0x3F281569u, 0x3F411723u},  // 1e20
    {0x7149F2CAu, 0xBF4A89B0u, 0xBF1C9222u},  // 1e30
    {0x4B800000u, 0xBF47917Cu, 0x3F2056B4u},  // 2^24
    {0x4B800001u, 0x3F64D864u, 0x3EE57C2Au},  // 2^24 + 2
    {0x7E9D8A30u, 0x3F0A5724u, 0x3F5766DCu},  // 1.04703153e38
    {0x7F7FFFFFu, 0xBF0599B3u, 0x3F5A5F96u},  // the largest float
    {0xFF7FFFFFu, 0x3F0599B3u, 0x3F5A5F96u},  // its negation
    {0x00000001u, 0x00000001u, 0x3F800000u},  // the smallest subnormal
    {0x807FFFFFu, 0x807FFFFFu, 0x3F800000u},  // the largest negative subnormal
    {0x32000000u, 0x32000000u, 0x3F800000u},  // 2^-27
    {0x7F800000u, 0xFFC00000u, 0xFFC00000u},  // infinity: NaN
    {0xFF800000u, 0xFFC00000u, 0xFFC00000u},  // -infinity: NaN
    {0x7FC00000u, 0x7FC00000u, 0x7FC00000u},  // NaN
};

// Equal bits, or both NaN: a NaN's bits are the processor's.
::testing::AssertionResult sameFloat(float got, std::uint32_t expected) {
    const float want = fmath_sample::fromBits(expected);
    if (bitsOf(got) == expected || (got != got && want != want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << got << " where glibc gives " << want;
}

using FloatForm = float (*)(float);
struct Form {
    const char* name;
    FloatForm f;
    bool cosine;
};
const Form forms[] = {{"floatSin", floatSin, false},
                      {"floatCos", floatCos, true},
                      {"portableFloatSin", detail::portableFloatSin, false},
                      {"portableFloatCos", detail::portableFloatCos, true}};

}  // namespace

TEST(FloatMath, NamedAnglesGiveGlibcsBits) {
    for (const Form& form : forms) {
        for (const Case& c : cases) {
            const float a = fmath_sample::fromBits(c.input);
            EXPECT_TRUE(sameFloat(form.f(a), form.cosine ? c.cosine : c.sine))
                << form.name << "(" << std::hexfloat << a << ")";
        }
    }
}

// 2^20 bit patterns over all floats and some 2 million angles up to 8 pi,
// hashed in blocks of 2^14: a mismatch names its block.
TEST(FloatMath, FixedSampleGivesGlibcsBits) {
    for (const Form& form : forms) {
        const auto f = form.f;
        const auto& patterns = form.cosine ? fmath_expected::patternCos : fmath_expected::patternSin;
        const auto& angles = form.cosine ? fmath_expected::angleCos : fmath_expected::angleSin;
        for (int b = 0; b < fmath_sample::PatternBlocks; ++b)
            EXPECT_EQ(fmath_sample::patternBlock(f, b), patterns[b]) << form.name << ", bit patterns, block " << b;
        for (int b = 0; b < fmath_sample::AngleBlocks; ++b)
            EXPECT_EQ(fmath_sample::angleBlock(f, b), angles[b]) << form.name << ", angles, block " << b;
    }
    for (int b = 0; b < fmath_sample::PatternBlocks; ++b)
        EXPECT_EQ(fmath_sample::patternBlock(floatSqrt, b), fmath_expected::patternSqrt[b]) << "floatSqrt, block " << b;
}

// The portable double forms are the nearest doubles at every angle of
// ellipses of 1 to 600 points (glibc's sin and cos are not, at about 1 in 400
// of them, and differ between processors with and without FMA there).
TEST(DoubleMath, EllipseAnglesGiveTheNearestDoubles) {
    for (int b = 0; b < fmath_sample::EllipseBlocks; ++b) {
        EXPECT_EQ(fmath_sample::ellipseBlock(detail::portableSin, b), fmath_expected::ellipseSinNearest[b])
            << "sine, counts " << b * fmath_sample::EllipseBlockCounts + 1 << " and on";
        EXPECT_EQ(fmath_sample::ellipseBlock(detail::portableCos, b), fmath_expected::ellipseCosNearest[b])
            << "cosine, counts " << b * fmath_sample::EllipseBlockCounts + 1 << " and on";
    }
}

// What the ellipses make of them: the points of the face's and the examples'
// ellipses for 1 to 600 points are glibc's, whichever sine and cosine run.
TEST(DoubleMath, EllipsePointsAreGlibcs) {
    const auto points = [](const fmath_sample::Box& box, int count, float* out) {
        static Point3 list[fmath_sample::EllipseCounts];
        makeEllipsePoints(box.x1, box.y1, box.x2, box.y2, list, count);
        std::memcpy(out, list, sizeof(Point3) * static_cast<std::size_t>(count));
    };
    static_assert(sizeof(Point3) == 3 * sizeof(float), "points are copied as three floats");
    for (int b = 0; b < fmath_sample::EllipseBlocks; ++b)
        EXPECT_EQ(fmath_sample::ellipsePointsBlock(points, b), fmath_expected::ellipsePoints[b])
            << "counts " << b * fmath_sample::EllipseBlockCounts + 1 << " and on";
}
