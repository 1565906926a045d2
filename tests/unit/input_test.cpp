// What a scene reads of the keyboard and the mouse: held keys, keys pressed
// since the previous frame (none lost however fast they come), special keys,
// the pointer in centred units and the buttons; the extra GLUT callbacks are
// wired only once a scene asks, so the viewer alone makes its specified calls.
#include <GL/glut.h>

#include <string>
#include <vector>

#include "shell/input_state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

const std::vector<std::string> InputCallbacks = {"glutKeyboardUpFunc",    "glutSpecialFunc", "glutSpecialUpFunc",
                                                 "glutPassiveMotionFunc", "glutEntryFunc",   "glutMouseWheelFunc"};

class Input : public ShellTest {
protected:
    // The viewer as startViewer leaves it: the window open, the loop running.
    void SetUp() override {
        ShellTest::SetUp();
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        startViewer(1, argv, [] {});
        resetStandIn();
    }
    static void key(unsigned char k) { onKeyboard(k, 0, 0); }
    static void keyUp(unsigned char k) { detail::onKeyboardUp(k, 0, 0); }
};

TEST_F(Input, TheExtraCallbacksAreWiredOnceWhenASceneFirstAsks) {
    displayFrame();
    for (const auto& name : InputCallbacks) EXPECT_TRUE(callsNamed(name).empty()) << name;
    resetStandIn();
    isKeyDown('a');
    mousePosition();
    wasMouseButtonPressed(MouseLeft);
    EXPECT_EQ(callNames(), InputCallbacks);
    EXPECT_EQ(glutCallbacks.keyboardUp, &detail::onKeyboardUp);
    EXPECT_EQ(glutCallbacks.entry, &detail::onWindowEntry);
    EXPECT_EQ(glutCallbacks.wheel, &detail::onMouseWheel);
}

TEST_F(Input, HeldKeysFollowPressAndRelease) {
    isKeyDown(' ');
    key(' ');
    EXPECT_TRUE(isKeyDown(' '));
    EXPECT_FALSE(isKeyDown('x'));
    keyUp(' ');
    EXPECT_FALSE(isKeyDown(' '));
    // A letter in either case; a shift let go before the letter still releases it.
    key('A');
    EXPECT_TRUE(isKeyDown('a'));
    EXPECT_TRUE(isKeyDown('A'));
    keyUp('a');
    EXPECT_FALSE(isKeyDown('A'));
    // Special keys, numbered from 256 up.
    detail::onSpecialKey(GLUT_KEY_LEFT, 0, 0);
    detail::onSpecialKey(GLUT_KEY_F12, 0, 0);
    EXPECT_TRUE(isKeyDown(KeyLeft));
    EXPECT_TRUE(isKeyDown(KeyF12));
    EXPECT_FALSE(isKeyDown(KeyRight));
    detail::onSpecialKeyUp(GLUT_KEY_LEFT, 0, 0);
    EXPECT_FALSE(isKeyDown(KeyLeft));
    // The window losing the pointer (and the keyboard) lets go of every key.
    key('w');
    detail::onWindowEntry(GLUT_ENTERED);
    EXPECT_TRUE(isKeyDown('w'));
    detail::onWindowEntry(GLUT_LEFT);
    EXPECT_FALSE(isKeyDown('w'));
    EXPECT_FALSE(isKeyDown(KeyF12));
}

TEST_F(Input, EveryPressReachesTheNextFrameAndOnlyThatOne) {
    isKeyDown('a');
    std::vector<bool> seen;
    detail::setScene([] {});
    // Twenty keys pressed and released between two frames, and one key held.
    for (unsigned char k = 'a'; k < 'a' + 20; ++k) {
        key(k);
        keyUp(k);
    }
    detail::onSpecialKey(GLUT_KEY_UP, 0, 0);
    displayFrame();
    for (unsigned char k = 'a'; k < 'a' + 20; ++k) {
        EXPECT_TRUE(wasKeyPressed(k)) << k;
        EXPECT_FALSE(isKeyDown(k)) << k;
    }
    EXPECT_TRUE(wasKeyPressed(KeyUp));
    EXPECT_FALSE(wasKeyPressed('z'));
    EXPECT_EQ(keyPresses('a'), 1);
    displayFrame();  // the next frame: nothing new was pressed
    EXPECT_FALSE(wasKeyPressed('a'));
    EXPECT_FALSE(wasKeyPressed(KeyUp));
    EXPECT_TRUE(isKeyDown(KeyUp));
    // The window system repeats a held key: that is not a new press.
    detail::onSpecialKey(GLUT_KEY_UP, 0, 0);
    displayFrame();
    EXPECT_FALSE(wasKeyPressed(KeyUp));
    // The key latch keeps its own rule: only the last key.
    EXPECT_EQ(pollKey(), 'a' + 19);
    // The same key pressed twenty times between two frames: twenty presses.
    for (int i = 0; i < 20; ++i) {
        key('x');
        keyUp('x');
    }
    key('X');
    displayFrame();
    EXPECT_EQ(keyPresses('x'), 21);
    EXPECT_EQ(keyPresses(KeyUp), 0);
    EXPECT_TRUE(wasKeyPressed('x'));
}

// Under X a held key repeats as a release and a press at the same moment,
// once it has been held a while: not a press. Fast taps are each a press.
TEST_F(Input, KeyRepeatsAreNotPresses) {
    isKeyDown('x');
    glState.elapsedMs = 1000;
    key('x');
    for (int t = 1660; t < 2000; t += 33) {  // the repeats of a held key
        glState.elapsedMs = t;
        keyUp('x');
        key('x');
    }
    glState.elapsedMs = 2000;  // a repeat whose press a busy machine ran late
    keyUp('x');
    glState.elapsedMs = 2025;
    key('x');
    displayFrame();
    EXPECT_EQ(keyPresses('x'), 1);
    EXPECT_TRUE(isKeyDown('x'));
    glState.elapsedMs = 2100;
    keyUp('x');
    glState.elapsedMs = 2160;  // lifted and pressed again by hand
    key('x');
    keyUp('x');
    for (int i = 0; i < 20; ++i) {  // taps 1 ms apart: each a press
        glState.elapsedMs = 3000 + i;
        key('y');
        keyUp('y');
    }
    displayFrame();
    EXPECT_EQ(keyPresses('y'), 20);
    EXPECT_EQ(keyPresses('x'), 1);
    EXPECT_FALSE(isKeyDown('x'));
}

TEST_F(Input, ThePointerIsInCentredUnitsPressedOrNot) {
    EXPECT_EQ(mousePosition().x, 0.0f);  // the centre until the pointer shows up
    EXPECT_EQ(mousePosition().y, 0.0f);
    detail::onPointerMove(0, 0);
    EXPECT_EQ(mousePosition().x, -320.0f);
    EXPECT_EQ(mousePosition().y, 239.0f);
    detail::onPointerMove(639, 479);
    EXPECT_EQ(mousePosition().x, 319.0f);
    EXPECT_EQ(mousePosition().y, -240.0f);
    onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 330, 229);
    EXPECT_EQ(mousePosition().x, 10.0f);
    EXPECT_EQ(mousePosition().y, 10.0f);
    onMouseDrag(420, 239);
    EXPECT_EQ(mousePosition().x, 100.0f);
    EXPECT_EQ(mousePosition().y, 0.0f);
}

TEST_F(Input, ButtonsAreHeldAndPressedPerFrame) {
    detail::setScene([] {});
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
    onMouseButton(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    onMouseButton(GLUT_MIDDLE_BUTTON, GLUT_UP, 10, 10);
    EXPECT_TRUE(isMouseButtonDown(MouseLeft));
    EXPECT_FALSE(isMouseButtonDown(MouseMiddle));
    displayFrame();
    EXPECT_TRUE(wasMouseButtonPressed(MouseLeft));
    EXPECT_TRUE(wasMouseButtonPressed(MouseMiddle));
    EXPECT_FALSE(wasMouseButtonPressed(MouseRight));
    displayFrame();
    EXPECT_FALSE(wasMouseButtonPressed(MouseLeft));
    EXPECT_TRUE(isMouseButtonDown(MouseLeft));
    onMouseButton(3, GLUT_DOWN, 10, 10);  // a wheel step is no button
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_FALSE(isMouseButtonDown(MouseLeft));
}

TEST_F(Input, CodesNoKeyOrButtonHasAnswerFalse) {
    for (int code : {-1, 512, 100000}) {
        EXPECT_FALSE(isKeyDown(code)) << code;
        EXPECT_FALSE(wasKeyPressed(code)) << code;
    }
    for (int button : {-1, 3, 7}) {
        EXPECT_FALSE(isMouseButtonDown(button)) << button;
        EXPECT_FALSE(wasMouseButtonPressed(button)) << button;
    }
}

}  // namespace
