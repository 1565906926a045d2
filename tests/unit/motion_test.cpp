// Pointer motion over a slow scene: each motion event draws its frame at once,
// unless the viewer is behind the pointer, when the events waiting are merged
// into one frame with the latest position, drawn once GLUT has read them all.
#include <GL/glut.h>

#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

class Motion : public ShellTest {
protected:
    // Every frame takes frameMs on GLUT's clock, as a slow scene would.
    static inline int frameMs = 20;
    void SetUp() override {
        ShellTest::SetUp();
        detail::setScene([] { glState.elapsedMs += frameMs; });
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    }
    static long frames() { return glState.swaps; }
};

TEST_F(Motion, EventsAtOrdinaryRatesEachDrawAFrame) {
    frameMs = 2;
    for (int i = 1; i <= 5; ++i) {
        glState.elapsedMs += 8;  // a 125 Hz mouse
        onMouseDrag(400 + i, 300);
        EXPECT_EQ(frames(), i);
    }
    EXPECT_FALSE(glState.redisplayPosted);
}

TEST_F(Motion, EventsThatWaitedBehindAFrameAreMergedIntoOne) {
    frameMs = 20;
    onMouseDrag(410, 300);  // drawn at once: 20 ms
    EXPECT_EQ(frames(), 1);
    // Two more came in while it was drawn: read at once after it, merged.
    onMouseDrag(420, 300);
    onMouseDrag(430, 300);
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(callsNamed("glutPostRedisplay").size(), 1u);
    // GLUT then redisplays: one frame, with the latest position.
    glutCallbacks.display = displayFrame;
    displayFrame();
    EXPECT_EQ(frames(), 2);
    EXPECT_EQ(detail::viewer.camera.dragX, 110.0f);
    EXPECT_FLOAT_EQ(detail::viewer.camera.azimuth, static_cast<float>(0.0 - 30.0 * 0.003));
    // That frame counts as one for motion: what waited behind it is merged too.
    onMouseDrag(440, 300);
    EXPECT_EQ(frames(), 2);
    EXPECT_EQ(callsNamed("glutPostRedisplay").size(), 2u);
    displayFrame();
    // Once the pointer rests longer than a frame takes, motion draws at once again.
    glState.elapsedMs += 25;
    onMouseDrag(450, 300);
    EXPECT_EQ(frames(), 4);
}

// A release read in the same batch as merged motion comes after its frame: the
// drag's last position is what the release commits, as without merging.
TEST_F(Motion, AReleaseDoesNotOvertakeTheFrameMotionIsOwed) {
    onMouseDrag(410, 300);
    onMouseDrag(500, 300);  // merged
    EXPECT_EQ(frames(), 1);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 500, 300);
    EXPECT_EQ(frames(), 2);  // the owed frame, drawn before the release was taken
    displayFrame();          // the frame that commits the release
    const float turned = static_cast<float>(0.0 - 100.0 * 0.003);
    EXPECT_EQ(detail::viewer.camera.committedAzimuth, turned);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
}

TEST_F(Motion, ATimerFrameInBetweenLetsTheNextEventDrawAtOnce) {
    frameMs = 20;
    onMouseDrag(410, 300);
    onTimer(0);
    onMouseDrag(420, 300);  // came while the timer frame was drawn: still at most one frame behind
    EXPECT_EQ(frames(), 3);
}

}  // namespace
