// Internal to the libraries (tests include it): the input of a live session
// written as an input script, with QUORVANE_RECORD_INPUT=FILE in the viewer's
// environment, for quorvane-record to replay to the same pictures
// (docs/offscreen.md, "Recording the input by playing"). Each event is
// written for the frame it comes before, and each frame with the time its
// clock read, so a scene that moves by the clock replays as it ran.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::detail {

struct InputRecording {
    std::FILE* file = nullptr;  // null: not recording
    std::vector<std::string> pending;  // events since the last frame began
    bool pendingMove = false;          // the last of them is a move, which the next replaces
    std::set<std::pair<bool, int>> keysDown;
    unsigned buttonsDown = 0;
    bool inFrame = false;  // between a frame's start and its swap
    int frameMs = 0;       // the clock's one reading in the frame being drawn
    long frames = 0;
};  // part of the viewer's root (shell/state.h)

// At window opening: starts recording if QUORVANE_RECORD_INPUT names a file.
void startInputRecording(const char* program);
bool recordingInput();
// What the window gave, as it comes: key is an ASCII code or, special, a GLUT_KEY_* code.
void recordedKey(int key, bool special, bool down);
void recordedButton(int button, int state, int x, int y);
void recordedMove(int x, int y);
void recordedLeave();
// A notch of the wheel: direction +1 away from the user, -1 toward.
void recordedWheel(int direction, int x, int y);
// At the start of frame k: its time (read once, here) and the events before it.
void beginRecordedFrame(long frame);
void endRecordedFrame();
// The clock's reading: the frame's one reading while recording, the platform's now otherwise.
int clockNowMs();

}  // namespace quorvane::detail
