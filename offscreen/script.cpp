/*
 * Turns the text of an input script into a list of events in frame order, or into one error.
 * readScript opens the file and hands it to parseScript, which splits each line into words, reads
 * the frame number and then the event. Along the way it remembers which keys and buttons are down,
 * so pressing one twice without a release between, or releasing one that is up, is refused.
 * Reading stops at the first mistake.
 */
#include "offscreen/script.h"

#include <GL/freeglut.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace quorvane::offscreen {

namespace {

constexpr const char* KeyNames =
    "one printable character, or Left Right Up Down PageUp PageDown Home End Insert F1..F12 "
    "Space Enter Escape Tab Backspace Delete";

// special tells which numbering code belongs to, since the two overlap: GLUT_KEY_LEFT is 100, and
// so is the character d.
struct NamedKey {
    const char* name;
    bool special;
    int code;
};

constexpr NamedKey NamedKeys[] = {
    {"Left", true, GLUT_KEY_LEFT},       {"Right", true, GLUT_KEY_RIGHT},
    {"Up", true, GLUT_KEY_UP},           {"Down", true, GLUT_KEY_DOWN},
    {"PageUp", true, GLUT_KEY_PAGE_UP},  {"PageDown", true, GLUT_KEY_PAGE_DOWN},
    {"Home", true, GLUT_KEY_HOME},       {"End", true, GLUT_KEY_END},
    {"Insert", true, GLUT_KEY_INSERT},   {"F1", true, GLUT_KEY_F1},
    {"F2", true, GLUT_KEY_F2},           {"F3", true, GLUT_KEY_F3},
    {"F4", true, GLUT_KEY_F4},           {"F5", true, GLUT_KEY_F5},
    {"F6", true, GLUT_KEY_F6},           {"F7", true, GLUT_KEY_F7},
    {"F8", true, GLUT_KEY_F8},           {"F9", true, GLUT_KEY_F9},
    {"F10", true, GLUT_KEY_F10},         {"F11", true, GLUT_KEY_F11},
    {"F12", true, GLUT_KEY_F12},         {"Space", false, ' '},
    {"Enter", false, '\r'},              {"Escape", false, 27},
    {"Tab", false, '\t'},                {"Backspace", false, 8},
    {"Delete", false, 127},
};

bool parseKey(const std::string& word, ScriptKey& key) {
    key.name = word;
    // isgraph leaves out the space, which has to be written Space. The cast is needed because a
    // negative char is undefined there. A letter outside ASCII takes several bytes in UTF-8, so it
    // fails here and in the table.
    if (word.size() == 1 && std::isgraph(static_cast<unsigned char>(word[0]))) {
        key.special = false;
        key.code = static_cast<unsigned char>(word[0]);
        return true;
    }
    for (const NamedKey& named : NamedKeys) {
        if (word == named.name) {
            key.special = named.special;
            key.code = named.code;
            return true;
        }
    }
    return false;
}

bool parseInt(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    const char* text = word.c_str();
    // Refuses what strtol would let through, such as leading spaces or "+5". A lone "-" fails
    // here; "12a" fails below, because end stops at the a.
    if (!(std::isdigit(static_cast<unsigned char>(text[0])) || (text[0] == '-' && text[1] != '\0'))) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool parseButton(const std::string& word, int& button) {
    if (word == "left") button = GLUT_LEFT_BUTTON;
    else if (word == "middle") button = GLUT_MIDDLE_BUTTON;
    else if (word == "right") button = GLUT_RIGHT_BUTTON;
    else return false;
    return true;
}

const char* buttonName(int button) {
    return button == GLUT_LEFT_BUTTON ? "left" : button == GLUT_MIDDLE_BUTTON ? "middle" : "right";
}

// The words of a line up to a comment. A '#' word starts the comment, except
// where a key is expected, so that "key #" presses the # key.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // Two words read means the frame and the event are there. "10 key # # note" gives 10, key
        // and #, and the second # starts the comment; "10 key #5" ends after key.
        const bool keyExpected = out.size() == 2 && (out[1] == "key" || out[1] == "keydown" || out[1] == "keyup");
        if (word[0] == '#' && !(keyExpected && word == "#")) break;
        out.push_back(word);
    }
    return out;
}

std::string quoted(const std::string& word) { return "'" + word + "'"; }

}  // namespace

bool typedWithShift(int code) {
    // The set is that of a US keyboard: A and ! are true, a and 1 are false. strchr would find the
    // string's terminator for 0, hence the test before it.
    return (code >= 'A' && code <= 'Z') || (code != 0 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", code) != nullptr);
}

Script parseScript(std::istream& in) {
    Script script;
    std::string line;
    int number = 0;
    long lastFrame = 1;
    std::set<int> buttonsDown;
    // Holds special and code together; by code alone, holding Left would make d look down.
    std::set<std::pair<bool, int>> keysDown;
    const auto fail = [&](const std::string& message) {
        // Events already read are dropped, so a caller never gets half a script along with an
        // error.
        script.events.clear();
        script.error = "line " + std::to_string(number) + ": " + message;
        return script;
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        ScriptEvent event;
        event.line = number;
        if (!parseInt(w[0], 1, LONG_MAX, event.frame))
            return fail("expected a frame number (1 or more) first, got " + quoted(w[0]));
        // Equal frames are allowed, and their events keep the order of the file.
        if (event.frame < lastFrame)
            return fail("frame " + w[0] + " comes after frame " + std::to_string(lastFrame) +
                        ": list the events in frame order");
        lastFrame = event.frame;
        if (w.size() < 2) return fail("expected an event after the frame number: key, keydown, keyup, move, press or release");
        const std::string& what = w[1];
        std::size_t used = 0;
        if (what == "key" || what == "keydown" || what == "keyup") {
            event.kind = what == "key" ? EventKind::Key : what == "keydown" ? EventKind::KeyDown : EventKind::KeyUp;
            if (w.size() < 3 || !parseKey(w[2], event.key))
                return fail(quoted(what) + " needs a key: " + KeyNames +
                            (w.size() < 3 ? std::string() : ", not " + quoted(w[2])));
            const auto id = std::make_pair(event.key.special, event.key.code);
            // A key event needs the key to be up but leaves no trace in the set, so "5 key a" may
            // follow another. Case counts: after keydown a, keyup A is refused.
            const bool down = keysDown.count(id) != 0;
            if (event.kind != EventKind::KeyUp && down)
                return fail(what + " " + w[2] + ", but " + w[2] + " is already down (keyup first)");
            if (event.kind == EventKind::KeyUp && !down)
                return fail("keyup " + w[2] + ", but " + w[2] + " is not down (keydown first)");
            if (event.kind == EventKind::KeyDown) keysDown.insert(id);
            if (event.kind == EventKind::KeyUp) keysDown.erase(id);
            used = 3;
        } else if (what == "move" || what == "press" || what == "release") {
            std::size_t at = 2;
            if (what != "move") {
                event.kind = what == "press" ? EventKind::Press : EventKind::Release;
                if (w.size() < 3 || !parseButton(w[2], event.button))
                    return fail(quoted(what) + " needs a button (left, middle or right), then x and y" +
                                (w.size() < 3 ? std::string() : ", not " + quoted(w[2])));
                at = 3;
            } else {
                event.kind = EventKind::Move;
            }
            long x = 0, y = 0;
            // Half the int range keeps the casts exact and leaves room to add or subtract two
            // positions without overflow. Negative values are accepted.
            if (w.size() < at + 2 || !parseInt(w[at], INT_MIN / 2, INT_MAX / 2, x) ||
                !parseInt(w[at + 1], INT_MIN / 2, INT_MAX / 2, y))
                return fail(quoted(what) + " needs " + (what == "move" ? "" : "a button, then ") +
                            "x and y: whole numbers of window pixels");
            event.x = static_cast<int>(x);
            event.y = static_cast<int>(y);
            const bool down = buttonsDown.count(event.button) != 0;
            if (event.kind == EventKind::Press && down)
                return fail(std::string("press ") + buttonName(event.button) + ", but " + buttonName(event.button) +
                            " is already pressed (release it first)");
            if (event.kind == EventKind::Release && !down)
                return fail(std::string("release ") + buttonName(event.button) + ", but " +
                            buttonName(event.button) + " is not pressed");
            if (event.kind == EventKind::Press) buttonsDown.insert(event.button);
            if (event.kind == EventKind::Release) buttonsDown.erase(event.button);
            used = at + 2;
        } else {
            return fail("unknown event " + quoted(what) + ": expected key, keydown, keyup, move, press or release");
        }
        // used is the index of the first word after the event: "5 key a b" has four words and used
        // is 3, so b is reported.
        if (w.size() > used) return fail("unexpected " + quoted(w[used]) + " after the event (a comment starts with #)");
        script.events.push_back(event);
    }
    // Keys and buttons still down at the end are accepted, and a script without events is no
    // error.
    return script;
}

Script readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Script script;
        script.error = "cannot read the input script " + path + ": " + std::strerror(errno);
        return script;
    }
    return parseScript(in);
}

}  // namespace quorvane::offscreen
