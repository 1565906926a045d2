// The input script of a recording: one event a line, applied just before the
// frame it names. Read once by quorvane-record (to report mistakes before
// anything runs), whose text it hands to the off-screen GLUT (to deliver the
// events).
#pragma once

#include <string>
#include <vector>

namespace quorvane::offscreen {

// Time is no input: "k time MS" says that the clock reads MS ms during frame
// k, as it did in the live session the script was recorded from.
enum class EventKind { Key, KeyDown, KeyUp, Move, Press, Release, Wheel, Time };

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
    int x = 0, y = 0; // Move, Press, Release, and Wheel when placed: window pixel, origin top-left
    int steps = 0;    // Wheel: steps away from the user (toward: negative), never 0
    bool placed = false;  // Wheel: given x and y (else where the pointer is)
    long long milliseconds = 0;  // Time: GLUT's clock during the frame
};

struct Script {
    std::vector<ScriptEvent> events;  // in frame order
    std::string error;                // "line N: ...", empty when the script is sound
};

// Window pixels as X gives them: 16-bit.
constexpr int MinCoordinate = -32768, MaxCoordinate = 32767;
// The latest time a script gives a frame: GLUT's clock is an int of ms.
constexpr long long MaxMilliseconds = 2147483647;
// The most wheel steps one line turns.
constexpr int MaxWheelSteps = 10000;
// The largest script read.
constexpr std::size_t MaxScriptBytes = 64u << 20;

// Reads a whole script from its text. Checks each line's form, that frames
// never go back, that a button is released only while pressed and pressed
// only while up, and that a key goes down only while up and up only while
// down, and that a frame has at most one time, never before an earlier
// frame's. Lines may end in LF or CR LF; a UTF-8 byte-order mark at the start is
// skipped. A mistake is one line: its line, what was expected, the offending
// text cut and escaped, and its column.
Script parseScript(const std::string& text);

// The script's text up to its first event after frame, the rest left out
// (line numbers stay as they were): what a recording of that many frames needs.
std::string cutAfterFrame(const std::string& text, const Script& script, long frame);

// The whole text of the script at path, read once: a file, a pipe, a process
// substitution or a FIFO. Waits at most timeoutMs for a writer that has not
// written yet. Empty on success, or what went wrong.
std::string readScriptText(const std::string& path, long long timeoutMs, std::string& text);

// A word of outside input as a message shows it: bytes other than printable
// ASCII escaped as \xNN, and cut after max bytes.
std::string shown(const std::string& word, std::size_t max = 40);

// Whether a character key is typed with Shift on a US keyboard, as X reports
// it (GLUT_ACTIVE_SHIFT in glutGetModifiers).
bool typedWithShift(int code);

}  // namespace quorvane::offscreen
