// Ellipses: the points computed in double from the bounding box, and the
// outline and fill that draw EllipseSegments of them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Comparing bits is stricter than comparing floats: 0.0f and -0.0f are equal as floats but differ
// here. The message prints the decimal values, because the bit patterns alone are hard to read.
void expectSameBits(const Point3& got, const Point3& want, const std::string& where) {
    EXPECT_EQ(bits(got.x), bits(want.x)) << where << ": x " << got.x << " want " << want.x;
    EXPECT_EQ(bits(got.y), bits(want.y)) << where << ": y " << got.y << " want " << want.y;
    EXPECT_EQ(bits(got.z), bits(want.z)) << where << ": z " << got.z << " want " << want.z;
}

std::vector<Point3> ellipse(float x1, float y1, float x2, float y2, int count = EllipseSegments) {
    // A zero or negative count gives an empty vector instead of a huge allocation, while
    // makeEllipsePoints still receives the count as given.
    std::vector<Point3> out(count > 0 ? count : 0);
    makeEllipsePoints(x1, y1, x2, y2, out.data(), count);
    return out;
}

// Point i of count, worked out step by step in double and rounded once to float.
Point3 pointInDouble(float x1, float y1, float x2, float y2, int i, int count) {
    // Each corner is widened before the addition, so the sum is not rounded to float. For y from
    // 10000000 to 10000003 the sum 20000003 has no exact float and would become 20000004, moving
    // the centre from 10000001.5 to 10000002.
    const double cx = (double(x1) + double(x2)) * 0.5;
    const double cy = (double(y1) + double(y2)) * 0.5;
    double rx = (double(x1) - double(x2)) * 0.5;
    double ry = (double(y1) - double(y2)) * 0.5;
    // Dropping the sign of the radii makes point 0 the rightmost point whichever corner comes
    // first: x1 = -200 and x2 = 200 give -200, then 200.
    if (rx < 0) rx = -rx;
    if (ry < 0) ry = -ry;
    // Multiplying before dividing is part of the expected result, since another order can change
    // the last bit. Point 25 of 100 gets a quarter turn, about 1.5708.
    const double theta = double(i) * 6.283185307179586 / double(count);
    return Point3{float(std::cos(theta) * rx + cx), float(std::sin(theta) * ry + cy), 0.0f};
}

// The same point worked out in float, as a wrong implementation might.
Point3 pointInFloat(float x1, float y1, float x2, float y2, int i, int count) {
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float rx = std::fabs((x1 - x2) * 0.5f), ry = std::fabs((y1 - y2) * 0.5f);
    const float theta = float(i) * 6.2831855f / float(count);
    return Point3{std::cos(theta) * rx + cx, std::sin(theta) * ry + cy, 0.0f};
}

TEST(Ellipse, HeadCornersGiveARadius200CircleStartingOnTheXAxis) {
    const auto p = ellipse(-200, 200, 200, -200);
    expectSameBits(p[0], {200, 0, 0}, "point 0");
    // The double nearest to a quarter turn has a tiny non-zero cosine, so x is only near zero,
    // while the sine rounds to 1 and y can be compared exactly.
    EXPECT_NEAR(p[25].x, 0.0f, 1e-6f);
    EXPECT_EQ(p[25].y, 200.0f);
    EXPECT_EQ(p[25].z, 0.0f);
    EXPECT_NEAR(p[50].x, -200.0f, 1e-4f);
    EXPECT_NEAR(p[75].y, -200.0f, 1e-4f);
    for (int i = 0; i < EllipseSegments; ++i) {
        EXPECT_NEAR(std::hypot(p[i].x, p[i].y), 200.0, 1e-4) << "point " << i;
        // Counter-clockwise: each point turns further round than the last.
        const Point3& next = p[(i + 1) % EllipseSegments];
        // The z part of the cross product of neighbouring points is positive for a left turn of
        // less than half a circle. Here it is about 200 * 200 * sin(3.6 degrees), or 2512. The
        // modulo above pairs point 99 with point 0, so the closing step is checked too.
        EXPECT_GT(double(p[i].x) * next.y - double(p[i].y) * next.x, 0.0) << "point " << i;
    }
}

TEST(Ellipse, PointsAreComputedInDoubleAndRoundedOnce) {
    struct Box {
        float x1, y1, x2, y2;
        int count;
    };
    // Corners whose float sums and halves round differently from double.
    const Box boxes[] = {
        {-100, 130, -10, -100, 100},          // the face's left eye
        {0.1f, 0.7f, 2.3f, -1.9f, 100},       // no corner exact in binary
        {-3.7f, 1e7f, 12.1f, 1e7f + 3, 100},  // large y, tiny height
        {16777215.0f, -0.3f, 1.0f, 0.3f, 7},  // an odd count, 2^24 - 1 wide
        {5, 5, -5, -5, 1},                    // one point at angle 0
    };
    const int picks[] = {0, 1, 3, 7, 25, 33, 50, 75, 99};
    int differsFromFloat = 0;
    for (const auto& b : boxes) {
        const auto got = ellipse(b.x1, b.y1, b.x2, b.y2, b.count);
        for (int i : picks) {
            // The picks are shared by boxes of different counts: the 7-point box uses 0, 1 and 3,
            // the single point only 0.
            if (i >= b.count) continue;
            const std::string where = "box (" + std::to_string(b.x1) + ", " + std::to_string(b.y1) + ") point " +
                                      std::to_string(i) + " of " + std::to_string(b.count);
            const Point3 want = pointInDouble(b.x1, b.y1, b.x2, b.y2, i, b.count);
            expectSameBits(got[i], want, where);
            const Point3 inFloat = pointInFloat(b.x1, b.y1, b.x2, b.y2, i, b.count);
            // A point counts once even if both coordinates differ; z is 0 in both versions.
            if (bits(inFloat.x) != bits(want.x) || bits(inFloat.y) != bits(want.y)) ++differsFromFloat;
        }
    }
    // The cases must be able to tell a float computation apart.
    EXPECT_GT(differsFromFloat, 5);
}

TEST(Ellipse, CornerOrderDoesNotMatter) {
    const float xa = -3.7f, xb = 12.1f, ya = 0.3f, yb = -8.9f;
    const auto reference = ellipse(xa, ya, xb, yb);
    // Swapping corners leaves the sums alone and only flips the sign of the differences, so once
    // the radii lose their sign the results must agree to the bit, not just closely.
    const std::vector<Point3> variants[] = {
        ellipse(xb, yb, xa, ya),  // corners swapped
        ellipse(xa, yb, xb, ya),  // other diagonal
        ellipse(xb, ya, xa, yb),  // other diagonal, swapped
    };
    for (size_t v = 0; v < 3; ++v) {
        for (int i = 0; i < EllipseSegments; ++i)
            expectSameBits(variants[v][i], reference[i], "variant " + std::to_string(v) + " point " + std::to_string(i));
    }
}

TEST(Ellipse, DegenerateBoxes) {
    // Zero width leaves x at the centre, 5.5. In y the centre is 10 and the radius 20, so point 0
    // sits at 10 and point 25 at the top, 30.
    const auto line = ellipse(5.5f, -10, 5.5f, 30);
    const auto dot = ellipse(5.5f, 7.25f, 5.5f, 7.25f);
    for (int i = 0; i < EllipseSegments; ++i) {
        EXPECT_EQ(line[i].x, 5.5f) << "point " << i;
        EXPECT_GE(line[i].y, -10.0f) << "point " << i;
        EXPECT_LE(line[i].y, 30.0f) << "point " << i;
        expectSameBits(dot[i], {5.5f, 7.25f, 0}, "zero-size point " + std::to_string(i));
    }
    EXPECT_EQ(line[0].y, 10.0f);
    EXPECT_EQ(line[25].y, 30.0f);
}

TEST(Ellipse, WritesExactlyCountPoints) {
    // 777 lies far outside the unit circle drawn below, so a written point cannot pass for an
    // untouched one.
    const Point3 sentinel{777, -777, 777};
    for (int count : {0, -1, INT_MIN, 3}) {
        SCOPED_TRACE(count);
        // The array is refilled for each count. A count of 3 leaves two slots behind the points to
        // reveal an overrun; the other counts must leave all five alone.
        Point3 out[5] = {sentinel, sentinel, sentinel, sentinel, sentinel};
        makeEllipsePoints(-1, 1, 1, -1, out, count);
        const int written = count > 0 ? count : 0;
        for (int i = 0; i < 5; ++i) {
            if (i < written) {
                EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 1e-6) << "point " << i;
            } else {
                expectSameBits(out[i], sentinel, "untouched " + std::to_string(i));
            }
        }
    }
}

TEST(Ellipse, DrawingUsesOneHundredPointsAndSetsTheColourFirst) {
    const float x1 = -120, y1 = -40, x2 = 120, y2 = -150;
    const Color3 mouth = makeColor3(1, 1, 0);
    struct Case {
        const char* form;
        // The lambdas below capture nothing, so they convert to this plain function pointer. The
        // form without a colour takes the parameter and ignores it.
        void (*draw)(float, float, float, float, Color3);
        GLenum mode;
        bool setsColour;
    };
    const Case cases[] = {
        {"drawEllipse", [](float a, float b, float c, float d, Color3) { drawEllipse(a, b, c, d); }, GL_LINE_LOOP,
         false},
        {"drawEllipse colour", [](float a, float b, float c, float d, Color3 k) { drawEllipse(a, b, c, d, k); },
         GL_LINE_LOOP, true},
        {"fillEllipse", [](float a, float b, float c, float d, Color3 k) { fillEllipse(a, b, c, d, k); }, GL_POLYGON,
         true},
    };
    const auto want = ellipse(x1, y1, x2, y2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        resetStandIn();
        c.draw(x1, y1, x2, y2, mouth);
        const auto names = callNames();
        // One call per vertex plus glBegin and glEnd makes 102, or 103 with the colour. An exact
        // total also rules out stray calls.
        ASSERT_EQ(names.size(), (c.setsColour ? 1u : 0u) + 2u + EllipseSegments);
        EXPECT_EQ(names.front(), c.setsColour ? "glColor3f" : "glBegin");
        EXPECT_EQ(names.back(), "glEnd");
        EXPECT_EQ(callsNamed("glColor3f").size(), c.setsColour ? 1u : 0u);
        const auto prims = recordedPrimitives();
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].mode, unsigned(c.mode));
        ASSERT_EQ(prims[0].vertices.size(), size_t(EllipseSegments));
        for (int i = 0; i < EllipseSegments; ++i)
            expectSameBits(prims[0].vertices[i], want[i], "vertex " + std::to_string(i));
        if (c.setsColour) {
            // Index 0 is the colour call, as the check on the first name above establishes.
            EXPECT_EQ(glCalls[0].args, (std::vector<double>{1, 1, 0}));
        }
    }
}

}  // namespace
