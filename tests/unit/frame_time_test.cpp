// The frame count and the scene's clock, on GLUT's clock: frames counted from
// 1 in the first scene call, seconds since the first frame and since the
// previous one. The viewer alone reads no clock; a scene that asks starts it.
#include <GL/glut.h>

#include <vector>

#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

using FrameTime = ShellTest;

struct Reading {
    long frame;
    double elapsed, delta;
};
std::vector<Reading> readings;

void readTheClock() { readings.push_back({frameNumber(), elapsedSeconds(), frameSeconds()}); }

TEST_F(FrameTime, FramesCountFromOneInTheFirstSceneCall) {
    std::vector<long> seen;
    static std::vector<long>* out;
    out = &seen;
    detail::setScene([] { out->push_back(frameNumber()); });
    EXPECT_EQ(frameNumber(), 0);
    displayFrame();
    onTimer(0);
    onMouseDrag(400, 300);  // frames drawn for motion count too
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
}

TEST_F(FrameTime, TheViewerAloneReadsNoClock) {
    // The stand-in flags a clock read it does not model only for other values;
    // here the clock is never asked: it stays stopped.
    displayFrame();
    onTimer(0);
    EXPECT_FALSE(detail::viewer.clock.running);
}

TEST_F(FrameTime, SecondsSinceTheFirstFrameAndThePrevious) {
    readings.clear();
    detail::setScene(readTheClock);
    glState.elapsedMs = 1000;
    displayFrame();  // the first frame that asks starts the clock
    glState.elapsedMs = 1020;
    displayFrame();
    glState.elapsedMs = 1070;
    displayFrame();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[0].frame, 1);
    EXPECT_EQ(readings[0].elapsed, 0.0);
    EXPECT_EQ(readings[0].delta, 0.0);
    EXPECT_EQ(readings[1].elapsed, 0.02);
    EXPECT_EQ(readings[1].delta, 0.02);
    EXPECT_EQ(readings[2].elapsed, 0.07);
    EXPECT_EQ(readings[2].delta, 0.05);
    // The time is the frame's: asking again later in the same frame gives the same.
    glState.elapsedMs = 2000;
    readTheClock();
    EXPECT_EQ(readings.back().elapsed, 0.07);
}

TEST_F(FrameTime, WithOptionsTheClockRunsFromTheFirstFrame) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    readings.clear();
    startViewer(1, argv, [] {}, ViewerOptions{});
    glState.elapsedMs = 500;
    displayFrame();  // the scene does not ask yet
    glState.elapsedMs = 540;
    detail::setScene(readTheClock);
    displayFrame();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].frame, 2);
    EXPECT_EQ(readings[0].elapsed, 0.04);
    EXPECT_EQ(readings[0].delta, 0.04);
}

}  // namespace
