// The viewer writing a live session's input as a script
// (QUORVANE_RECORD_INPUT), against the stand-in: each frame's time, the
// events under the frame they come before, moves that drew no frame merged,
// what a script cannot say left out, what it would refuse mended; the script
// parses; the scene's input and clock read as they would without recording.
#include <GL/glut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "offscreen/script.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

class Recording : public ShellTest {
protected:
    std::string path;

    void SetUp() override {
        ShellTest::SetUp();
        char name[] = "/tmp/quorvane-input-record-XXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        path = name;
        setenv("QUORVANE_RECORD_INPUT", path.c_str(), 1);
        char program[] = "scene";
        char* argv[] = {program, nullptr};
        startViewer(1, argv, [] {});
        unsetenv("QUORVANE_RECORD_INPUT");
    }
    void TearDown() override {
        resetViewerState();  // closes the file
        std::remove(path.c_str());
    }
    // The script's lines, comments left out.
    std::string events() {
        std::fflush(detail::viewer.inputRecording.file);
        std::ifstream in(path);
        std::string line, out;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') out += line + "\n";
        return out;
    }
    static void frameAt(int ms) {
        glState.elapsedMs = ms;
        displayFrame();
    }
};

TEST_F(Recording, EachFrameItsTimeAndTheEventsBeforeIt) {
    frameAt(5);
    onKeyboard('w', 10, 20);
    detail::onKeyboardUp('w', 10, 20);
    detail::onPointerMove(100, 100);
    detail::onPointerMove(110, 104);  // no frame between: only where it ended
    frameAt(26);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 110, 104);
    onMouseDrag(120, 110);  // draws frame 3 at once
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 120, 110);
    detail::onSpecialKey(GLUT_KEY_LEFT, 0, 0);
    detail::onSpecialKeyUp(GLUT_KEY_LEFT, 0, 0);
    detail::onWindowEntry(GLUT_LEFT);
    frameAt(47);
    EXPECT_EQ(events(),
              "1 time 5\n"
              "2 time 26\n2 keydown w\n2 keyup w\n2 move 110 104\n"
              "3 time 26\n3 press left 110 104\n3 move 120 110\n"
              "4 time 47\n4 release left 120 110\n4 keydown Left\n4 keyup Left\n4 move -1 -1\n");
    const offscreen::Script script = offscreen::parseScript(events());
    EXPECT_EQ(script.error, "");
}

TEST_F(Recording, WhatAScriptCannotSayIsLeftOutAndWhatItWouldRefuseMended) {
    frameAt(0);
    onKeyboard(1, 0, 0);                            // Ctrl+A: no name in a script
    detail::onSpecialKey(112, 0, 0);                // freeglut's left shift key
    detail::onMouseWheel(1, 1, 5, 5);               // a second wheel
    onKeyboard('#', 0, 0);
    onKeyboard('#', 0, 0);                          // its release never came
    detail::onKeyboardUp('x', 0, 0);                // a release of a key never pressed
    onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 5, 5);  // nor this button
    onKeyboard(' ', 0, 0);
    frameAt(20);
    EXPECT_EQ(events(), "1 time 0\n2 time 20\n2 keydown #\n2 keyup #\n2 keydown #\n2 keydown Space\n");
    EXPECT_EQ(offscreen::parseScript(events()).error, "");
}

// Each notch of the wheel, through the wheel callback or, where a GLUT has
// none, as buttons 3 and 4, where the pointer was; the replay counts them as
// the live session did.
TEST_F(Recording, TheWheelIsWrittenNotchByNotch) {
    frameAt(0);
    detail::onMouseWheel(0, 1, 30, 40);
    detail::onMouseWheel(0, -1, 30, 40);
    onMouseButton(4, GLUT_DOWN, 31, 41);
    onMouseButton(4, GLUT_UP, 31, 41);
    onMouseButton(3, GLUT_DOWN, 32, 42);
    onMouseButton(3, GLUT_UP, 32, 42);
    frameAt(20);
    EXPECT_EQ(events(), "1 time 0\n2 time 20\n2 wheel 1 30 40\n2 wheel -1 30 40\n2 wheel -1 31 41\n2 wheel 1 32 42\n");
    const offscreen::Script script = offscreen::parseScript(events());
    EXPECT_EQ(script.error, "");
}

// Recording registers the extra callbacks from the start; until the scene
// asks about input they record and change nothing, as without recording.
TEST_F(Recording, TheSceneSeesWhatItWouldWithoutIt) {
    frameAt(0);
    detail::onSpecialKey(GLUT_KEY_UP, 0, 0);
    detail::onPointerMove(50, 60);
    EXPECT_FALSE(detail::viewer.input.held.test(256 + GLUT_KEY_UP));
    EXPECT_FALSE(detail::viewer.input.pointerSeen);
    // Within a frame the clock reads the frame's one time, what the script says.
    glState.elapsedMs = 40;
    detail::beginRecordedFrame(2);
    glState.elapsedMs = 43;  // the scene's first call for the time comes a little later
    EXPECT_EQ(elapsedSeconds(), 0.0);
    EXPECT_EQ(detail::viewer.clock.currentMs, 40);
    detail::endRecordedFrame();
}

TEST(RecordingOff, NothingIsRegisteredOrWrittenWithoutTheVariable) {
    resetViewerState();
    unsetenv("QUORVANE_RECORD_INPUT");
    char program[] = "scene";
    char* argv[] = {program, nullptr};
    startViewer(1, argv, [] {});
    EXPECT_FALSE(detail::recordingInput());
    EXPECT_TRUE(callsNamed("glutKeyboardUpFunc").empty());
    EXPECT_TRUE(callsNamed("glutEntryFunc").empty());
    resetViewerState();
}

}  // namespace
