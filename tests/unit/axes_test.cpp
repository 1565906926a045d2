// The labelled axes: two layers of polylines and letters, all in grey.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "geom_expect.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

using Axes = ShellTest;

using Segment = std::vector<Point3>;

// The two end points of every GL_LINES primitive, in order.
std::vector<Segment> segments() {
    std::vector<Segment> found;
    // The axes are drawn as a GL_LINE_STRIP, so this filter leaves only the letter strokes. Each
    // primitive counts as one segment, so a stroke must come in its own glBegin(GL_LINES).
    for (const auto& p : recordedPrimitives())
        if (p.mode == GL_LINES) found.push_back(p.vertices);
    return found;
}

// Order matters: strokes are matched by position, and so are the two ends of each stroke, so a
// stroke drawn in reverse fails.
void expectSegments(const std::vector<Segment>& got, const std::vector<Segment>& want) {
    // A differing count ends this helper before the loop can index past the shorter list, but the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t k = 0; k < 2; ++k)
            expectPoint(got[i][k], want[i][k], "segment " + std::to_string(i) + " end " + std::to_string(k));
}

TEST_F(Axes, LayerOneIsTheXYAndNegativeZAxesWithTheirLetters) {
    drawAxes(1);
    const auto prims = recordedPrimitives();
    ASSERT_GE(prims.size(), 1u);
    EXPECT_EQ(glCalls[0].name, "glColor3f");
    EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(prims[0].mode, unsigned(GL_LINE_STRIP));
    // One strip covers all three axes by retracing itself. From the tip at x = 220 it goes to the
    // barb at (210, 5), drops back onto the axis and returns to the origin before starting on Y,
    // so no stray diagonal joins them.
    const std::vector<Point3> axis = {{-220, 0, 0}, {220, 0, 0}, {210, 5, 0}, {210, 0, 0}, {0, 0, 0},    {0, -220, 0},
                                      {0, 220, 0},  {0, 210, 5}, {0, 210, 0}, {0, 0, 0},   {0, 0, -220}, {0, 0, 0}};
    ASSERT_EQ(prims[0].vertices.size(), axis.size());
    for (size_t i = 0; i < axis.size(); ++i) {
        EXPECT_EQ(prims[0].vertices[i].x, axis[i].x) << i;
        EXPECT_EQ(prims[0].vertices[i].y, axis[i].y) << i;
        EXPECT_EQ(prims[0].vertices[i].z, axis[i].z) << i;
    }
    // Letters fill a cell 10 wide and 12 high from their anchor. Y is anchored at (0, 220, 0): its
    // stem rises to (5, 227), where both arms from the top corners at 232 meet.
    expectSegments(segments(), {
                                   {{220, 0, 0}, {230, 12, 0}},  // X
                                   {{220, 12, 0}, {230, 0, 0}},
                                   {{5, 220, 0}, {5, 227, 0}},  // Y
                                   {{0, 232, 0}, {5, 227, 0}},
                                   {{10, 232, 0}, {5, 227, 0}},
                               });
    EXPECT_EQ(callsNamed("glColor3f").size(), 1u);
}

TEST_F(Axes, LayerTwoIsThePositiveZAxisWithItsLetter) {
    drawAxes(2);
    const auto prims = recordedPrimitives();
    // One strip for the axis plus the three strokes of the Z.
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].mode, unsigned(GL_LINE_STRIP));
    ASSERT_EQ(prims[0].vertices.size(), 4u);
    EXPECT_EQ(prims[0].vertices[1].z, 220.0f);
    EXPECT_EQ(prims[0].vertices[2].x, 5.0f);
    EXPECT_EQ(prims[0].vertices[2].z, 210.0f);
    expectSegments(segments(), {
                                   {{-14, 12, 220}, {-4, 12, 220}},  // Z, left of the axis end
                                   {{-4, 12, 220}, {-14, 0, 220}},
                                   {{-14, 0, 220}, {-4, 0, 220}},
                               });
    EXPECT_EQ(currentColor().r, 0.5f);
}

TEST_F(Axes, OtherLayersOnlySetTheColour) {
    for (int layer : {0, 3, -1}) {
        // Without this, the colour call of the previous layer would still be in the recorded list
        // and the comparison would fail.
        resetStandIn();
        drawAxes(layer);
        EXPECT_EQ(callNames(), (std::vector<std::string>{"glColor3f"})) << layer;
    }
}

TEST_F(Axes, LettersSitInTheirCellAtAnyAnchor) {
    // The stem stands at -3.5 + 5 = 1.5 and the arms meet at 1.25 + 7 = 8.25, values a float holds
    // exactly.
    drawGlyphY(-3.5f, 1.25f, -7);
    expectSegments(segments(), {
                                   {{1.5f, 1.25f, -7}, {1.5f, 8.25f, -7}},
                                   {{-3.5f, 13.25f, -7}, {1.5f, 8.25f, -7}},
                                   {{6.5f, 13.25f, -7}, {1.5f, 8.25f, -7}},
                               });
    EXPECT_TRUE(callsNamed("glColor3f").empty()) << "letters draw in the current colour";
}

}  // namespace
