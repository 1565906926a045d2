// resetViewer: whatever a viewer went through (a screenshot asked for and not
// yet taken, every kind of input, frames, the clock, options, another scene),
// the viewer started after a reset draws the same calls and its scene reads
// the same values as the viewer started after a reset with nothing before it,
// and writes only the screenshots it asks for itself.
#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "draw/checks.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

// Named for this process: the same tests may run at once (under valgrind beside the plain run).
std::string scratch(const char* name) {
    return ::testing::TempDir() + "quorvane_reset_" + std::to_string(getpid()) + "_" + name + ".png";
}
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// What the probe's scene read, frame after frame.
std::vector<double> seen;
std::string probeShot;  // the screenshot the probe asks for in its second frame

void probeScene() {
    const int keys[] = {'a', 'A', 'x', ' ', KeyLeft, KeyF1};
    seen.push_back(static_cast<double>(frameNumber()));
    seen.push_back(elapsedSeconds());
    seen.push_back(frameSeconds());
    for (const int key : keys) {
        seen.push_back(isKeyDown(key));
        seen.push_back(keyPresses(key));
    }
    const Point2 pointer = mousePosition();
    seen.push_back(pointer.x);
    seen.push_back(pointer.y);
    for (const int button : {MouseLeft, MouseMiddle, MouseRight}) {
        seen.push_back(isMouseButtonDown(button));
        seen.push_back(wasMouseButtonPressed(button));
    }
    seen.push_back(pollKey());
    if (frameNumber() == 2) saveScreenshot(probeShot.c_str());
    drawBouncingFace();
}

struct ProbeRun {
    std::vector<GlCall> calls;
    std::vector<double> seen;
};

// A frame drawn before the viewer starts (the scene slot's own: the face),
// then the viewer started with the probe: the timer's frames, a left drag
// across two of them and a key in between.
ProbeRun runProbe() {
    resetStandIn();
    seen.clear();
    displayFrame();
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    startViewer(1, argv, probeScene);
    const auto tick = [] {
        glState.elapsedMs += 20;
        glutCallbacks.timer(0);
    };
    tick();
    glutCallbacks.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 200);
    tick();
    glutCallbacks.motion(340, 180);
    glutCallbacks.keyboard('x', 0, 0);
    tick();
    glutCallbacks.mouse(GLUT_LEFT_BUTTON, GLUT_UP, 340, 180);
    tick();
    return {glCalls, seen};
}

void startPlain() {
    char name[] = "before";
    char* argv[] = {name, nullptr};
    startViewer(1, argv, [] {});
}

// Each leaves something behind in the viewer, as a scene or a hand would.
struct Before {
    const char* what;
    std::function<void()> act;
};

const std::string pendingShot = scratch("pending");

const std::vector<Before> befores = {
    {"a screenshot asked for, its frame not drawn", [] { saveScreenshot(pendingShot.c_str()); }},
    {"a key typed and latched", [] { onKeyboard('a', 0, 0); }},
    {"keys held, a letter and a special key, once the scene reads them",
     [] {
         startPlain();
         isKeyDown('a');  // the scene asks: the extra callbacks are wired
         glutCallbacks.keyboard('A', 0, 0);
         glutCallbacks.special(GLUT_KEY_LEFT, 0, 0);
         glutCallbacks.special(GLUT_KEY_F1, 0, 0);
     }},
    {"keys pressed and let go since the last frame",
     [] {
         startPlain();
         isKeyDown(' ');
         glutCallbacks.keyboard(' ', 0, 0);
         glutCallbacks.keyboardUp(' ', 0, 0);
         glutCallbacks.special(GLUT_KEY_LEFT, 0, 0);
         glutCallbacks.specialUp(GLUT_KEY_LEFT, 0, 0);
     }},
    {"the pointer moved with no button held",
     [] {
         startPlain();
         mousePosition();
         glutCallbacks.passiveMotion(10, 470);
     }},
    {"the pointer left the window", [] {
         startPlain();
         mousePosition();
         glutCallbacks.entry(GLUT_ENTERED);
         glutCallbacks.passiveMotion(600, 20);
         glutCallbacks.entry(GLUT_LEFT);
     }},
    {"the middle and right buttons held", [] {
         onMouseButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 5, 5);
         onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 6, 6);
     }},
    {"the camera dragged and let go", [] {
         onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
         onMouseDrag(400, 50);
         onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 400, 50);
         displayFrame();
     }},
    {"a drag still held, a merged motion frame owed", [] {
         detail::setScene([] { glState.elapsedMs += 10; });  // a frame takes 10 ms
         onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
         onMouseDrag(120, 100);
         onMouseDrag(140, 100);  // sooner after that frame than it took: merged, a redisplay owed
         EXPECT_TRUE(glState.redisplayPosted);
     }},
    {"frames drawn, the face bounced, the clock running", [] {
         detail::setScene([] {
             elapsedSeconds();
             drawBouncingFace();
         });
         for (int frame = 0; frame < 7; ++frame) {
             glState.elapsedMs += 33;
             onTimer(0);
         }
     }},
    {"another frame period", [] { setFramePeriod(100); }},
    {"another scene", [] { detail::setScene([] { glTranslatef(1, 2, 3); }); }},
    {"the viewer started with options, then resized", [] {
         ViewerOptions options;
         options.width = 300;
         options.height = 200;
         options.axes = false;
         options.depthTest = true;
         options.orbit = false;
         char name[] = "options";
         char* argv[] = {name, nullptr};
         startViewer(1, argv, [] {}, options);
         glutCallbacks.reshape(500, 100);
     }},
#if QUORVANE_CHECKS
    {"a mistake counted", [] { saveScreenshot(nullptr); }},
#endif
};

class Reset : public ::testing::Test {
protected:
    void SetUp() override {
        probeShot = scratch("probe");
        std::remove(probeShot.c_str());
        std::remove(pendingShot.c_str());
        detail::resetViewer();
        fresh = runProbe();
        std::remove(probeShot.c_str());
    }
    void TearDown() override { resetViewerState(); }
    ProbeRun fresh;
};

TEST_F(Reset, TheProbeSeesAViewerJustStarted) {
    // The face in the first frame, then the probe's: counted on from 2, the
    // clock from 0 in the first that asks, no key waiting at the end, the
    // drag's frame drawn by the motion itself.
    ASSERT_FALSE(fresh.seen.empty());
    EXPECT_EQ(fresh.seen[0], 2.0);
    EXPECT_EQ(fresh.seen[1], 0.0);
    EXPECT_EQ(fresh.seen.back(), -1.0);  // pollKey in the last frame: 'x' was polled the frame before
    const std::vector<GlCall> swaps = [&] {
        std::vector<GlCall> found;
        for (const GlCall& call : fresh.calls)
            if (call.name == "glutSwapBuffers") found.push_back(call);
        return found;
    }();
    EXPECT_EQ(swaps.size(), 6u);          // the face's, four timer frames and the motion's
    EXPECT_LT(glState.lookAtEye[2], 700);  // the drag turned the camera
    const auto translate = std::find_if(fresh.calls.begin(), fresh.calls.end(),
                                        [](const GlCall& call) { return call.name == "glTranslatef"; });
    ASSERT_NE(translate, fresh.calls.end());
    EXPECT_EQ(translate->args, (std::vector<double>{0, 9, 0}));  // the face's first bounce step
}

TEST_F(Reset, NothingSurvivesAReset) {
    for (const Before& before : befores) {
        SCOPED_TRACE(before.what);
        resetViewerState();
        before.act();
        detail::resetViewer();
        const ProbeRun after = runProbe();
        EXPECT_EQ(describeDifference(after.calls, fresh.calls), "");
        EXPECT_EQ(after.seen, fresh.seen);
        EXPECT_TRUE(exists(probeShot)) << "the probe's own screenshot";
        EXPECT_FALSE(exists(pendingShot)) << "a screenshot asked for before the reset was written after it";
#if QUORVANE_CHECKS
        EXPECT_EQ(detail::mistakeCount("a null screenshot path"), 0);
#endif
        std::remove(probeShot.c_str());
        std::remove(pendingShot.c_str());
    }
}

}  // namespace
