/*
 * Reads an input script, checks it line by line and turns it into a list of events, each tied to
 * the frame it belongs to. The text goes from readScriptText into parseScript, whose Script then
 * lets cutAfterFrame shorten that same text by line number, so both must be given identical text.
 * The first mistake stops parsing, and the result then holds only a message with line and column.
 * No state outlives a call: the keys and buttons held down are tracked inside parseScript alone.
 */
#include "offscreen/script.h"

#include <GL/freeglut.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace quorvane::offscreen {

namespace {

constexpr const char* KeyNames =
    "one printable character, or Left Right Up Down PageUp PageDown Home End Insert F1..F12 "
    "Space Enter Escape Tab Backspace Delete";

// The special flag belongs to the key's identity, because GLUT numbers its special keys apart from
// characters: Left is special code 100, and the character d is also 100.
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

// The single-character case comes first, so "F" is the letter and "F1" falls through to the table.
// isgraph leaves out the blank, which has to be written as Space. Names match with their exact
// case: "left" is no key. On false, key.name is already set but the code is not.
bool parseKey(const std::string& word, ScriptKey& key) {
    key.name = word;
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

// Accepts a decimal number only if the whole word is one and it lies within low and high, both
// included. value may be overwritten even when the result is false.
bool parseInt(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    const char* text = word.c_str();
    // strtol would skip leading blanks and take a plus sign; this check refuses both, so "+5" is
    // no number. A lone "-" fails here, and "-x" fails below, where end stays at the start of the
    // word.
    if (!(std::isdigit(static_cast<unsigned char>(text[0])) || (text[0] == '-' && text[1] != '\0'))) return false;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end == text + word.size() && value >= low && value <= high;
}

// Whether a word is a whole number at all (whatever its size).
bool numeral(const std::string& word) {
    // Tells a number that is out of range from a word that is no number, which parseInt answers
    // with the same false.
    const std::size_t digits = word.size() > 1 && word[0] == '-' ? 1 : 0;
    if (word.size() == digits) return false;
    for (std::size_t i = digits; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

bool parseButton(const std::string& word, int& button) {
    if (word == "left") button = GLUT_LEFT_BUTTON;
    else if (word == "middle") button = GLUT_MIDDLE_BUTTON;
    else if (word == "right") button = GLUT_RIGHT_BUTTON;
    else return false;
    return true;
}

// Anything but the left and middle buttons reads as "right", so it relies on codes that
// parseButton gave out.
const char* buttonName(int button) {
    return button == GLUT_LEFT_BUTTON ? "left" : button == GLUT_MIDDLE_BUTTON ? "middle" : "right";
}

struct Word {
    std::string text;
    std::size_t column;  // 1-based, in bytes
};

bool blank(char c) { return c == ' ' || c == '\t'; }

// The words of a line up to a comment. A '#' word starts the comment, except
// where a key is expected, so that "key #" presses the # key.
std::vector<Word> words(const std::string& line) {
    std::vector<Word> out;
    std::size_t at = 0;
    // Each round skips blanks, then takes one word. A '#' inside a word does not start a comment:
    // "a#b" stays whole.
    while (true) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) break;
        std::size_t end = at;
        while (end < line.size() && !blank(line[end])) ++end;
        // Columns count from 1: in "  5 key a" the word "5" begins at index 2 and gets column 3.
        Word word{line.substr(at, end - at), at + 1};
        // Two words are already out when the key's place is reached, as in "5 key #". Only a bare
        // "#" counts as the key there; "5 key #x" still starts a comment, and the event then lacks
        // its key.
        const bool keyExpected =
            out.size() == 2 && (out[1].text == "key" || out[1].text == "keydown" || out[1].text == "keyup");
        if (word.text[0] == '#' && !(keyExpected && word.text == "#")) break;
        out.push_back(std::move(word));
        at = end;
    }
    return out;
}

std::string quoted(const std::string& word) { return "'" + shown(word) + "'"; }

// Four characters come out, such as \x07 for byte 7, so the buffer has room to spare.
std::string hex(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", c);
    return text;
}

}  // namespace

// Makes a word fit for a message: bytes outside printable ASCII become \xNN. max counts the bytes
// of the word, not the characters written, so the result can be longer than max, and "..." marks a
// cut.
std::string shown(const std::string& word, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < word.size() && i < max; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += hex(c);
    }
    if (word.size() > max) out += "...";
    return out;
}

// Shifted characters as on a US keyboard. Code 0 is ruled out first because strchr finds the
// string's terminating zero and would call it a match.
bool typedWithShift(int code) {
    return (code >= 'A' && code <= 'Z') || (code != 0 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", code) != nullptr);
}

// Goes through the text once, carrying the frame order, the held keys and buttons and the last
// clock reading from line to line. An event is added only after its whole line has passed. Keys or
// buttons still down at the end are no error.
Script parseScript(const std::string& text) {
    Script script;
    int number = 0;
    // Frames count from 1, so the first event may carry any valid frame.
    long lastFrame = 1;
    std::set<int> buttonsDown;
    // Held keys are told apart by flag and code together; by code alone, holding Left would block
    // the character d.
    std::set<std::pair<bool, int>> keysDown;
    // Frame 0 cannot occur in a script, so 0 here means that no time event has come yet.
    long lastTimedFrame = 0;
    long long lastTime = 0;
    // Drops the events gathered so far, so a script with an error never carries half a list.
    // number is the current line, so it must be counted up before any call.
    const auto fail = [&](const std::string& message, std::size_t column) {
        script.events.clear();
        script.error = "line " + std::to_string(number) + ": " + message + " (column " + std::to_string(column) + ")";
        return script;
    };
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // If the last line has no newline, end is the text's size and at goes one past it, which
        // ends the loop.
        at = end + 1;
        ++number;
        // Only one carriage return is taken off, the one of a CR LF ending; a second one is
        // refused below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Runs over the whole line before comments are removed, so a control character in a
        // comment is an error too. Bytes from 0x80 up pass, which leaves UTF-8 comments usable.
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c == '\r')
                return fail("a carriage return (\\r) that ends no line: end each line with LF or CR LF", i + 1);
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return fail("a control character " + hex(c) + ": a script is plain text", i + 1);
        }
        const std::vector<Word> w = words(line);
        if (w.empty()) continue;
        ScriptEvent event;
        event.line = number;
        if (!parseInt(w[0].text, 1, LONG_MAX, event.frame)) {
            // Picks the message: 99999999999999999999 overflows a 64-bit long and is called too
            // large, while "0", "000", "-3" and "abc" get the general message.
            if (numeral(w[0].text) && w[0].text[0] != '-' && w[0].text.find_first_not_of('0') != std::string::npos)
                return fail("frame " + quoted(w[0].text) + " is too large", w[0].column);
            return fail("expected a frame number (1 or more) first, got " + quoted(w[0].text), w[0].column);
        }
        // Equal frames are allowed: several events may share a frame and keep the order of their
        // lines.
        if (event.frame < lastFrame)
            return fail("frame " + w[0].text + " comes after frame " + std::to_string(lastFrame) +
                            ": list the events in frame order",
                        w[0].column);
        lastFrame = event.frame;
        if (w.size() < 2)
            return fail("expected an event after the frame number: key, keydown, keyup, move, press, release, wheel or "
                        "time",
                        w[0].column + w[0].text.size());
        const std::string& what = w[1].text;
        std::size_t used = 0;
        if (what == "key" || what == "keydown" || what == "keyup") {
            event.kind = what == "key" ? EventKind::Key : what == "keydown" ? EventKind::KeyDown : EventKind::KeyUp;
            if (w.size() < 3 || !parseKey(w[2].text, event.key))
                return fail(quoted(what) + " needs a key: " + KeyNames +
                                (w.size() < 3 ? std::string() : ", not " + quoted(w[2].text)),
                            w.size() < 3 ? w[1].column + what.size() : w[2].column);
            const std::string& name = w[2].text;
            const auto id = std::make_pair(event.key.special, event.key.code);
            const bool down = keysDown.count(id) != 0;
            if (event.kind != EventKind::KeyUp && down)
                return fail(what + " " + name + ", but " + name + " is already down (keyup first)", w[1].column);
            if (event.kind == EventKind::KeyUp && !down)
                return fail("keyup " + name + ", but " + name + " is not down (keydown first)", w[1].column);
            // A plain "key" leaves the set alone, so it may be repeated without a keyup. It is
            // still refused while a keydown of the same key is in force.
            if (event.kind == EventKind::KeyDown) keysDown.insert(id);
            if (event.kind == EventKind::KeyUp) keysDown.erase(id);
            used = 3;
        } else if (what == "move" || what == "press" || what == "release") {
            // Index of the x word: 2 for "move 10 20", 3 for "press left 10 20", where the button
            // stands in between.
            std::size_t first = 2;
            if (what != "move") {
                event.kind = what == "press" ? EventKind::Press : EventKind::Release;
                if (w.size() < 3 || !parseButton(w[2].text, event.button))
                    return fail(quoted(what) + " needs a button (left, middle or right), then x and y" +
                                    (w.size() < 3 ? std::string() : ", not " + quoted(w[2].text)),
                                w.size() < 3 ? w[1].column + what.size() : w[2].column);
                first = 3;
            } else {
                event.kind = EventKind::Move;
            }
            long xy[2] = {0, 0};
            for (std::size_t i = 0; i < 2; ++i) {
                const std::size_t k = first + i;
                const std::string needs = quoted(what) + " needs " + (what == "move" ? "" : "a button, then ") +
                                          "x and y: whole numbers of window pixels";
                // A missing word is reported just past the last one: in "3 press left 10" the "10"
                // starts at column 14, so the missing y is put at column 16.
                if (w.size() <= k) return fail(needs, w.back().column + w.back().text.size());
                if (!parseInt(w[k].text, MinCoordinate, MaxCoordinate, xy[i]))
                    return fail(needs + " from " + std::to_string(MinCoordinate) + " to " +
                                    std::to_string(MaxCoordinate) + ", not " + quoted(w[k].text),
                                w[k].column);
            }
            event.x = static_cast<int>(xy[0]);
            event.y = static_cast<int>(xy[1]);
            // Has no bearing on a move, since both checks below ask for a press or a release.
            const bool down = buttonsDown.count(event.button) != 0;
            if (event.kind == EventKind::Press && down)
                return fail(std::string("press ") + buttonName(event.button) + ", but " + buttonName(event.button) +
                                " is already pressed (release it first)",
                            w[1].column);
            if (event.kind == EventKind::Release && !down)
                return fail(std::string("release ") + buttonName(event.button) + ", but " +
                                buttonName(event.button) + " is not pressed",
                            w[1].column);
            if (event.kind == EventKind::Press) buttonsDown.insert(event.button);
            if (event.kind == EventKind::Release) buttonsDown.erase(event.button);
            used = first + 2;
        } else if (what == "wheel") {
            event.kind = EventKind::Wheel;
            const std::string needs = "'wheel' needs its steps: a whole number from " + std::to_string(-MaxWheelSteps) +
                                      " to " + std::to_string(MaxWheelSteps) +
                                      " other than 0, away from you positive; then x and y, or neither";
            long steps = 0;
            if (w.size() < 3) return fail(needs, w[1].column + what.size());
            if (!parseInt(w[2].text, -MaxWheelSteps, MaxWheelSteps, steps) || steps == 0)
                return fail(needs + ", not " + quoted(w[2].text), w[2].column);
            event.steps = static_cast<int>(steps);
            used = 3;
            // One word more than the steps commits the line to a position: "wheel 2 10" fails for
            // want of y. Without a position, placed is not set here, which tells such an event
            // from one at given coordinates.
            if (w.size() > 3) {
                long xy[2] = {0, 0};
                for (std::size_t i = 0; i < 2; ++i) {
                    const std::size_t k = 3 + i;
                    const std::string where = "'wheel' needs x and y after its steps, or neither: whole numbers of "
                                              "window pixels from " +
                                              std::to_string(MinCoordinate) + " to " + std::to_string(MaxCoordinate);
                    if (w.size() <= k) return fail(where, w.back().column + w.back().text.size());
                    if (!parseInt(w[k].text, MinCoordinate, MaxCoordinate, xy[i]))
                        return fail(where + ", not " + quoted(w[k].text), w[k].column);
                }
                event.x = static_cast<int>(xy[0]);
                event.y = static_cast<int>(xy[1]);
                event.placed = true;
                used = 5;
            }
        } else if (what == "time") {
            event.kind = EventKind::Time;
            long ms = 0;
            if (w.size() < 3 || !parseInt(w[2].text, 0, MaxMilliseconds, ms))
                return fail("'time' needs the clock's reading in the frame: a whole number of milliseconds from 0 to " +
                                std::to_string(MaxMilliseconds) +
                                (w.size() < 3 ? std::string() : ", not " + quoted(w[2].text)),
                            w.size() < 3 ? w[1].column + what.size() : w[2].column);
            // Frames never decrease, so comparing with the last timed frame is enough to find a
            // duplicate.
            if (event.frame == lastTimedFrame)
                return fail("a second time for frame " + std::to_string(event.frame) + ": give each frame one", w[1].column);
            // An equal time passes, so the clock may stand still from one timed frame to the next.
            if (lastTimedFrame > 0 && ms < lastTime)
                return fail("frame " + std::to_string(event.frame) + "'s time " + std::to_string(ms) + " is before frame " +
                                std::to_string(lastTimedFrame) + "'s " + std::to_string(lastTime) +
                                ": the clock never goes back",
                            w[2].column);
            lastTimedFrame = event.frame;
            lastTime = ms;
            event.milliseconds = ms;
            used = 3;
        } else {
            return fail("unknown event " + quoted(what) +
                            ": expected key, keydown, keyup, move, press, release, wheel or time",
                        w[1].column);
        }
        // used is the number of words the event took, so w[used] is the first one left over, such
        // as "b" in "5 key a b".
        if (w.size() > used)
            return fail("unexpected " + quoted(w[used].text) + " after the event (a comment starts with #)",
                        w[used].column);
        script.events.push_back(event);
    }
    return script;
}

std::string cutAfterFrame(const std::string& text, const Script& script, long frame) {
    for (const ScriptEvent& event : script.events) {
        if (event.frame <= frame) continue;
        std::size_t at = 0;
        for (int line = 1; line < event.line && at != std::string::npos; ++line) {
            at = text.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        return text.substr(0, at);
    }
    return text;
}

// Returns an empty string on success, otherwise the message. Bytes are appended to text, so the
// caller should pass it empty; after an error it may hold a part of the script.
std::string readScriptText(const std::string& path, long long timeoutMs, std::string& text) {
    const std::string cannot = "cannot read the input script " + path + ": ";
    // Not blocking in open(): a FIFO with no writer would wait there for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannot + std::strerror(errno);
    // Zeroed, so if fstat fails the file counts as neither folder nor FIFO, and the first empty
    // read ends it.
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return cannot + "it is a folder";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string error;
    char buffer[65536];
    while (error.empty()) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Checked before appending, so text read from empty never grows past the limit, even
            // from a source that never ends.
            if (text.size() + static_cast<std::size_t>(n) > MaxScriptBytes) {
                error = cannot + "it is larger than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN is no failure: a writer has the FIFO open but has sent nothing yet, so control
        // goes on to the wait below.
        if (n < 0 && errno != EAGAIN) {
            error = cannot + std::strerror(errno);
            break;
        }
        // A FIFO reads as empty until a writer comes: wait for one, and then
        // for its end, unless it was a plain end (a file, or a writer gone).
        if (n == 0 && !S_ISFIFO(info.st_mode)) break;
        pollfd wait{fd, POLLIN, 0};
        // The time left is worked out anew for each wait, so a writer that sends little by little
        // cannot stretch the limit with each piece.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Once the deadline has passed, poll is skipped and 0 stands for a timeout. The cap keeps
        // a long wait within poll's int.
        const int ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX))) : 0;
        if (ready < 0 && errno == EINTR) {
            error = cannot + "interrupted";
        } else if (ready == 0) {
            char seconds[32];
            // %g drops needless zeros: 60000 ms reads as "60", 1500 ms as "1.5".
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(timeoutMs) / 1000);
            error = cannot + "nothing " + (text.empty() ? "came" : "more came, and it was not closed,") + " within " +
                    seconds + " s (--timeout)" +
                    (S_ISFIFO(info.st_mode) && text.empty() ? ": no program writes to it" : "");
        } else if (n == 0 && (wait.revents & POLLIN) == 0) {
            // An empty read followed by a wake-up without POLLIN means a hang-up with nothing left
            // to read. With POLLIN set, a writer has sent something since, and the loop reads
            // again.
            break;  // the writer has gone
        }
    }
    close(fd);
    return error;
}

}  // namespace quorvane::offscreen
