// The recorder's input script parser on any bytes: it never crashes, and
// either every event it returns is sound (frames in order, coordinates in
// X's range, a button or key released only once pressed, wheel steps other
// than 0 within their range, a frame's time in GLUT's range and never
// before an earlier frame's) or its message is
// one line of printable text, bounded, naming the line and column.
// Layout: the input is the script's text.
#include <GL/freeglut.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "fail.h"
#include "offscreen/script.h"

using namespace quorvane::offscreen;

namespace {

void checkMessage(const std::string& message) {
    if (message.empty()) fuzzFail("an error without a message");
    if (message.size() > 600) fuzzFail("a message longer than two lines");
    if (message.compare(0, 5, "line ") != 0 || message.find("(column ") == std::string::npos)
        fuzzFail("a message without its line and column");
    for (const char c : message)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            fuzzFail("a message with a byte that is not printable text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Script script = parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!script.error.empty()) {
        checkMessage(script.error);
        if (!script.events.empty()) fuzzFail("events kept after an error");
        return 0;
    }
    long frame = 1;
    int line = 0;
    std::set<int> buttons;
    std::set<std::pair<bool, int>> keys;
    long timedFrame = 0;
    long long lastTime = -1;
    for (const ScriptEvent& e : script.events) {
        if (e.frame < frame || e.line <= line) fuzzFail("events out of order");
        frame = e.frame;
        line = e.line;
        switch (e.kind) {
        case EventKind::Move:
        case EventKind::Press:
        case EventKind::Release:
            if (e.x < MinCoordinate || e.x > MaxCoordinate || e.y < MinCoordinate || e.y > MaxCoordinate)
                fuzzFail("a coordinate out of range");
            if (e.kind == EventKind::Press && !buttons.insert(e.button).second) fuzzFail("a button pressed twice");
            if (e.kind == EventKind::Release && buttons.erase(e.button) == 0) fuzzFail("a button released unpressed");
            if (e.kind != EventKind::Move && e.button != GLUT_LEFT_BUTTON && e.button != GLUT_MIDDLE_BUTTON &&
                e.button != GLUT_RIGHT_BUTTON)
                fuzzFail("a button that is none of the three");
            break;
        case EventKind::KeyDown:
            if (!keys.insert({e.key.special, e.key.code}).second) fuzzFail("a key down twice");
            break;
        case EventKind::KeyUp:
            if (keys.erase({e.key.special, e.key.code}) == 0) fuzzFail("a key up that was not down");
            break;
        case EventKind::Key:
            if (keys.count({e.key.special, e.key.code}) != 0) fuzzFail("a key pressed while held");
            break;
        case EventKind::Time:
            if (e.milliseconds < 0 || e.milliseconds > MaxMilliseconds) fuzzFail("a time out of GLUT's range");
            if (e.frame == timedFrame) fuzzFail("two times for one frame");
            if (e.milliseconds < lastTime) fuzzFail("a time before an earlier frame's");
            timedFrame = e.frame;
            lastTime = e.milliseconds;
            break;
        case EventKind::Wheel:
            if (e.steps == 0 || e.steps < -MaxWheelSteps || e.steps > MaxWheelSteps) fuzzFail("wheel steps out of range");
            if (e.placed && (e.x < MinCoordinate || e.x > MaxCoordinate || e.y < MinCoordinate || e.y > MaxCoordinate))
                fuzzFail("a wheel's coordinate out of range");
            if (!e.placed && (e.x != 0 || e.y != 0)) fuzzFail("a wheel with no place given one");
            break;
        }
    }
    return 0;
}
