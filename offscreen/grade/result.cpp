/*
 * Turns the recorder's JSON result into a RunResult, and that into the one-line reason a teacher
 * reads. Reader walks the text once and flattens it into a map of strings; number and text then
 * pull fields out by key, with one answer for absent and null alike. readRunResult fills its
 * result after the whole object has parsed, so a broken file leaves the defaults, with read false.
 * reasonOf works from that struct and the two limits it quotes.
 */
#include "offscreen/grade/result.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace quorvane::grade {

namespace {

// A reader for the one flat object the recorder writes (strings, numbers,
// null, a list of strings and the exception's object); what it does not
// know it skips.
struct Reader {
    // A reference, so the string being read must outlive the Reader.
    const std::string& text;
    std::size_t at = 0;
    // Once false it stays false: the loops below stop on it, and readRunResult then drops whatever
    // was gathered.
    bool ok = true;

    void space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) ++at;
    }
    bool take(char c) {
        space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Reads a quoted string and undoes its escapes. Without a closing quote it clears ok and
    // leaves at beyond the end, which the other methods bear because they test at against the size
    // before reading.
    std::string string() {
        std::string out;
        if (!take('"')) {
            ok = false;
            return out;
        }
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\\' && at < text.size()) {
                // The character after a backslash is consumed here, so an escaped quote does not
                // end the string.
                c = text[at++];
                if (c == 'n') c = '\n';
                else if (c == 't') c = '\t';
                else if (c == 'u' && at + 4 <= text.size()) {
                    const long code = std::strtol(text.substr(at, 4).c_str(), nullptr, 16);
                    at += 4;
                    c = code < 0x80 && code >= 0x20 ? static_cast<char>(code) : '?';
                }
            }
            out += c;
        }
        if (at >= text.size()) ok = false;
        ++at;
        return out;
    }
    // A value as text (a string's contents, a number, true, false, null);
    // an object's string fields into `fields` under prefix.
    std::string value(std::map<std::string, std::string>& fields, const std::string& prefix) {
        space();
        if (at >= text.size()) {
            ok = false;
            return "";
        }
        const char c = text[at];
        if (c == '"') return string();
        if (c == '{') {
            object(fields, prefix);
            return "";
        }
        if (c == '[') {
            ++at;
            if (take(']')) return "";
            while (ok) {
                // List elements are read to get past them: strings are dropped, and an object's
                // fields land under keys with [] in them, which no lookup below asks for.
                value(fields, prefix + "[]");
                if (take(']')) return "";
                if (!take(',')) ok = false;
            }
            return "";
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' && text[at] != ' ') ++at;
        return text.substr(start, at - start);
    }
    void object(std::map<std::string, std::string>& fields, const std::string& prefix) {
        if (!take('{')) {
            ok = false;
            return;
        }
        if (take('}')) return;
        while (ok) {
            const std::string key = string();
            if (!ok || !take(':')) {
                ok = false;
                return;
            }
            // A nested object returns empty text for its own key and stores its fields under the
            // longer prefix, so type inside exception becomes "exception.type". A key that comes
            // twice keeps its last value.
            fields[prefix + key] = value(fields, prefix + key + ".");
            if (take('}')) return;
            if (!take(',')) ok = false;
        }
    }
};

// Gives -1 for a value that is absent, null, empty or not wholly a number: "50" gives 50, "5x"
// gives -1. RunResult's defaults are -1 too, so reasonOf needs one test for "no frame".
long long number(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty() || it->second == "null") return -1;
    char* end = nullptr;
    const long long n = std::strtoll(it->second.c_str(), &end, 10);
    return *end == '\0' ? n : -1;
}

// The quotes are gone by now, so a string that reads null comes out empty as well.
std::string text(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto it = fields.find(key);
    return it == fields.end() || it->second == "null" ? "" : it->second;
}

}  // namespace

RunResult readRunResult(const std::string& path) {
    RunResult r;
    std::ifstream file(path);
    if (!file) return r;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A result over 1 MiB counts as unread, just like a missing file.
    if (content.size() > (1u << 20)) return r;
    Reader reader{content};
    std::map<std::string, std::string> fields;
    reader.object(fields, "");
    if (!reader.ok || fields.count("outcome") == 0) return r;
    r.read = true;
    r.outcome = text(fields, "outcome");
    r.message = text(fields, "message");
    r.signal = text(fields, "signal");
    r.exceptionType = text(fields, "exception.type");
    r.exceptionMessage = text(fields, "exception.message");
    r.status = static_cast<int>(number(fields, "status"));
    r.exitStatus = static_cast<int>(number(fields, "exit_status"));
    r.frame = number(fields, "frame");
    return r;
}

std::string reasonOf(const RunResult& r, long long memoryMiB, double seconds) {
    const std::string inFrame = r.frame >= 0 ? " in frame " + std::to_string(r.frame) : "";
    if (r.outcome == "ok") return "";
    if (r.outcome == "crashed") return "crashed with " + r.signal + inFrame;
    if (r.outcome == "threw")
        return "crashed with the exception " + r.exceptionType +
               (r.exceptionMessage.empty() ? "" : " (\"" + r.exceptionMessage.substr(0, 200) + "\")") + inFrame;
    if (r.outcome == "exited") return "exited with status " + std::to_string(r.exitStatus) + inFrame;
    if (r.outcome == "timed_out") {
        char limit[32];
        // %g drops needless zeros: 60.0 is written as 60, 2.5 stays 2.5.
        std::snprintf(limit, sizeof limit, "%g", seconds);
        return "timed out" + inFrame + " (the run may take " + limit + " s)";
    }
    if (r.outcome == "out_of_memory")
        return "out of memory" + inFrame + " (it needed more than " + std::to_string(memoryMiB) + " MiB)";
    if (r.outcome == "ended_early") return "ended by itself after frame " + std::to_string(r.frame);
    if (r.outcome == "not_a_viewer") return "is not a viewer program (it opened no GLUT window)";
    if (r.outcome == "cannot_write")
        return "its run changed the recorder's outputs, so its frames cannot be trusted";
    // What the recorder said, without its name and the program's path.
    std::string said = r.message;
    const std::string prefix = "quorvane-record: ";
    if (said.compare(0, prefix.size(), prefix) == 0) said.erase(0, prefix.size());
    // Cuts up to the first ": " if it comes within 200 characters: "quorvane-record: ./viewer: no
    // display" has lost its prefix above and here becomes "no display".
    const std::size_t colon = said.find(": ");
    if (colon != std::string::npos && colon < 200) said.erase(0, colon + 2);
    return (r.outcome.empty() ? std::string("failed") : r.outcome) + ": " + said.substr(0, 300);
}

}  // namespace quorvane::grade
