// One frame's call sequence, and the self-re-arming frame timer.
#include <GL/gl.h>

#include <algorithm>

#include "shell_fixture.h"
#include "shell/camera_state.h"

using namespace quorvane;

namespace {

using Frame = ShellTest;

std::vector<std::string> without(std::vector<std::string> names, std::initializer_list<const char*> drop) {
    // remove_if moves the kept names forward in their order and erase cuts off the rest. The
    // vector is taken by value, so the caller's list stays whole. Comparing a std::string with a
    // const char* compares text, not addresses.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) {
                                   return std::find(drop.begin(), drop.end(), n) != drop.end();
                               }),
                names.end());
    return names;
}

TEST_F(Frame, ClearsSetsTheCameraDrawsAxesFaceAxesAndSwaps) {
    displayFrame();
    // The drawing calls of the shapes are covered elsewhere; here the frame's skeleton.
    const auto skeleton = without(callNames(), {"glBegin", "glEnd", "glVertex3f", "glColor3f"});
    EXPECT_EQ(skeleton, (std::vector<std::string>{"glClear", "glMatrixMode", "glLoadIdentity", "gluPerspective",
                                                  "glMatrixMode", "glEnable", "glLoadIdentity", "gluLookAt",
                                                  "glPushMatrix", "glTranslatef", "glPopMatrix",
                                                  "glutSwapBuffers"}));
    // The mask must be the colour bit alone; clearing a further buffer as well would fail here.
    EXPECT_EQ(glCalls[0].args[0], GL_COLOR_BUFFER_BIT);
}

TEST_F(Frame, RearAxesComeBeforeTheFaceAndTheFrontAxesAfterIt) {
    displayFrame();
    const auto prims = recordedPrimitives();
    // Layer 1: polyline + X (2 lines) + Y (3 lines); face: 10 ellipses + 1 line; layer 2: polyline + Z (3 lines).
    ASSERT_EQ(prims.size(), 6u + 11u + 4u);
    EXPECT_EQ(prims[0].vertices.size(), 12u);
    EXPECT_EQ(prims[6].vertices.size(), 100u);  // the head
    EXPECT_EQ(prims[17].vertices.size(), 4u);   // the positive Z axis
    EXPECT_EQ(prims[17].vertices[1].z, 220.0f);
    const auto names = callNames();
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    // Finds the 18th glBegin, which opens primitive 17. With fewer it gives -1, which makes the
    // last comparison fail.
    const auto firstVertexOfLayer2 = [&] {
        int seen = 0;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == "glBegin" && ++seen == 18) return long(i);
        return -1L;
    }();
    EXPECT_LT(at("glPushMatrix"), at("glTranslatef"));
    // The matrix is restored before the second layer, so the face's height does not move those
    // axes.
    EXPECT_LT(at("glPopMatrix"), firstVertexOfLayer2);
}

TEST_F(Frame, TimerDrawsAFrameThenRearmsWithTheCurrentPeriod) {
    onTimer(123);
    ASSERT_EQ(callNames().back(), "glutTimerFunc");
    EXPECT_EQ(callsNamed("glutSwapBuffers").size(), 1u);
    // The re-armed timer carries the value 0, not the 123 passed in, and the period of 20. It is
    // the last call, after the buffer swap.
    EXPECT_EQ(glCalls.back().args, (std::vector<double>{20, 0}));
    EXPECT_EQ(glutCallbacks.timer, &onTimer);
}

TEST_F(Frame, ANewPeriodAppliesFromTheNextRearm) {
    onTimer(0);
    setFramePeriod(100);
    // Nothing has re-armed the timer since, so the latest glutTimerFunc call still shows 20.
    EXPECT_EQ(callsNamed("glutTimerFunc").back().args[0], 20);  // the armed timer is not touched
    onTimer(0);
    EXPECT_EQ(callsNamed("glutTimerFunc").back().args[0], 100);
    setFramePeriod(7);
    // Goes through the registered callback, as GLUT would, instead of naming onTimer.
    glutCallbacks.timer(0);
    EXPECT_EQ(callsNamed("glutTimerFunc").back().args[0], 7);
}

TEST_F(Frame, EveryFrameAdvancesTheBounceOnce) {
    displayFrame();
    onTimer(0);
    onMouseDrag(detail::WindowCentreX + 10, detail::WindowCentreY);
    const auto moves = callsNamed("glTranslatef");
    // The record is not cleared between the three ways of drawing a frame, so it holds one
    // translation for each, at the first three heights of the bounce.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{0, 9, 0}));
    EXPECT_EQ(moves[1].args, (std::vector<double>{0, 17, 0}));
    EXPECT_EQ(moves[2].args, (std::vector<double>{0, 24, 0}));
}

}  // namespace
