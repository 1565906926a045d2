// drawPoints: one GL_POINTS primitive however many points, a colour before
// each point or none, and nothing read through a null points pointer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/draw/points.h>

#include "geom_expect.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

using Names = std::vector<std::string>;

TEST(Points, ColouredPointsAreOnePrimitiveWithAColourBeforeEachPoint) {
    const Point3 points[3] = {{1, 2, 3}, {-4, 5.5f, 0}, {0.1f, 0.2f, 0.3f}};
    const Color3 colors[3] = {{1, 0, 0}, {0, 0.5f, 0}, {0.1f, 0.2f, 0.3f}};
    resetStandIn();
    drawPoints(points, colors, 3);
    ASSERT_EQ(callNames(), (Names{"glBegin", "glColor3f", "glVertex3f", "glColor3f", "glVertex3f", "glColor3f",
                                  "glVertex3f", "glEnd"}));
    const auto primitive = recordedPrimitives().at(0);
    EXPECT_EQ(primitive.mode, unsigned(GL_POINTS));
    for (int i = 0; i < 3; ++i) {
        expectPoint(primitive.vertices[i], points[i], "point " + std::to_string(i));
        EXPECT_EQ(primitive.colors[i].r, colors[i].r);
        EXPECT_EQ(primitive.colors[i].g, colors[i].g);
        EXPECT_EQ(primitive.colors[i].b, colors[i].b);
    }
}

TEST(Points, WithoutColoursThePointsTakeTheCurrentColour) {
    std::vector<Point3> points;
    for (int i = 0; i < 2000; ++i) points.push_back(Point3{float(i), float(-i), 0.5f * float(i)});
    resetStandIn();
    drawPoints(points.data(), nullptr, 2000);
    const auto primitives = recordedPrimitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].vertices.size(), 2000u);
    EXPECT_EQ(callsNamed("glColor3f").size(), 0u);
    expectPoint(primitives[0].vertices[1999], points[1999], "the last point");
}

// A count of 0 or less is an empty primitive, as for every list; a null list
// of points for a positive count draws nothing and reads nothing.
TEST(Points, EmptyCountsAndANullListDrawNothing) {
    const Point3 one[1] = {{1, 1, 1}};
    for (int count : {0, -5}) {
        resetStandIn();
        drawPoints(one, nullptr, count);
        EXPECT_EQ(callNames(), (Names{"glBegin", "glEnd"})) << count;
    }
    resetStandIn();
    drawPoints(nullptr, nullptr, 0);
    EXPECT_EQ(callNames(), (Names{"glBegin", "glEnd"}));
    resetStandIn();
    const Color3 colors[4] = {};
    drawPoints(nullptr, colors, 4);
    EXPECT_EQ(callNames(), Names{});
}

}  // namespace
