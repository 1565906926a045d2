/*
 * Works out how a run ended and puts it into words. Exceptions are dug out of the program's stderr
 * text, an Outcome is filled from them and from what the caller knows, and the whole is laid out
 * as one line of JSON. The two text converters share one UTF-8 check, which decides whether bytes
 * are copied or replaced. No state is kept between calls.
 */
#include "offscreen/record/outcome.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace quorvane::record {

// The last report in the text wins, as rfind searches from the end, and the runtime's report goes
// before the viewer's line. With neither, the type is empty, which resultJson takes as no
// exception.
Thrown thrownBy(const std::string& err) {
    const std::string thrown = "terminate called after throwing an instance of '";
    std::size_t at = err.rfind(thrown);
    if (at != std::string::npos) {
        const std::size_t start = at + thrown.size();
        // If the closing quote was cut off, find gives npos and the length is larger than what is
        // left, so substr takes the rest.
        Thrown t{err.substr(start, err.find('\'', start) - start), ""};
        const std::string what = "what():  ";
        const std::size_t w = err.find(what, start);
        // The search began behind the type, so the message of an earlier exception is not picked
        // up.
        if (w != std::string::npos) t.message = err.substr(w + what.size(), err.find('\n', w) - w - what.size());
        return t;
    }
    // The viewer's own line: "quorvane: frame N: your scene threw TYPE: MESSAGE".
    const std::string viewer = "your scene threw ";
    at = err.rfind(viewer);
    // The phrase alone is not enough: the viewer's prefix has to stand somewhere before it.
    if (at != std::string::npos && err.rfind("quorvane: frame ", at) != std::string::npos) {
        const std::string line = err.substr(at + viewer.size(), err.find('\n', at) - at - viewer.size());
        const std::size_t colon = line.find(": ");
        // A type such as ns::Error stays whole, since its colons have no space after them:
        // "ns::Error: bad" splits into ns::Error and bad.
        return colon == std::string::npos ? Thrown{line, ""} : Thrown{line.substr(0, colon), line.substr(colon + 2)};
    }
    return {};
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned c = byte(0);
    // Lead bytes 0xc0 and 0xc1 could only begin overlong forms and give 0, as continuation bytes
    // do. ASCII gives 0 as well, so callers deal with bytes below 0x80 first.
    const std::size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(k) & 0xc0) != 0x80) return 0;
    // These lead bytes narrow the range of the second byte: ED A0 80 would be the surrogate
    // U+D800, and F4 90 80 80 would be U+110000.
    const unsigned second = byte(1);
    if ((c == 0xe0 && second < 0xa0) || (c == 0xed && second >= 0xa0) || (c == 0xf0 && second < 0x90) ||
        (c == 0xf4 && second >= 0x90))
        return 0;
    return n;
}

}  // namespace

// A bad sequence is replaced byte by byte, so ED A0 80 comes out as three U+FFFD.
std::string utf8(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8Length(text, i)) {
            out.append(text, i, n);
            i += n - 1;
        } else {
            out += "\xEF\xBF\xBD";  // U+FFFD
        }
    }
    return out;
}

std::string json(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8Length(text, i)) {
            out.append(text, i, n);
            // The loop's own ++i makes the last step of the sequence.
            i += n - 1;
        } else {
            out += "\\ufffd";
        }
    }
    return out + "\"";
}

// signal, exitStatus and thrown keep their defaults, and resultJson leaves them out unless the
// caller sets them afterwards.
Outcome failed(const std::string& kind, const std::string& message, int status, std::int64_t frame) {
    Outcome o;
    o.kind = kind;
    o.message = message;
    o.status = status;
    o.frame = frame;
    return o;
}

// outcome, status, frame, message and files stand in every object, with null or an empty list
// where there is nothing to say; signal, exit_status and exception appear only when set.
std::string resultJson(const Outcome& o) {
    std::string out = "{\"outcome\": " + json(o.kind) + ", \"status\": " + std::to_string(o.status);
    out += ", \"frame\": " + (o.frame >= 0 ? std::to_string(o.frame) : std::string("null"));
    if (!o.signal.empty()) out += ", \"signal\": " + json(o.signal);
    if (o.exitStatus >= 0) out += ", \"exit_status\": " + std::to_string(o.exitStatus);
    if (!o.thrown.type.empty())
        out += ", \"exception\": {\"type\": " + json(o.thrown.type) + ", \"message\": " + json(o.thrown.message) + "}";
    out += ", \"message\": " + (o.message.empty() ? std::string("null") : json("quorvane-record: " + o.message));
    out += ", \"files\": [";
    for (std::size_t i = 0; i < o.files.size(); ++i) out += (i ? ", " : "") + json(o.files[i]);
    return out + "]}\n";
}


// sigabbrev_np gives the name without SIG, or null for a signal it has no name for; the number
// then takes its place.
std::string signalName(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    const char* text = strsignal(signal);
    return std::string("SIG") + (abbrev ? abbrev : std::to_string(signal)) + " (" + (text ? text : "?") + ")";
}

std::string signalAbbreviation(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    return std::string("SIG") + (abbrev ? abbrev : std::to_string(signal));
}

}  // namespace quorvane::record
