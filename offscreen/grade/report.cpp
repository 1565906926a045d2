/*
 * Turns the graded submissions of a class into files under one directory: an HTML page, a CSV
 * table and JSON results, both for the whole class and for each submission. Each format is first
 * built as one string in memory, with text from submissions passing through the escaper for that
 * format. writeReports drives the work and hands each finished string to writeFile, stopping at
 * the first failure. The builders only read the Class, so the grading must be complete, and each
 * submission's folder must exist, before it is called.
 */
#include "offscreen/grade/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "offscreen/record/outcome.h"

namespace quorvane::grade {

namespace {

using record::json;

// Escapes text for use both as element content and inside quoted attributes, which is why both
// kinds of quote are replaced. The text goes through record::utf8 first because the page declares
// itself UTF-8.
std::string html(const std::string& raw) {
    const std::string text = record::utf8(raw);
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Control characters other than newline, tabs included, become a question mark. Without
        // the cast, bytes of multi-byte characters would be negative where char is signed, compare
        // below 0x20 and be lost.
        default: out += static_cast<unsigned char>(c) < 0x20 && c != '\n' ? '?' : c;
        }
    }
    return out;
}

// A path from DIR as a link: each part percent-encoded, so no name a
// submission gives a file can make it anything but a relative link.
std::string href(const std::string& path) {
    static const char* hexDigits = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        // Unsigned, so that the shift below gives a table index from 0 to 15 for bytes above 127
        // too. A space, 0x20, becomes %20. The slash is kept because callers pass whole paths.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hexDigits[c >> 4];
            out += hexDigits[c & 15];
        }
    }
    return out;
}

// A CSV field: quoted, and a leading = + - @ made plain text for spreadsheets.
std::string csv(const std::string& raw) {
    std::string text = record::utf8(raw);
    // Tab and carriage return count as leading characters too. The apostrophe goes in before the
    // quoting, so =1+2 comes out as "'=1+2". The empty test guards the look at text[0].
    if (!text.empty() && std::strchr("=+-@\t\r", text[0]) != nullptr) text = "'" + text;
    std::string out = "\"";
    // An inner quote is doubled, as CSV requires, and a newline becomes a space so that a long
    // reason stays on its row's line.
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c == '\n' ? ' ' : c);
    return out + "\"";
}

// Written beside its place and renamed over it; a link in the way is
// replaced, never followed.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".new";
    // Clears a leftover from an interrupted run, since O_EXCL makes open fail if the name exists.
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // write may take only part of the data: if 4096 of 10000 bytes go out, the next turn starts at
    // 4096. An interrupted call is retried, and empty text skips the loop and leaves an empty
    // file.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // An error can surface as late as close, so it counts as a failed write. The rename below is
    // then skipped, and the earlier file at path stays as it was.
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// An empty path means there is no picture; a labelled placeholder of the same 128px width as the
// images keeps the cell's layout.
std::string thumbnail(const std::string& path, const std::string& alt) {
    if (path.empty()) return "<span class=\"none\">" + html(alt) + ": none</span>";
    return "<a href=\"" + href(path) + "\"><img src=\"" + href(path) + "\" alt=\"" + html(alt) + "\" title=\"" +
           html(alt) + "\"></a>";
}

// Builds one table row. Cells follow g.frames while the headings come from c.frames, so both need
// the same frames in the same order for the columns to line up. The verdict doubles as a CSS
// class, so a new verdict word also needs a rule in the stylesheet in reportHtml.
std::string row(const Graded& g, const Graded& reference, bool isReference) {
    std::string out = "<tr class=\"" + g.verdict + "\">\n<td class=\"name\">" + html(g.given) + "</td>\n";
    out += "<td><span class=\"verdict " + g.verdict + "\">" + html(g.verdict) + "</span></td>\n";
    out += "<td class=\"reason\">" + html(g.reason) + "</td>\n";
    for (std::size_t i = 0; i < g.frames.size(); ++i) {
        const FrameVerdict& f = g.frames[i];
        // Matched by position, not by frame number. If the reference has fewer frames, the empty
        // path gives a placeholder.
        const std::string ref = i < reference.frames.size() ? reference.frames[i].picture : "";
        out += "<td class=\"frame\"><div class=\"frameverdict " + f.verdict + "\">frame " + std::to_string(f.frame) +
               ": " + html(f.verdict) + "</div>";
        if (isReference) {
            out += thumbnail(f.picture, "the reference's frame " + std::to_string(f.frame));
        } else {
            // Reference, own picture and difference stand side by side. A missing difference reads
            // as "no difference" only on a pass; with other verdicts it shows as none.
            out += thumbnail(ref, "the reference's frame " + std::to_string(f.frame)) +
                   thumbnail(f.picture, "its frame " + std::to_string(f.frame)) +
                   (f.difference.empty() && f.verdict == "pass"
                        ? std::string("<span class=\"none\">no difference</span>")
                        : thumbnail(f.difference, "the difference in frame " + std::to_string(f.frame)));
        }
        if (!f.why.empty()) out += "<div class=\"why\">" + html(f.why) + "</div>";
        out += "</td>\n";
    }
    out += "<td class=\"files\">";
    if (g.writtenCount == 0) out += "none";
    for (const std::string& file : g.written)
        out += "<a href=\"" + href(g.folder + "/work/" + file) + "\">" + html(file) + "</a><br>";
    // g.written may hold fewer names than were counted: with 25 counted and 20 listed, the cell
    // ends in "and 5 more".
    if (g.writtenCount > static_cast<long>(g.written.size()))
        out += "and " + std::to_string(g.writtenCount - static_cast<long>(g.written.size())) + " more";
    out += "</td>\n<td class=\"logs\">";
    if (g.haveBuildLog) out += "<a href=\"" + href(g.folder + "/build.log") + "\">build log</a><br>";
    if (g.haveRunLog) out += "<a href=\"" + href(g.folder + "/run.log") + "\">run log</a><br>";
    if (g.haveGif) out += "<a href=\"" + href(g.folder + "/out/run.gif") + "\">its run as a GIF</a>";
    return out + "</td>\n</tr>\n";
}

std::string reportHtml(const Class& c) {
    std::map<std::string, int> counts;
    // The reference has its own row but is not counted here.
    for (const Graded& g : c.submissions) ++counts[g.verdict];
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Grades</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; color: #222; }\n"
        "table { border-collapse: collapse; }\n"
        "td, th { border: 1px solid #bbb; padding: 6px; vertical-align: top; text-align: left; }\n"
        "img { width: 128px; margin: 2px; border: 1px solid #888; image-rendering: auto; }\n"
        ".verdict { font-weight: bold; padding: 2px 8px; border-radius: 4px; color: #fff; }\n"
        ".verdict.pass { background: #2a7d2a; } .verdict.review { background: #b07800; }\n"
        ".verdict.fail { background: #b22222; } .verdict.error { background: #6a1b9a; }\n"
        ".frameverdict.pass { color: #2a7d2a; } .frameverdict.review { color: #b07800; }\n"
        ".frameverdict.fail { color: #b22222; } .frameverdict.error { color: #6a1b9a; }\n"
        ".frame { min-width: 410px; } .why { max-width: 400px; font-size: 90%; }\n"
        ".reason { max-width: 22em; font-size: 90%; }\n"
        ".files { font-size: 85%; max-width: 16em; word-break: break-all; }\n"
        ".none { display: inline-block; width: 128px; color: #888; font-size: 85%; }\n"
        "</style>\n</head>\n<body>\n<h1>Grades</h1>\n<p id=\"summary\">";
    out += std::to_string(c.submissions.size()) + (c.submissions.size() == 1 ? " submission: " : " submissions: ");
    bool first = true;
    for (const char* verdict : {"pass", "review", "fail", "error"}) {
        // Indexing the map yields zero for a verdict nobody got, so all four words are printed.
        out += std::string(first ? "" : ", ") + std::to_string(counts[verdict]) + " " + verdict;
        first = false;
    }
    out += ".</p>\n<p>Frames ";
    for (std::size_t i = 0; i < c.frames.size(); ++i) out += (i ? ", " : "") + std::to_string(c.frames[i]);
    out += " with the input " + html(c.input) + ", compared with the tolerance " + record::toText(c.tolerance) +
           " (a pixel matches one within " + std::to_string(c.tolerance.shift) + " pixel" +
           (c.tolerance.shift == 1 ? "" : "s") + " of it within " + std::to_string(c.tolerance.channel) +
           " of 255 on each channel, both ways; " + std::to_string(c.tolerance.budget) +
           " pixels may be left). In the difference pictures red pixels are beyond the tolerance, yellow ones "
           "differ within it.</p>\n<p>" + html(c.containment) + ".</p>\n";
    out += "<table>\n<tr><th>submission</th><th>verdict</th><th>reason</th>";
    for (const long frame : c.frames) out += "<th>frame " + std::to_string(frame) + "</th>";
    out += "<th>files it wrote</th><th>logs</th></tr>\n";
    // The reference comes first and is passed as its own reference; the flag limits its cells to a
    // single picture.
    out += row(c.reference, c.reference, true);
    for (const Graded& g : c.submissions) out += row(g, c.reference, false);
    return out + "</table>\n</body>\n</html>\n";
}

std::string gradesCsv(const Class& c) {
    std::string out = "submission,verdict,reason";
    for (const long frame : c.frames) out += ",frame " + std::to_string(frame);
    out += "\n";
    for (const Graded& g : c.submissions) {
        out += csv(g.given) + "," + csv(g.verdict) + "," + csv(g.reason);
        for (const FrameVerdict& f : g.frames) out += "," + csv(f.verdict);
        out += "\n";
    }
    return out;
}

}  // namespace

std::string verdictLine(const Graded& g) { return g.verdict + (g.reason.empty() ? "" : ": " + g.reason); }

// Each frame is one test worth one point, and only "pass" earns it, so "review" is reported as
// failed. Two submissions of three frames with one frame failing give 5 of 6. A submission without
// frames adds nothing to either total but still has its line in the summary.
std::string resultsJson(const std::vector<const Graded*>& graded) {
    std::string tests;
    int score = 0, total = 0;
    for (const Graded* g : graded) {
        for (const FrameVerdict& f : g->frames) {
            const bool passed = f.verdict == "pass";
            score += passed ? 1 : 0;
            ++total;
            std::string name = "frame " + std::to_string(f.frame);
            // With several submissions the frame number alone would be ambiguous, so the
            // submission's name goes in front.
            if (graded.size() > 1) name = g->given + ": " + name;
            std::string output = f.verdict;
            // The frame's own explanation wins; the submission's overall reason stands in only for
            // a frame that did not pass.
            if (!f.why.empty()) output += ": " + f.why;
            else if (!g->reason.empty() && !passed) output += ": " + g->reason;
            tests += std::string(tests.empty() ? "" : ",\n") + "    {\"name\": " + json(name) + ", \"score\": " +
                     (passed ? "1" : "0") + ", \"max_score\": 1, \"status\": " + json(passed ? "passed" : "failed") +
                     ", \"output\": " + json(output) + "}";
        }
    }
    std::string summary;
    for (const Graded* g : graded) summary += (graded.size() > 1 ? g->given + ": " : "") + verdictLine(*g) + "\n";
    return "{\n  \"score\": " + std::to_string(score) + ",\n  \"max_score\": " + std::to_string(total) +
           ",\n  \"output\": " + json(summary) + ",\n  \"tests\": [\n" + tests + "\n  ]\n}\n";
}

bool writeReports(const Class& c, const std::string& dir, std::string& error) {
    // These pointers borrow from c.submissions, which outlives their use here.
    std::vector<const Graded*> all;
    for (const Graded& g : c.submissions) all.push_back(&g);
    // Files written before a failure stay in place, so a false return can leave new results beside
    // older class reports.
    for (const Graded& g : c.submissions)
        if (!writeFile(dir + "/" + g.folder + "/results.json", resultsJson({&g}), error)) return false;
    return writeFile(dir + "/results.json", resultsJson(all), error) &&
           writeFile(dir + "/grades.csv", gradesCsv(c), error) && writeFile(dir + "/report.html", reportHtml(c), error);
}

}  // namespace quorvane::grade
