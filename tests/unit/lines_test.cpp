// Colour, points, lines and polylines: the exact primitives they issue.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "geom_expect.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

// Runs the drawing functions against a recorder of GL calls and compares what they issued: call
// names first, then arguments or vertices. The fixture clears the record before each test, and
// tests that draw several cases in a loop clear it again, because calls otherwise pile up across
// cases. Coordinates are compared exactly, since the drawing functions are expected to pass them
// through unchanged.
class Lines : public ::testing::Test {
protected:
    void SetUp() override { resetStandIn(); }
};

// The size is asserted before got is indexed. A failed ASSERT leaves only this helper, so the
// calling test carries on.
void expectPoints(const std::vector<Point3>& got, const std::vector<Point3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) expectPoint(got[i], want[i], "point " + std::to_string(i));
}

TEST_F(Lines, ColorsAreSetExactly) {
    const Color3 c = makeColor3(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.3f);
    setColor(0.25f, 0.5f, 0.75f);
    setColor(c);
    ASSERT_EQ(callNames(), (std::vector<std::string>{"glColor3f", "glColor3f"}));
    EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.25f, 0.5f, 0.75f}));
    // Arguments are recorded as double, so the expected values are floats widened to double: 0.1f
    // widened is not the double 0.1.
    EXPECT_EQ(glCalls[1].args, (std::vector<double>{0.1f, 0.2f, 0.3f}));
}

TEST_F(Lines, EachSegmentFormIsOneLinesPrimitive) {
    struct Case {
        const char* form;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*draw)();
        std::vector<Point3> want;
    };
    const Case cases[] = {
        {"six coordinates", [] { drawLine(1, 2, 3, 4, 5, 6); }, {{1, 2, 3}, {4, 5, 6}}},
        {"two Point3", [] { drawLine(Point3{1, 2, 3}, Point3{4, 5, 6}); }, {{1, 2, 3}, {4, 5, 6}}},
        {"2D coordinates", [] { drawLine2D(1, 2, 4, 5); }, {{1, 2, 0}, {4, 5, 0}}},
        {"two Point2", [] { drawLine2D(Point2{1, 2}, Point2{4, 5}); }, {{1, 2, 0}, {4, 5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        resetStandIn();
        c.draw();
        ASSERT_EQ(callNames(), (std::vector<std::string>{"glBegin", "glVertex3f", "glVertex3f", "glEnd"}));
        EXPECT_EQ(glCalls[0].args[0], GL_LINES);
        expectPoints(recordedVertices(), c.want);
    }
}

TEST_F(Lines, ColouredSegmentSetsItsColourFirstAndLeavesItCurrent) {
    drawLine2D(-120, -95, 120, -95, makeColor3(0, 0, 1));
    ASSERT_EQ(callNames(), (std::vector<std::string>{"glColor3f", "glBegin", "glVertex3f", "glVertex3f", "glEnd"}));
    expectPoints(recordedVertices(), {{-120, -95, 0}, {120, -95, 0}});
    // The colour is still current after glEnd, so whatever is drawn next is blue too unless it
    // sets its own.
    EXPECT_EQ(currentColor().b, 1.0f);
}

TEST_F(Lines, PointIsOnePointsPrimitive) {
    drawPoint(7, 8, 9);
    ASSERT_EQ(callNames(), (std::vector<std::string>{"glBegin", "glVertex3f", "glEnd"}));
    EXPECT_EQ(glCalls[0].args[0], GL_POINTS);
    expectPoints(recordedVertices(), {{7, 8, 9}});
}

TEST_F(Lines, PolylinesKeepTheirOrderAndMode) {
    const Point3 points[3] = {{0, 0, 0}, {1, 2, 3}, {-4, 5, -6}};
    drawPolyline(points, 3);
    drawClosedPolyline(points, 3);
    const auto prims = recordedPrimitives();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].mode, unsigned(GL_LINE_STRIP));
    EXPECT_EQ(prims[1].mode, unsigned(GL_LINE_LOOP));
    for (const auto& p : prims) expectPoints(p.vertices, {{0, 0, 0}, {1, 2, 3}, {-4, 5, -6}});
}

TEST_F(Lines, NonPositiveCountsIssueAnEmptyPrimitive) {
    const Point3 points[1] = {{1, 1, 1}};
    for (int count : {0, -1, -1000}) {
        resetStandIn();
        // The array holds a single point, so a count of 0 or less must not lead to a read; glBegin
        // and glEnd still come as a pair.
        drawPolyline(points, count);
        drawClosedPolyline(points, count);
        EXPECT_EQ(callNames(), (std::vector<std::string>{"glBegin", "glEnd", "glBegin", "glEnd"})) << count;
    }
}

}  // namespace
