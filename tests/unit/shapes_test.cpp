// Rectangles and triangles: the corner order, and the primitives that draw them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

using Names = std::vector<std::string>;

// An expected corner has no z, because every corner is required to lie at z = 0.
struct XY {
    float x, y;
};

// Corners written with z deliberately dirty beforehand, to see z = 0 is set.
void expectCorners(const Point3* got, const std::vector<XY>& want, const std::string& what) {
    // The length of want sets how many corners are read, so got must hold at least that many;
    // anything beyond them is left to the caller to check.
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << what << " corner " << i;
        EXPECT_EQ(got[i].y, want[i].y) << what << " corner " << i;
        EXPECT_EQ(got[i].z, 0.0f) << what << " corner " << i;
    }
}

// The first corner is always (x1, y1) and the third the opposite one, (x2, y2). Only the top-left
// start goes vertically first, which makes 0, 10, 20, 0 run down to (0, 0) and then across. The
// others go horizontally first, so a bottom-right start comes out clockwise. Zero width or height
// also goes horizontally first, as the doubled corners show.
TEST(Shapes, RectangleCornerOrder) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        std::vector<XY> want;
    };
    const Case cases[] = {
        {"top-left first", 0, 10, 20, 0, {{0, 10}, {0, 0}, {20, 0}, {20, 10}}},
        {"bottom-left first", 0, 0, 20, 10, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}},
        {"top-right first", 20, 10, 0, 0, {{20, 10}, {0, 10}, {0, 0}, {20, 0}}},
        {"bottom-right first (clockwise)", 20, 0, 0, 10, {{20, 0}, {0, 0}, {0, 10}, {20, 10}}},
        {"zero width", 5, 10, 5, 0, {{5, 10}, {5, 10}, {5, 0}, {5, 0}}},
        {"zero height", 0, 5, 20, 5, {{0, 5}, {20, 5}, {20, 5}, {0, 5}}},
    };
    for (const auto& c : cases) {
        // The fifth slot is a sentinel: its z of 42 must survive, while the same 42 in the first
        // four must be replaced by 0.
        Point3 out[5];
        for (auto& p : out) p = Point3{-1, -1, 42};
        makeRectangleCorners(c.x1, c.y1, c.x2, c.y2, out);
        expectCorners(out, c.want, c.what);
        EXPECT_EQ(out[4].z, 42.0f) << c.what << ": wrote past four corners";
    }
}

// The first corner stays in place and a clockwise triangle has its other two exchanged. For (10,
// 10), (5, 20), (20, 15) the cross product of the edges from the first corner is -5 * 5 - 10 * 10
// = -125, negative and so clockwise, and (20, 15) comes second. Collinear or coinciding points
// give 0 and keep their order.
TEST(Shapes, TriangleCornersRunCounterClockwise) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2, x3, y3;
        std::vector<XY> want;
    };
    const Case cases[] = {
        {"clockwise input is turned", 0, 0, 0, 1, 1, 0, {{0, 0}, {1, 0}, {0, 1}}},
        {"counter-clockwise input is kept", 0, 0, 1, 0, 0, 1, {{0, 0}, {1, 0}, {0, 1}}},
        {"clockwise away from the origin", 10, 10, 5, 20, 20, 15, {{10, 10}, {20, 15}, {5, 20}}},
        {"collinear keeps its order", 0, 0, 2, 2, 1, 1, {{0, 0}, {2, 2}, {1, 1}}},
        {"collinear, reversed, keeps its order", 2, 2, 1, 1, 0, 0, {{2, 2}, {1, 1}, {0, 0}}},
        {"one point", 3, 4, 3, 4, 3, 4, {{3, 4}, {3, 4}, {3, 4}}},
    };
    for (const auto& c : cases) {
        // One slot more than a triangle needs, again to catch a write past the end.
        Point3 out[4];
        for (auto& p : out) p = Point3{-1, -1, 42};
        makeTriangleCorners(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, out);
        expectCorners(out, c.want, c.what);
        EXPECT_EQ(out[3].z, 42.0f) << c.what << ": wrote past three corners";
    }
}

TEST(Shapes, OutlinesAndFillsDrawTheCorners) {
    const Color3 tint = makeColor3(0.25f, 0.5f, 0.75f);
    // Bottom-right first and a clockwise triangle, so the corner rules show.
    const std::vector<XY> rect = {{20, 0}, {0, 0}, {0, 10}, {20, 10}};
    // The draws below pass (0, 0), (0, 1), (1, 0), which is clockwise, so the last two are
    // expected exchanged.
    const std::vector<XY> tri = {{0, 0}, {1, 0}, {0, 1}};
    struct Case {
        const char* what;
        void (*draw)(Color3);
        GLenum mode;
        bool setsColour;
        const std::vector<XY>* corners;
    };
    // The lambdas capture nothing and so convert to plain function pointers. All share one
    // signature, and the forms without a colour ignore the argument.
    const Case cases[] = {
        {"drawRectangle", [](Color3) { drawRectangle(20, 0, 0, 10); }, GL_LINE_LOOP, false, &rect},
        {"drawRectangle colour", [](Color3 k) { drawRectangle(20, 0, 0, 10, k); }, GL_LINE_LOOP, true, &rect},
        {"fillRectangle", [](Color3 k) { fillRectangle(20, 0, 0, 10, k); }, GL_POLYGON, true, &rect},
        {"drawTriangle", [](Color3) { drawTriangle(0, 0, 0, 1, 1, 0); }, GL_LINE_LOOP, false, &tri},
        {"drawTriangle colour", [](Color3 k) { drawTriangle(0, 0, 0, 1, 1, 0, k); }, GL_LINE_LOOP, true, &tri},
        {"fillTriangle", [](Color3 k) { fillTriangle(0, 0, 0, 1, 1, 0, k); }, GL_POLYGON, true, &tri},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetStandIn();
        c.draw(tint);
        Names want;
        if (c.setsColour) want.push_back("glColor3f");
        want.push_back("glBegin");
        // One vertex call per expected corner: a coloured rectangle makes 1 + 1 + 4 + 1 = 7 calls,
        // a coloured triangle 6.
        want.insert(want.end(), c.corners->size(), "glVertex3f");
        want.push_back("glEnd");
        ASSERT_EQ(callNames(), want);
        EXPECT_EQ(recordedPrimitives()[0].mode, unsigned(c.mode));
        const auto vertices = recordedVertices();
        // The call names were asserted first, so there are as many recorded vertices as corners to
        // read through this pointer.
        expectCorners(vertices.data(), *c.corners, c.what);
        if (c.setsColour) {
            EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.25f, 0.5f, 0.75f}));
        }
    }
}

}  // namespace
