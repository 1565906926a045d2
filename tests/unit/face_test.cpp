// The bouncing face: the integer bounce, the translation to its height and the
// eleven shapes drawn in order.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>
#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "scene/bounce_state.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

// The bounce state lives for the whole process; every test starts from launch.
class BouncingFace : public ::testing::Test {
protected:
    void SetUp() override {
        detail::resetViewer();
        resetStandIn();
    }
    void TearDown() override { resetStandIn(); }

    // Draws one frame and returns the height it was translated to.
    static float frame() {
        // Clearing first leaves only this frame's calls in the record, so call 0 is the
        // translation and its argument 1 is y. Each call also advances the bounce by one step.
        // With nothing recorded, at() throws instead of reading out of bounds.
        glCalls.clear();
        drawBouncingFace();
        return float(glCalls.at(0).args.at(1));
    }
};

TEST_F(BouncingFace, FirstFramesRiseToTheApexAndHoldItTwice) {
    // Each step lowers the velocity by 1 and then adds it to the height: from velocity 10 at
    // height 0 the first frame gives 9 and 9, the second 8 and 17. At frame 10 the velocity is 0,
    // so 45 appears twice.
    const int heights[] = {9, 17, 24, 30, 35, 39, 42, 44, 45, 45, 44, 42};
    const int velocities[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2};
    for (int f = 0; f < 12; ++f) {
        EXPECT_EQ(frame(), float(heights[f])) << "frame " << f + 1;
        EXPECT_EQ(detail::bounce.bouncePosition, heights[f]) << "frame " << f + 1;
        EXPECT_EQ(detail::bounce.bounceVelocity, velocities[f]) << "frame " << f + 1;
    }
}

TEST_F(BouncingFace, BouncesReflectAboutTheFloor) {
    struct After {
        int frame, height, velocity;
    };
    // Frame 26 ends at -91 without bouncing; 27 would reach -108, 61 would reach -109.
    const After checkpoints[] = {{10, 45, 0}, {26, -91, -16}, {27, -92, 17}, {60, -92, -16}, {61, -91, 17},
                                 {95, -92, 17}};
    // The count carries on from one checkpoint to the next without a reset, so the checkpoints
    // must stay in ascending frame order.
    int f = 0;
    for (const auto& c : checkpoints) {
        while (f < c.frame) {
            frame();
            ++f;
        }
        // A bounce mirrors the height about -100 and makes the velocity positive: at frame 27
        // velocity -17 takes -91 to -108, which becomes -200 + 108 = -92 with velocity 17.
        EXPECT_EQ(detail::bounce.bouncePosition, c.height) << "frame " << c.frame;
        EXPECT_EQ(detail::bounce.bounceVelocity, c.velocity) << "frame " << c.frame;
    }
}

TEST_F(BouncingFace, ExactlyMinusOneHundredDoesNotBounce) {
    // The state is set by hand to land exactly on the floor: -9 becomes -10, and -90 - 10 = -100.
    // Only a height below -100 reflects, so the next step, with -11, reaches -111 and comes back
    // as -89.
    detail::bounce.bounceVelocity = -9;
    detail::bounce.bouncePosition = -90;
    frame();
    EXPECT_EQ(detail::bounce.bouncePosition, -100);
    EXPECT_EQ(detail::bounce.bounceVelocity, -10);
    frame();
    EXPECT_EQ(detail::bounce.bouncePosition, -89);  // -111 reflected
    EXPECT_EQ(detail::bounce.bounceVelocity, 11);
}

// The step depends only on (velocity, position), so once frame 27's state comes
// back at frame 95 the heights repeat every 68 frames for ever.
TEST_F(BouncingFace, HeightsRepeatEvery68FramesAndStayWithinRange) {
    constexpr int Period = 68;
    // 231 frames: the 26 before the first bounce, then one recorded cycle and more than two
    // further ones to compare with it.
    constexpr int Frames = 27 + 3 * Period;
    std::vector<int> firstCycle;
    int velocityAt27 = 0;
    // Starting both at 0 is sound because 0 is the launch height and lies inside the range.
    int lowest = 0, highest = 0;
    for (int f = 1; f <= Frames; ++f) {
        const float height = frame();
        EXPECT_EQ(height, float(detail::bounce.bouncePosition)) << "frame " << f;
        lowest = std::min(lowest, detail::bounce.bouncePosition);
        highest = std::max(highest, detail::bounce.bouncePosition);
        if (f == 27) velocityAt27 = detail::bounce.bounceVelocity;
        if (f == 27 + Period) {
            // A height alone does not fix what follows: -92 occurs at frame 27 with velocity 17
            // and at frame 60 with velocity -16.
            EXPECT_EQ(detail::bounce.bounceVelocity, velocityAt27) << "the state must recur, not just the height";
        }
        if (f >= 27 && f < 27 + Period) {
            firstCycle.push_back(detail::bounce.bouncePosition);
        } else if (f >= 27 + Period) {
            // Frame 95 maps to index 0, the entry stored for frame 27. The vector holds its full
            // 68 entries by then, because frames 27 to 94 filled it.
            ASSERT_EQ(detail::bounce.bouncePosition, firstCycle[(f - 27) % Period]) << "frame " << f;
        }
    }
    EXPECT_EQ(lowest, -92);
    EXPECT_EQ(highest, 45);
    // The arc from -92 (frame 27) peaks at 44, the one from -91 (frame 61) at 45.
    const auto middle = firstCycle.begin() + 34;
    // The cycle is two arcs of 34 frames, so the second half starts at frame 61.
    EXPECT_EQ(*std::max_element(firstCycle.begin(), middle), 44);
    EXPECT_EQ(*std::max_element(middle, firstCycle.end()), 45);
}

// A drawn frame costs 0.1 ms through the stand-in, so the long run takes the
// bounce steps alone: each frame takes exactly one.
TEST_F(BouncingFace, AMillionFramesStayBetweenTheLowestBounceAndTheApex) {
    int lowest = 0, highest = 0;
    for (int f = 1; f <= 1000000; ++f) {
        detail::advanceBounce();
        lowest = std::min(lowest, detail::bounce.bouncePosition);
        highest = std::max(highest, detail::bounce.bouncePosition);
    }
    EXPECT_EQ(lowest, -92);
    EXPECT_EQ(highest, 45);
    // From frame 27 on the state repeats every 68 frames.
    constexpr int Same = 27 + (1000000 - 27) % 68;
    // The end state is saved before the launch state, velocity 10 at height 0, is put back. The
    // remainder of 999973 by 68 is 33, so Same is 60 and the short replay must end in the state of
    // the long run.
    const int v = detail::bounce.bounceVelocity, h = detail::bounce.bouncePosition;
    detail::bounce.bounceVelocity = 10;
    detail::bounce.bouncePosition = 0;
    for (int f = 1; f <= Same; ++f) detail::advanceBounce();
    EXPECT_EQ(detail::bounce.bounceVelocity, v);
    EXPECT_EQ(detail::bounce.bouncePosition, h);
}

TEST_F(BouncingFace, TranslatesToTheHeightBeforeDrawing) {
    frame();
    ASSERT_FALSE(glCalls.empty());
    EXPECT_EQ(glCalls[0].name, "glTranslatef");
    // SetUp put the bounce back to launch, so this first frame moves to height 9, with no shift in
    // x or z.
    EXPECT_EQ(glCalls[0].args, (std::vector<double>{0, 9, 0}));
    EXPECT_EQ(callsNamed("glTranslatef").size(), 1u);
    // The caller owns the matrix stack.
    EXPECT_TRUE(callsNamed("glPushMatrix").empty());
    EXPECT_TRUE(callsNamed("glPopMatrix").empty());
}

TEST_F(BouncingFace, DrawsTheElevenShapesInOrder) {
    const Color3 head{0.8f, 0.8f, 0.5f}, white{1, 1, 1}, black{0, 0, 0}, mouth{1, 1, 0};
    struct Shape {
        const char* what;
        Color3 color;
        GLenum mode;
        float x1, y1, x2, y2;
    };
    // The order matters because later shapes are painted over earlier ones, such as each pupil
    // over its eye. The right pupil lists its larger x first.
    const Shape shapes[] = {
        {"head", head, GL_POLYGON, -200, 200, 200, -200},
        {"head outline", black, GL_LINE_LOOP, -200, 200, 200, -200},
        {"left eye", white, GL_POLYGON, -100, 130, -10, -100},
        {"left eye outline", black, GL_LINE_LOOP, -100, 130, -10, -100},
        {"left pupil", black, GL_POLYGON, -70, 50, -30, -50},
        {"right eye", white, GL_POLYGON, 30, 130, 120, -100},
        {"right eye outline", black, GL_LINE_LOOP, 30, 130, 120, -100},
        {"right pupil", black, GL_POLYGON, 90, 50, 50, -50},
        {"mouth", mouth, GL_POLYGON, -120, -40, 120, -150},
        {"mouth outline", black, GL_LINE_LOOP, -120, -40, 120, -150},
        {"mouth line", black, GL_LINES, -120, -95, 120, -95},
    };
    frame();

    // After the translation: a colour, then its primitive, eleven times over.
    std::vector<Color3> colours;
    // Starting at 1 skips the translation and keeps the index i - 1 valid.
    for (size_t i = 1; i < glCalls.size(); ++i) {
        if (glCalls[i].name != "glBegin") continue;
        ASSERT_EQ(glCalls[i - 1].name, "glColor3f") << "call " << i;
        const auto& a = glCalls[i - 1].args;
        // The recorded arguments are doubles. A float widened to double and narrowed again is
        // unchanged, so 0.8f can be compared exactly below.
        colours.push_back(Color3{float(a[0]), float(a[1]), float(a[2])});
    }
    EXPECT_EQ(callsNamed("glColor3f").size(), 11u);
    const auto prims = recordedPrimitives();
    // These two checks must stop the test on failure, because the loop below indexes both vectors
    // up to 10.
    ASSERT_EQ(prims.size(), 11u);
    ASSERT_EQ(colours.size(), 11u);

    for (size_t s = 0; s < 11; ++s) {
        const Shape& want = shapes[s];
        SCOPED_TRACE(want.what);
        EXPECT_EQ(colours[s].r, want.color.r);
        EXPECT_EQ(colours[s].g, want.color.g);
        EXPECT_EQ(colours[s].b, want.color.b);
        EXPECT_EQ(prims[s].mode, unsigned(want.mode));
        std::vector<Point3> points;
        // The mouth line has just its two end points, at y = -95, halfway between the mouth's -40
        // and -150. The other shapes take their expected points from makeEllipsePoints.
        if (want.mode == GL_LINES) {
            points = {{want.x1, want.y1, 0}, {want.x2, want.y2, 0}};
        } else {
            points.resize(EllipseSegments);
            makeEllipsePoints(want.x1, want.y1, want.x2, want.y2, points.data(), EllipseSegments);
        }
        ASSERT_EQ(prims[s].vertices.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(prims[s].vertices[i].x, points[i].x) << "vertex " << i;
            EXPECT_EQ(prims[s].vertices[i].y, points[i].y) << "vertex " << i;
            EXPECT_EQ(prims[s].vertices[i].z, points[i].z) << "vertex " << i;
        }
    }
    // The mouth line comes last and nothing sets a colour after it, so black is what the frame
    // leaves behind.
    const Color3 last = currentColor();
    EXPECT_EQ(last.r, 0.0f);
    EXPECT_EQ(last.g, 0.0f);
    EXPECT_EQ(last.b, 0.0f);
}

// The height reaches the drawing only through the translation.
TEST_F(BouncingFace, ShapesDoNotDependOnTheHeight) {
    frame();
    // This has to be a copy, since frame() clears glCalls. It leaves out the translation, the one
    // call that should differ.
    const std::vector<GlCall> first(glCalls.begin() + 1, glCalls.end());
    // Frame 27 is the first bounce, at height -92 against 9 in frame 1.
    for (int f = 2; f <= 27; ++f) frame();
    ASSERT_EQ(glCalls.size(), first.size() + 1);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(glCalls[i + 1].name, first[i].name) << "call " << i;
        EXPECT_EQ(glCalls[i + 1].args, first[i].args) << "call " << i;
    }
}

}  // namespace
