// Operations over 2D point lists: lifting into z = 0, the primitive each one
// ends in, when the colour is set, and what a negative count does.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

using Names = std::vector<std::string>;

std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Awkward values that a careless copy would change: a negative zero and a subnormal.
const Point2 points[4] = {{-0.0f, 1e-40f}, {123.456f, -7.0f}, {-1e30f, 0.1f}, {99, 99}};
const Color3 colors[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}};
const Color3 tint = {0.1f, 0.2f, 0.3f};

struct Op {
    const char* name;
    void (*draw)(int count);
    GLenum mode;
    bool setsOneColour;    // one glColor3f before glBegin
    bool perVertexColour;  // a glColor3f before each vertex
};

const Op ops[] = {
    {"drawPolyline2D", [](int n) { drawPolyline2D(points, n); }, GL_LINE_STRIP, false, false},
    {"drawPolyline2D colour", [](int n) { drawPolyline2D(points, n, tint); }, GL_LINE_STRIP, true, false},
    {"drawClosedPolyline2D", [](int n) { drawClosedPolyline2D(points, n); }, GL_LINE_LOOP, false, false},
    {"drawClosedPolyline2D colour", [](int n) { drawClosedPolyline2D(points, n, tint); }, GL_LINE_LOOP, true,
     false},
    {"fillPolygon2D colour", [](int n) { fillPolygon2D(points, n, tint); }, GL_POLYGON, true, false},
    {"fillPolygon2D colours", [](int n) { fillPolygon2D(points, colors, n); }, GL_POLYGON, false, true},
};

class Points2D : public ::testing::Test {
protected:
    void SetUp() override { resetStandIn(); }
};

TEST_F(Points2D, EachOperationLiftsItsPointsIntoZeroZ) {
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        resetStandIn();
        op.draw(3);

        Names want;
        if (op.setsOneColour) want.push_back("glColor3f");
        want.push_back("glBegin");
        for (int i = 0; i < 3; ++i) {
            if (op.perVertexColour) want.push_back("glColor3f");
            want.push_back("glVertex3f");
        }
        want.push_back("glEnd");
        ASSERT_EQ(callNames(), want);

        const auto prims = recordedPrimitives();
        EXPECT_EQ(prims[0].mode, unsigned(op.mode));
        const auto& v = prims[0].vertices;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bits(v[i].x), bits(points[i].x)) << "point " << i;
            EXPECT_EQ(bits(v[i].y), bits(points[i].y)) << "point " << i;
            EXPECT_EQ(bits(v[i].z), bits(0.0f)) << "point " << i;
        }
        if (op.setsOneColour) {
            EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.1f, 0.2f, 0.3f}));
        }
        if (op.perVertexColour) {
            const auto colorCalls = callsNamed("glColor3f");
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(colorCalls[i].args, (std::vector<double>{colors[i].r, colors[i].g, colors[i].b}))
                    << "colour " << i;
            }
        }
    }
}

TEST_F(Points2D, ColourStaysCurrentAfterTheColourForms) {
    for (const auto& op : ops) {
        if (!op.setsOneColour && !op.perVertexColour) continue;
        SCOPED_TRACE(op.name);
        resetStandIn();
        op.draw(3);
        const Color3 want = op.perVertexColour ? colors[2] : tint;
        EXPECT_EQ(currentColor().r, want.r);
        EXPECT_EQ(currentColor().g, want.g);
        EXPECT_EQ(currentColor().b, want.b);
    }
}

TEST_F(Points2D, CountZeroIssuesAnEmptyPrimitive) {
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        resetStandIn();
        op.draw(0);
        Names want;
        if (op.setsOneColour) want.push_back("glColor3f");
        want.insert(want.end(), {"glBegin", "glEnd"});
        EXPECT_EQ(callNames(), want);
    }
}

// A negative count cannot be allocated: the call throws the same exception with
// every compiler, before any allocation. Only the coloured open polyline has
// set its colour by then; the others, the coloured closed polyline included,
// have issued nothing. Nothing leaks (the sanitizer build checks that at exit).
TEST_F(Points2D, NegativeCountThrowsBeforeAnyPrimitive) {
    for (int count : {-1, -2, INT_MIN}) {
        for (const auto& op : ops) {
            SCOPED_TRACE(std::string(op.name) + " count " + std::to_string(count));
            resetStandIn();
            EXPECT_THROW(op.draw(count), std::bad_array_new_length);
            const bool colourFirst = std::string(op.name) == "drawPolyline2D colour";
            EXPECT_EQ(callNames(), colourFirst ? Names{"glColor3f"} : Names{});
        }
    }
}

}  // namespace
