#include "shell/input_record.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <quorvane/shell/viewer.h>

#include "shell/platform.h"
#include "shell/state.h"

namespace quorvane::detail {

#ifdef __EMSCRIPTEN__

// A page has no environment to ask and no file to write: no recording, and
// none of its code in the page.
void startInputRecording(const char*) {}
bool recordingInput() { return false; }
void recordedKey(int, bool, bool) {}
void recordedButton(int, int, int, int) {}
void recordedMove(int, int) {}
void recordedLeave() {}
void recordedWheel(int, int, int) {}
void beginRecordedFrame(long) {}
void endRecordedFrame() {}
int clockNowMs() { return platform().now(); }

#else

namespace {

InputRecording& r = viewer.inputRecording;  // this file's part of the root

// A key as the script names it, or empty for one it cannot (a control
// character other than Enter, Tab, Escape, Backspace, a shift key).
std::string keyName(int key, bool special) {
    if (special) {
        // The platform's codes of the special keys: the viewer's Key constants less 256.
        static const std::pair<int, const char*> names[] = {
            {KeyLeft, "Left"}, {KeyRight, "Right"},   {KeyUp, "Up"},       {KeyDown, "Down"},
            {KeyPageUp, "PageUp"}, {KeyPageDown, "PageDown"}, {KeyHome, "Home"}, {KeyEnd, "End"},
            {KeyInsert, "Insert"}, {KeyF1, "F1"},     {KeyF2, "F2"},       {KeyF3, "F3"},
            {KeyF4, "F4"},     {KeyF5, "F5"},         {KeyF6, "F6"},       {KeyF7, "F7"},
            {KeyF8, "F8"},     {KeyF9, "F9"},         {KeyF10, "F10"},     {KeyF11, "F11"},
            {KeyF12, "F12"},
        };
        for (const auto& n : names)
            if (n.first - 256 == key) return n.second;
        return "";
    }
    switch (key) {
    case ' ': return "Space";
    case '\r': return "Enter";
    case 27: return "Escape";
    case '\t': return "Tab";
    case 8: return "Backspace";
    case 127: return "Delete";
    default: return key > 32 && key < 127 ? std::string(1, static_cast<char>(key)) : "";
    }
}

void add(const std::string& event, bool move = false) {
    if (move && r.pendingMove) r.pending.back() = event;  // only where the pointer ended matters
    else r.pending.push_back(event);
    r.pendingMove = move;
}

void atEnd() {
    if (r.file == nullptr) return;
    std::fprintf(r.file, "# the live session ended after frame %ld\n", r.frames);
    std::fclose(r.file);
    r.file = nullptr;
}

}  // namespace

void startInputRecording(const char* program) {
    const char* path = std::getenv("QUORVANE_RECORD_INPUT");
    if (path == nullptr || *path == '\0' || r.file != nullptr) return;
    r.file = std::fopen(path, "we");
    if (r.file == nullptr) {
        std::fprintf(stderr, "quorvane: cannot record the input into %s (QUORVANE_RECORD_INPUT): %s\n", path,
                     std::strerror(errno));
        return;
    }
    std::fprintf(r.file,
                 "# The input of a live session of %s, recorded by the viewer (QUORVANE_RECORD_INPUT).\n"
                 "# Each event comes before the frame it names, and \"k time MS\" is what the clock read in frame k.\n"
                 "# Replay it with: quorvane-record --frames N --input THIS_FILE PROGRAM\n",
                 program != nullptr ? program : "a scene");
    std::fflush(r.file);
    std::atexit(atEnd);
}

bool recordingInput() { return r.file != nullptr; }

void recordedKey(int key, bool special, bool down) {
    if (r.file == nullptr) return;
    const std::string name = keyName(key, special);
    if (name.empty()) return;
    const auto id = std::make_pair(special, key);
    const bool held = r.keysDown.count(id) != 0;
    if (down) {
        if (held) add("keyup " + name);  // its release never came (the window lost the keyboard)
        r.keysDown.insert(id);
        add("keydown " + name);
    } else if (held) {
        r.keysDown.erase(id);
        add("keyup " + name);
    }
}

void recordedButton(int button, int state, int x, int y) {
    if (r.file == nullptr) return;
    // A GLUT without a wheel callback gives the wheel as buttons: a notch as it goes down.
    if (button == WheelAwayButton || button == WheelTowardButton) {
        if (state == ButtonDown) recordedWheel(button == WheelAwayButton ? 1 : -1, x, y);
        return;
    }
    if (button < 0 || button > 2) return;  // extra buttons have no name in scripts
    static const char* names[] = {"left", "middle", "right"};
    const unsigned bit = 1u << button;
    const bool down = state == ButtonDown;
    if (down == ((r.buttonsDown & bit) != 0)) return;
    r.buttonsDown = down ? r.buttonsDown | bit : r.buttonsDown & ~bit;
    add(std::string(down ? "press " : "release ") + names[button] + " " + std::to_string(x) + " " + std::to_string(y));
}

void recordedMove(int x, int y) {
    if (r.file == nullptr) return;
    add("move " + std::to_string(x) + " " + std::to_string(y), true);
}

void recordedLeave() {
    if (r.file == nullptr) return;
    add("move -1 -1", true);  // anywhere outside the window
}

void recordedWheel(int direction, int x, int y) {
    if (r.file == nullptr) return;
    add("wheel " + std::to_string(direction > 0 ? 1 : -1) + " " + std::to_string(x) + " " + std::to_string(y));
}

void beginRecordedFrame(long frame) {
    if (r.file == nullptr) return;
    r.frameMs = platform().now();
    r.inFrame = true;
    r.frames = frame;
    std::fprintf(r.file, "%ld time %d\n", frame, r.frameMs);
    for (const std::string& event : r.pending) std::fprintf(r.file, "%ld %s\n", frame, event.c_str());
    r.pending.clear();
    r.pendingMove = false;
    std::fflush(r.file);
}

void endRecordedFrame() { r.inFrame = false; }

int clockNowMs() { return r.file != nullptr && r.inFrame ? r.frameMs : platform().now(); }

#endif

}  // namespace quorvane::detail
