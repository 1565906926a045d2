// The input script of a recording: one event a line, applied just before the
// frame it names. Read by quorvane-record (to report mistakes before anything
// runs) and by the off-screen GLUT (to deliver the events).
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace quorvane::offscreen {

enum class EventKind { Key, KeyDown, KeyUp, Move, Press, Release };

// A key as GLUT reports it: an ASCII code through the keyboard callbacks, or a
// GLUT_KEY_* code through the special callbacks.
struct ScriptKey {
    bool special = false;
    int code = 0;
    std::string name;  // as written in the script, for messages
};

struct ScriptEvent {
    int line = 0;     // 1-based line of the script
    long frame = 0;   // applied just before this frame (1 is the first)
    EventKind kind = EventKind::Key;
    ScriptKey key;    // Key, KeyDown, KeyUp
    int button = 0;   // Press, Release: GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON or GLUT_RIGHT_BUTTON
    int x = 0, y = 0; // Move, Press, Release: window pixel, origin top-left
};

struct Script {
    std::vector<ScriptEvent> events;  // in frame order
    std::string error;                // "line N: ...", empty when the script is sound
};

// Reads a whole script. Checks each line's form, that frames never go back,
// that a button is released only while pressed and pressed only while up,
// and that a key goes down only while up and up only while down.
Script parseScript(std::istream& in);
// The same from a file; a file that cannot be read is an error too.
Script readScript(const std::string& path);

// Whether a character key is typed with Shift on a US keyboard, as X reports
// it (GLUT_ACTIVE_SHIFT in glutGetModifiers).
bool typedWithShift(int code);

}  // namespace quorvane::offscreen
