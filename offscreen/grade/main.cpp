// quorvane-grade: grades a class in one command. The reference and every
// submission are built against the installed library and recorded headless
// with the same input and frames, each contained (sandbox.h) in folders of
// its own under DIR; their frames are compared with the reference's under one
// tolerance (offscreen/record/compare.h), and the verdicts written as a report
// with pictures, Gradescope's results.json and a CSV (report.h).
#include <signal.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "offscreen/grade/build.h"
#include "offscreen/grade/report.h"
#include "offscreen/grade/result.h"
#include "offscreen/grade/sandbox.h"
#include "offscreen/record/compare.h"
#include "offscreen/record/images.h"
#include "offscreen/script.h"

namespace fs = std::filesystem;
using namespace quorvane;
using namespace quorvane::grade;

namespace {

constexpr const char* Usage =
    "usage: quorvane-grade --reference REF --input SCRIPT --frames K[,K...] --out DIR [--jobs N] [--timeout S]\n"
    "                      [--memory MiB] [--tolerance C,S,N] [--gif] [--target NAME] [--build-timeout S]\n"
    "                      [--prefix DIR] SUBMISSION...\n";

constexpr const char* Help =
    "Builds REF and each SUBMISSION (a .cpp file, or a folder of .cpp files or with a CMake project) against\n"
    "the installed Quorvane, records them headless with the input SCRIPT, compares frames K with REF's and\n"
    "writes DIR/report.html, DIR/results.json (Gradescope's format) and DIR/grades.csv.\n"
    "  --jobs N           builds and recordings at once (default: the number of cores)\n"
    "  --timeout S        the longest one run may take, in seconds (default 10)\n"
    "  --memory MiB       the most memory a submission may allocate (default 2048)\n"
    "  --tolerance C,S,N  channel difference (of 255), position allowance (pixels), pixel budget (default 3,1,0)\n"
    "  --gif              keep each run as an animated GIF too\n"
    "  --target NAME      the program to grade in CMake projects that make several\n"
    "  --build-timeout S  the longest one build may take, in seconds (default 120)\n"
    "  --prefix DIR       where Quorvane is installed (default: where this program is)\n"
    "Exits 0 when grading ran, whatever the verdicts; 1 when it could not (the reference fails); 2 on bad usage.\n";

// The marker of a folder this program made, which it may replace whole.
constexpr const char* Marker = ".quorvane-grade";
// Caps the names kept for the report; writtenCount still holds the number found before the list is
// cut.
constexpr std::size_t FilesListed = 20;

// After a successful parse, frames is sorted, free of duplicates and not empty, so frames.back()
// is the last frame graded. jobs stays 0 when --jobs is not given, and main then puts the number
// of cores there.
struct Options {
    std::string reference, input, out, target, prefix;
    std::vector<long> frames;
    int jobs = 0;
    double timeout = 10, buildTimeout = 120;
    long long memoryMiB = 2048;
    record::Tolerance tolerance = record::GradeTolerance;
    bool gif = false;
    std::vector<std::string> submissions;
};

// Returns the exit status for bad usage, so that main can print and leave in one statement.
int usage(const std::string& problem) {
    std::fprintf(stderr, "quorvane-grade: %s\n%s", offscreen::shown(problem, 300).c_str(), Usage);
    return 2;
}

bool seconds(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan". The range refuses both, since a comparison with NaN is
    // false.
    return errno == 0 && !text.empty() && *end == '\0' && value >= 0.1 && value <= 86400;
}

bool whole(const std::string& text, long long low, long long high, long long& value) {
    // strtoll would skip leading spaces and take a sign, so "+5" and " 5" are refused here by
    // their first character. A number too large for long long is caught by errno below.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Empty, or what is wrong with the command line.
std::string parse(int argc, char** argv, Options& o, bool& help) {
    // The names of the options seen so far, used to refuse a repeated option and, at the end, to
    // find a required one that is absent.
    std::set<std::string> given;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            help = true;
            return "";
        }
        // After "--" the rest are submissions, even those whose names begin with two dashes.
        if (arg == "--") {
            ++i;
            break;
        }
        // The first argument that does not begin with "--" ends the options. In "a.cpp --gif" the
        // second word is thus taken as a submission.
        if (arg.rfind("--", 0) != 0) break;
        std::string value;
        const std::size_t equals = arg.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            // The value has to be taken before arg is shortened: "--jobs=4" gives value "4", then
            // arg "--jobs".
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        static const std::set<std::string> known = {"--reference", "--input",  "--frames",        "--out",
                                                    "--jobs",      "--timeout", "--memory",       "--tolerance",
                                                    "--gif",       "--target", "--build-timeout", "--prefix"};
        if (known.count(arg) == 0) return "unknown option '" + arg + "'";
        if (!given.insert(arg).second) return arg + " is given twice";
        if (arg == "--gif") {
            if (inlineValue) return "--gif takes no value";
            o.gif = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) return arg + " needs a value";
            // The next argument is taken as the value whatever it looks like, and ++i keeps the
            // loop from reading it again as an option.
            value = argv[++i];
        }
        if (value.empty()) return arg + " needs a value";
        long long n = 0;
        std::string error;
        if (arg == "--reference") o.reference = value;
        else if (arg == "--input") o.input = value;
        else if (arg == "--out") o.out = value;
        else if (arg == "--target") o.target = value;
        else if (arg == "--prefix") o.prefix = value;
        else if (arg == "--frames") {
            // Splits at the commas: "30,10,30" gives 30 and 10, the repeat is dropped, and sorting
            // leaves 10, 30. An empty part, as in "10,,30", is refused by whole.
            std::size_t start = 0;
            while (true) {
                const std::size_t comma = value.find(',', start);
                const std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!whole(part, 1, 100000000, n)) return "--frames needs frame numbers a comma apart (1 or more), not '" + value + "'";
                if (std::find(o.frames.begin(), o.frames.end(), n) == o.frames.end()) o.frames.push_back(static_cast<long>(n));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            std::sort(o.frames.begin(), o.frames.end());
        } else if (arg == "--jobs") {
            if (!whole(value, 1, 1024, n)) return "--jobs needs a whole number from 1 to 1024, not '" + value + "'";
            o.jobs = static_cast<int>(n);
        } else if (arg == "--memory") {
            if (!whole(value, 64, 1 << 20, n)) return "--memory needs a whole number of MiB from 64 to 1048576, not '" + value + "'";
            o.memoryMiB = n;
        } else if (arg == "--timeout" || arg == "--build-timeout") {
            double s = 0;
            if (!seconds(value, s)) return arg + " needs a number of seconds from 0.1 to 86400, not '" + value + "'";
            (arg == "--timeout" ? o.timeout : o.buildTimeout) = s;
        } else if (arg == "--tolerance") {
            if (!record::parseTolerance(value, o.tolerance, error)) return "--tolerance: " + error;
        }
    }
    for (; i < argc; ++i) o.submissions.push_back(argv[i]);
    for (const char* required : {"--reference", "--input", "--frames", "--out"})
        if (given.count(required) == 0) return std::string(required) + " is needed";
    if (o.submissions.empty()) return "no SUBMISSION to grade";
    return "";
}

// Gives the path of a file in this program's own folder, or the bare name when the link to the
// executable cannot be read. An empty name gives the folder itself, with a closing slash, for
// messages.
std::string besideMe(const std::string& name) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    return (fs::path(self).parent_path() / name).string();
}

// DIR new, empty, or an earlier grading's (replaced whole). Empty, or what is wrong.
std::string prepareOut(const std::string& out) {
    std::error_code error;
    // symlink_status does not follow a link, so an --out that is a link is refused below as no
    // folder and its target is not emptied.
    const fs::file_status status = fs::symlink_status(out, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return "--out " + out + " is not a folder";
        const bool empty = fs::is_empty(out, error);
        if (!empty && !fs::exists(fs::path(out) / Marker))
            return "--out " + out + " holds files of its own: give a new or empty folder (or one quorvane-grade wrote)";
        // The folder itself stays and its contents go, the old marker with them; a new marker is
        // written below.
        for (const fs::directory_entry& entry : fs::directory_iterator(out, error)) fs::remove_all(entry.path(), error);
        if (error) return "cannot empty --out " + out + ": " + error.message();
    } else if (!fs::create_directories(out, error)) {
        return "cannot make --out " + out + ": " + error.message();
    }
    std::ofstream(fs::path(out) / Marker) << "made by quorvane-grade: the next grading into this folder replaces it\n";
    return "";
}

// A folder name of letters, digits, '.', '-' and '_' from what was given.
std::string folderName(const std::string& given, std::size_t index, std::size_t count) {
    std::string base = fs::path(given).filename().string();
    // A closing slash leaves the filename empty: for "hw/ann/" the parent path is "hw/ann", which
    // gives "ann".
    if (base.empty() || base == "." || base == "..") base = fs::path(given).parent_path().filename().string();
    // Just .cpp is dropped; a.cc keeps its extension and becomes "a.cc".
    const std::string stem = fs::path(base).extension() == ".cpp" ? fs::path(base).stem().string() : base;
    std::string clean;
    for (const char c : stem) clean += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? c : '_';
    if (clean.size() > 40) clean.resize(40);
    // The number is padded to suit the count: index 4 of 120 submissions gives "005-ann". It also
    // keeps two submissions apart whose cleaned names are the same.
    const int digits = count >= 1000 ? 4 : count >= 100 ? 3 : 2;
    std::string number = std::to_string(index + 1);
    number.insert(0, static_cast<std::size_t>(std::max(0, digits - static_cast<int>(number.size()))), '0');
    return number + "-" + (clean.empty() ? "submission" : clean);
}

// The stages an entry passes through in this order. A failure goes straight to Done, a run that
// failed after some graded frames goes once from Recording back to Record, and the reference goes
// from Compare to Done without a thread.
enum class Stage { Build, Building, Record, Recording, Compare, Comparing, Done };

// One submission, or the reference, on its way through the stages. Comparing threads hold
// references into the vector of entries, so it must not grow once run has begun.
struct Entry {
    Graded graded;
    std::string folder;  // absolute
    Source source;
    std::string program;
    Stage stage = Stage::Build;
    // The process of the current step, meaningful while the stage is Building or Recording.
    Running running;
    std::thread comparing;  // Comparing: the frames compared apart, so the steps go on meanwhile
    bool isReference = false;
    // A run that failed after some of the frames graded is recorded again
    // up to them (the recorder keeps no frame of a failed run): those frames
    // are compared, the later ones are errors, with the first run's reason.
    std::vector<long> frames;  // the frames its recording keeps
    // Being set also marks the entry as already repeated, which limits it to one more recording.
    std::string failure;       // the first run's reason, when it is recorded again
};

// Everything the submission wrote in its working folder, from there.
void listWritten(Entry& e) {
    std::error_code error;
    const fs::path work = fs::path(e.folder) / "work";
    long scanned = 0;
    for (fs::recursive_directory_iterator it(work, error), end; !error && it != end && scanned < 100000; it.increment(error)) {
        // Folders count towards the scan limit too, so a deep tree of empty folders cannot keep
        // the loop going without end.
        ++scanned;
        // Folders are walked but not listed. A link to a folder is listed like a file, as the
        // iterator does not descend into it.
        if (it->is_directory() && !it->is_symlink()) continue;
        ++e.graded.writtenCount;
        e.graded.written.push_back(fs::relative(it->path(), work).string());
    }
    std::sort(e.graded.written.begin(), e.graded.written.end());
    if (e.graded.written.size() > FilesListed) e.graded.written.resize(FilesListed);
}

std::string framePath(long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05ld.png", frame);
    return name;
}

// Ends an entry with the same reason for each graded frame, dropping frame verdicts it already
// had. Announcing it is left to the caller.
void errorAllFrames(Entry& e, const Options& o, const std::string& reason) {
    e.graded.verdict = "error";
    e.graded.reason = reason;
    e.graded.frames.clear();
    for (const long frame : o.frames) e.graded.frames.push_back(FrameVerdict{frame, "error", reason, "", ""});
    e.stage = Stage::Done;
}

// Holds the whole grading and moves the entries through their stages. run starts builds and
// recordings as sandboxed child processes and hands their ends to built and recorded, which choose
// the next stage; startCompare puts a comparison on a thread, and takeCompared collects it.
struct Grader {
    Options o;
    std::string dir;  // absolute
    Library library;
    Sandbox sandbox;
    std::string recorder, glut;
    std::vector<Entry> entries;  // the reference first
    std::size_t finished = 0;

    Step recordStep(const Entry& e) const {
        Step step;
        const std::string work = e.folder + "/work", out = e.folder + "/out";
        fs::create_directories(work);
        fs::create_directories(out);
        // The run goes no further than the last frame wanted. frames is not empty here: it starts
        // as the graded frames and is replaced solely by a list that holds something.
        step.command = {recorder, "--frames", std::to_string(e.frames.back())};
        for (const long frame : e.frames)
            step.command.insert(step.command.end(), {"--shot", std::to_string(frame) + ":" + out + "/" + framePath(frame)});
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", o.timeout);
        step.command.insert(step.command.end(), {"--input", dir + "/input.txt", "--timeout", limit, "--run-timeout", limit,
                                                 "--memory", std::to_string(o.memoryMiB), "--result", out + "/result.json"});
        // A repeated recording covers just the frames before the failure, so no GIF is asked for
        // then.
        if (o.gif && e.failure.empty()) step.command.insert(step.command.end(), {"--gif", out + "/run.gif"});
        step.command.push_back(e.program);
        // The program sees its own build (a CMake project's libraries) and
        // sources (its files), read-only; it writes its working folder.
        step.readable = {e.folder + "/build", e.folder + "/src", dir + "/input.txt"};
        // The cache folder is made by startRecord before it calls this method.
        step.writable = {work, out, e.folder + "/cache"};
        step.folder = work;
        step.log = e.folder + "/run.log";
        step.seconds = o.timeout + 30;  // the recorder ends the run at o.timeout; this is in case it cannot
        step.environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + work, "LANG=C.UTF-8",
                            "QUORVANE_OFFSCREEN_GLUT=" + glut, "MESA_SHADER_CACHE_DIR=" + e.folder + "/cache"};
        // Mesa's own drawing threads, one a core, cost throughput when many
        // recordings run at once (bench/grade_timing.py measures it).
        const char* threads = std::getenv("LP_NUM_THREADS");
        // A value set by the user wins. Otherwise one thread is used when several jobs share the
        // cores, and with a single job Mesa chooses for itself.
        if (threads != nullptr) step.environment.push_back(std::string("LP_NUM_THREADS=") + threads);
        else if (o.jobs > 1) step.environment.push_back("LP_NUM_THREADS=1");
        return step;
    }

    // Pictures are named from the report's folder, as in "submissions/01-ann/out/frame-00010.png",
    // so the links still work when the whole folder is moved.
    std::string relative(const std::string& path) const { return fs::relative(path, dir).string(); }

    // The stage becomes Building even if the start fails. run looks at the pid straight afterwards
    // and turns a negative one into an error.
    void startBuild(Entry& e) {
        e.running = sandbox.start(buildStep(e.source, e.folder, library, o.target, o.buildTimeout, o.memoryMiB));
        e.graded.haveBuildLog = true;
        e.stage = Stage::Building;
    }

    void startRecord(Entry& e) {
        // Mesa compiles its shaders at a run's start, half a short run's
        // time, unless its disk cache has them. Each run has a cache of its
        // own (a shared one would let one submission change what another
        // draws), begun as a copy of the reference's once that has run.
        const std::string cache = e.folder + "/cache", seed = entries.front().folder + "/cache";
        std::error_code error;
        // The reference must be Done, as until then it may still be writing its cache. A cache
        // that exists is kept, so a repeated recording goes on with its own. A failed copy is
        // ignored, since a cold cache costs time and changes no picture.
        if (!e.isReference && entries.front().stage == Stage::Done && !fs::exists(cache, error))
            fs::copy(seed, cache, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
        fs::create_directories(cache, error);
        e.running = sandbox.start(recordStep(e));
        e.graded.haveRunLog = true;
        e.stage = Stage::Recording;
    }

    void built(Entry& e, const Finished& f) {
        std::string log;
        {
            std::ifstream in(e.folder + "/build.log");
            log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Paths in the compiler's messages, from the submission's own folder.
        std::string first = firstError(log);
        // With the folder /o/submissions/01-ann, "/o/submissions/01-ann/src/a.cpp:3:1: error: x"
        // becomes "a.cpp:3:1: error: x". The 5 is the length of "/src/", and the loop handles
        // messages that name several paths.
        for (std::size_t at; (at = first.find(e.folder + "/src/")) != std::string::npos;)
            first.erase(at, e.folder.size() + 5);
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", o.buildTimeout);
        // The time limit is looked at first, because a build that was stopped also has a bad
        // status and would get the less useful message below.
        if (f.timedOut) return errorAllFrames(e, o, std::string("does not build: the build took longer than ") + limit + " s");
        if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0)
            return errorAllFrames(e, o, "does not build" + (first.empty() ? std::string(" (see its build log)") : ": " + first));
        std::string error;
        // A build that exits with 0 can still leave no usable program, for instance when a CMake
        // project makes several, so the reason comes from builtProgram.
        e.program = builtProgram(e.source, e.folder, o.target, error);
        if (e.program.empty()) return errorAllFrames(e, o, error);
        e.stage = Stage::Record;
    }

    // Decides what follows a recording: comparison, one shorter recording, or an error. The
    // sandbox's time limit and a result that does not fit the exit status are dealt with before
    // the outcome is believed.
    void recorded(Entry& e, const Finished& f) {
        listWritten(e);
        e.graded.haveGif = o.gif && fs::exists(e.folder + "/out/run.gif");
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", o.timeout);
        // This is the outer limit of o.timeout + 30 seconds, reached when the recorder did not end
        // the run itself. The message names the limit the user knows.
        if (f.timedOut) return errorAllFrames(e, o, std::string("timed out (the run may take ") + limit + " s)");
        const RunResult r = readRunResult(e.folder + "/out/result.json");
        // A death by signal is written as shells do it: SIGKILL, 9, gives 137.
        const int status = WIFEXITED(f.status) ? WEXITSTATUS(f.status) : 128 + WTERMSIG(f.status);
        // The result is the recorder's only if it ended as the result says.
        if (!r.read || r.status != status)
            return errorAllFrames(e, o, "its run stopped the recorder before it could say how the run ended (status " +
                                            std::to_string(status) + ")");
        // The repeated recording failed as well. The first run's reason is reported, and no third
        // run follows.
        if (r.outcome != "ok" && !e.failure.empty()) return errorAllFrames(e, o, e.failure);
        if (r.outcome != "ok") {
            // Recorded again up to the frames before the failure: the same
            // input and frames give the same pictures. Not after a time-out,
            // which could cost its time once more.
            std::vector<long> before;
            // With frames 10, 20, 30 and r.frame 20, a failed run keeps 10. If the outcome is
            // "ended_early", frame 20 counts as drawn and 10 and 20 are kept.
            for (const long frame : o.frames)
                if (frame < r.frame || (r.outcome == "ended_early" && frame <= r.frame)) before.push_back(frame);
            // The reference is not repeated, as grading needs all of its frames and stops when it
            // fails.
            if (before.empty() || r.outcome == "timed_out" || e.isReference)
                return errorAllFrames(e, o, reasonOf(r, o.memoryMiB, o.timeout));
            // failure, frames and stage change together: the next pass of run records again, and
            // compareFrames later gives the frames left out this reason.
            e.failure = reasonOf(r, o.memoryMiB, o.timeout);
            e.frames = before;
            e.stage = Stage::Record;
            return;
        }
        e.stage = Stage::Compare;
    }

    // Fills in the frame verdicts and the overall one. The reference is not compared with itself:
    // its frames are listed as passes with their pictures. For the others the worst frame decides.
    void compareFrames(Entry& e, const Entry& reference) {
        if (e.isReference) {
            for (const long frame : o.frames)
                e.graded.frames.push_back(
                    FrameVerdict{frame, "pass", "", relative(e.folder + "/out/" + framePath(frame)), ""});
            e.graded.verdict = "pass";
            e.graded.reason = "the reference";
            e.stage = Stage::Done;
            return;
        }
        // A fourth value, 3, stands for a frame that cannot be read and outranks the rest.
        int worst = 0;  // pass, review, fail
        std::string reason;
        for (const long frame : o.frames) {
            // These are the graded frames that a shorter, repeated recording left out; there is no
            // picture to read for them.
            if (std::find(e.frames.begin(), e.frames.end(), frame) == e.frames.end()) {
                e.graded.frames.push_back(FrameVerdict{frame, "error", e.failure, "", ""});
                continue;
            }
            record::Image expected, actual;
            std::string why;
            const std::string mine = e.folder + "/out/" + framePath(frame);
            FrameVerdict v{frame, "fail", "", "", ""};
            if (!record::readPng(reference.folder + "/out/" + framePath(frame), expected, why) ||
                !record::readPng(mine, actual, why)) {
                v.verdict = "error";
                v.why = "its frame cannot be read: " + why;
                worst = 3;
            } else {
                v.picture = relative(mine);
                const record::Comparison c = record::compare(expected, actual, o.tolerance);
                v.verdict = record::verdictWord(c.match);
                v.why = record::describe(c, o.tolerance);
                // Equal frames need no difference picture, and frames of unequal size have no
                // matching pixels to show one. If saving fails, v.difference stays empty and the
                // verdict is unaffected.
                if (c.match != record::Match::Same && c.match != record::Match::Size) {
                    const std::string diff = e.folder + "/difference-" + framePath(frame);
                    if (record::savePng(record::differencePicture(expected, actual, o.tolerance), diff, why))
                        v.difference = relative(diff);
                }
                const int rank = v.verdict == "pass" ? 0 : v.verdict == "review" ? 1 : 2;
                // The comparison is strict, so the first frame of the worst rank gives the reason:
                // with review, fail, fail it is the second frame.
                if (rank > worst) reason = "frame " + std::to_string(frame) + ": " + v.why;  // the worst frame says why
                worst = std::max(worst, rank);
            }
            e.graded.frames.push_back(v);
        }
        e.graded.verdict = worst == 0 ? "pass" : worst == 1 ? "review" : worst == 2 ? "fail" : "error";
        e.graded.reason = worst == 0 ? "" : worst == 3 ? "a frame cannot be read" : reason;
        if (!e.failure.empty()) {
            // The run failed: an error, whatever its earlier frames were.
            e.graded.verdict = "error";
            e.graded.reason = e.failure + (worst == 0 ? "" : "; before it, " + reason);
        }
        e.stage = Stage::Done;
    }

    // Prints one progress line as an entry ends. The reference is left out of both numbers, and
    // the count is padded to the width of the total, as in "[  7/120]".
    void announce(const Entry& e) {
        if (e.isReference) return;
        ++finished;
        const std::size_t total = entries.size() - 1;
        std::printf("[%*zu/%zu] %s: %s\n", static_cast<int>(std::to_string(total).size()), finished, total,
                    offscreen::shown(e.graded.given, 100).c_str(), offscreen::shown(verdictLine(e.graded), 400).c_str());
        std::fflush(stdout);
    }

    // Comparisons that have ended (indexes into entries), and the eventfd
    // that wakes the loop for them.
    std::mutex comparedLock;
    // Filled by the comparing threads and emptied by takeCompared, under comparedLock on both
    // sides.
    std::vector<std::size_t> compared;
    int wake = -1;

    void startCompare(std::size_t index) {
        Entry& e = entries[index];
        e.stage = Stage::Comparing;
        e.comparing = std::thread([this, &e, index] {
            compareFrames(e, entries.front());
            {
                std::lock_guard<std::mutex> lock(comparedLock);
                compared.push_back(index);
            }
            // The index is in the list before the eventfd is written, so a loop woken by this
            // write finds it there. The write is tried again when a signal interrupts it.
            const std::uint64_t one = 1;
            while (write(wake, &one, sizeof one) < 0 && errno == EINTR) {
            }
        });
    }

    void takeCompared() {
        // One read takes the whole count and sets it back to 0, so comparisons that end together
        // cost one wake-up. With none ended, the non-blocking read fails at once, which lets run
        // call this on each pass. Reading before taking the list means that an index added after
        // the swap has its own write still to come and wakes the next poll.
        std::uint64_t count = 0;
        while (read(wake, &count, sizeof count) < 0 && errno == EINTR) {
        }
        std::vector<std::size_t> done;
        {
            std::lock_guard<std::mutex> lock(comparedLock);
            // Swapping keeps the lock short: joining and printing happen after it is released.
            done.swap(compared);
        }
        for (const std::size_t index : done) {
            // The thread added its index as one of its last acts, so the join waits for little
            // more than its write.
            entries[index].comparing.join();
            entries[index].stage = Stage::Done;
            announce(entries[index]);
        }
    }

    // Runs every step, at most o.jobs builds and recordings at once:
    // recordings before builds, so what has started finishes; the reference
    // first of each.
    bool run() {
        Entry& reference = entries.front();
        // Non-blocking for takeCompared, and closed on exec so that the programs started do not
        // inherit it.
        wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0) return false;
        while (true) {
            // Done here without a thread, since no pictures are read. Comparisons of the others
            // start once this has made the reference Done.
            if (reference.stage == Stage::Compare) compareFrames(reference, reference);
            // Without the reference's frames there is nothing to compare with. Other steps may
            // still be running at this point; main ends them with endAll.
            if (reference.stage == Stage::Done && reference.graded.verdict == "error") return false;
            std::vector<Entry*> running;
            int comparing = 0;
            for (Entry& e : entries) {
                if (e.stage == Stage::Building || e.stage == Stage::Recording) running.push_back(&e);
                comparing += e.stage == Stage::Comparing ? 1 : 0;
            }
            // A comparison takes a few hundredths of a second: it starts at
            // once, beside the jobs, so that no build or recording waits for it.
            const auto busy = [&] { return static_cast<int>(running.size()) >= o.jobs; };
            for (std::size_t i = 1; i < entries.size() && reference.stage == Stage::Done; ++i) {
                if (entries[i].stage != Stage::Compare) continue;
                startCompare(i);
                ++comparing;
            }
            // An entry that is already built is recorded before a new build takes the place.
            // Within a stage the entries go in order, which puts the reference first, and busy is
            // asked again after each start.
            for (const Stage wanted : {Stage::Record, Stage::Build}) {
                for (Entry& e : entries) {
                    if (busy()) break;
                    if (e.stage != wanted) continue;
                    wanted == Stage::Record ? startRecord(e) : startBuild(e);
                    // The entry becomes Done here, so a step that cannot be started is not tried
                    // again on the next pass.
                    if (e.running.pid < 0) {
                        errorAllFrames(e, o, "cannot be started: " + std::string(std::strerror(errno)));
                        announce(e);
                        continue;
                    }
                    running.push_back(&e);
                }
            }
            bool left = false;
            for (const Entry& e : entries) left = left || e.stage != Stage::Done;
            if (!left) return true;
            // Nothing is under way but entries are left, as when each start in this pass failed.
            // poll would have nothing to wait for, so the next pass goes on at once.
            if (running.empty() && comparing == 0) continue;

            // Wait for a step or a comparison to end, or the nearest time limit.
            std::vector<pollfd> fds = {{wake, POLLIN, 0}};
            // The wait is a second at most, even when no time limit is near.
            auto nearest = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            for (const Entry* e : running) {
                if (e->running.pidfd >= 0) fds.push_back({e->running.pidfd, POLLIN, 0});
                nearest = std::min(nearest, e->running.deadline);
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - std::chrono::steady_clock::now());
            // fds holds the eventfd and one descriptor for each step that has a pidfd. Three steps
            // with pidfds make 4 entries; fewer means that the end of some step cannot wake poll,
            // and the wait is then cut to 50 ms.
            const bool everyPidfd = fds.size() == running.size() + 1;
            // The cast drops fractions, so 1 ms is added: with 0.4 ms left the wait is 1 ms and
            // not a run of polls with 0. A limit already past gives 0.
            const long long ms = std::max<long long>(0, std::min<long long>(wait.count() + 1, everyPidfd ? 1000 : 50));
            // The result is not needed: whatever woke it, the finished comparisons are taken and
            // each running step is looked at below.
            poll(fds.data(), fds.size(), static_cast<int>(ms));
            takeCompared();
            std::vector<pid_t> live;
            for (Entry* e : running) {
                int status = 0;
                const pid_t ended = waitpid(e->running.pid, &status, WNOHANG);
                if (ended != e->running.pid) {
                    // A step past its limit is stopped but stays in the list of live ones; its end
                    // is handled when waitpid reports it on a later pass.
                    if (std::chrono::steady_clock::now() >= e->running.deadline && !e->running.killed) stop(e->running);
                    live.push_back(e->running.pid);
                    continue;
                }
                Finished f = finish(e->running, status);
                if (e->stage == Stage::Building) built(*e, f);
                else recorded(*e, f);
                // Just the failures are announced here. A step that succeeded leaves its entry at
                // the next stage, and it is announced after its comparison.
                if (e->stage == Stage::Done) announce(*e);
            }
            // live names the steps still running, whose status this loop has to collect itself. If
            // it were taken elsewhere, waitpid above would return -1 and the entry would not move
            // on.
            reapOrphans(live);
        }
    }
};

// The affinity mask counts the cores this process may use, which can be fewer than the machine
// has, as under taskset. At least 1 is returned, because sysconf can give -1.
int cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

}  // namespace

int main(int argc, char** argv) {
    Grader g;
    bool help = false;
    const std::string problem = parse(argc, argv, g.o, help);
    if (help) {
        std::fputs(Usage, stdout);
        std::fputs(Help, stdout);
        return 0;
    }
    if (!problem.empty()) return usage(problem);
    Options& o = g.o;
    if (o.jobs == 0) o.jobs = cores();

    // The input, checked before anything runs, cut after the last frame graded.
    std::string text;
    // The script is parsed even when reading failed, but the reading error is the one reported, as
    // the script's own is looked at just when error is empty.
    std::string error = offscreen::readScriptText(o.input, 10000, text);
    const offscreen::Script script = offscreen::parseScript(text);
    if (error.empty() && !script.error.empty()) error = "input script " + o.input + ": " + script.error;
    if (!error.empty()) return usage(error);
    struct stat reference {};
    if (stat(o.reference.c_str(), &reference) != 0) return usage("--reference " + o.reference + ": " + std::strerror(errno));
    g.library = findLibrary(o.prefix);
    if (!g.library.error.empty()) {
        std::fprintf(stderr, "quorvane-grade: %s\n", g.library.error.c_str());
        return 1;
    }
    g.recorder = besideMe("quorvane-record");
    const std::string glutName = "libquorvane_offscreen_glut.so";
    g.glut = besideMe(glutName);
    // A library beside this program is preferred; the installed one is used when there is none.
    if (!fs::exists(g.glut)) g.glut = g.library.prefix + "/" + QUORVANE_LIBDIR + "/quorvane/" + glutName;
    if (access(g.recorder.c_str(), X_OK) != 0 || !fs::exists(g.glut)) {
        std::fprintf(stderr, "quorvane-grade: cannot find quorvane-record and %s beside %s\n", glutName.c_str(),
                     besideMe("").c_str());
        return 1;
    }
    // This empties an earlier grading's folder, so it comes after the checks of the input, the
    // library and the tools: a mistyped option or path then costs no old report.
    error = prepareOut(o.out);
    if (!error.empty()) return usage(error);
    // canonical needs an existing folder, hence after prepareOut. The path has to be absolute
    // because the steps run in working folders of their own.
    g.dir = fs::canonical(o.out).string();
    std::ofstream(g.dir + "/input.txt") << offscreen::cutAfterFrame(text, script, o.frames.back());

    std::vector<std::string> visible = g.library.visible;
    // The recorder and its library may lie outside the installed prefix, as when run from a build
    // folder, so they are added by path unless they are under /usr.
    for (const std::string& path : {g.recorder, g.glut})
        if (path.rfind("/usr/", 0) != 0) visible.push_back(path);
    g.sandbox.probe(visible);
    adoptOrphans();
    // With SIGPIPE ignored, writing to a closed pipe, such as a pager that has quit, fails with an
    // error and does not end the grading.
    signal(SIGPIPE, SIG_IGN);

    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::string> given = {o.reference};
    given.insert(given.end(), o.submissions.begin(), o.submissions.end());
    // Index 0 is the reference, so submission numbers use i - 1 and the first submission gets 01.
    // One that cannot be copied is Done before run begins and takes no job.
    for (std::size_t i = 0; i < given.size(); ++i) {
        Entry e;
        e.isReference = i == 0;
        e.graded.given = given[i];
        e.graded.folder = e.isReference ? "reference" : "submissions/" + folderName(given[i], i - 1, o.submissions.size());
        e.folder = g.dir + "/" + e.graded.folder;
        e.frames = o.frames;
        fs::create_directories(e.folder);
        e.source = copySubmission(given[i], e.folder);
        if (!e.source.error.empty()) errorAllFrames(e, o, e.source.error);
        // Moved because an Entry holds a std::thread, which cannot be copied. This is the last
        // place where the vector grows.
        g.entries.push_back(std::move(e));
    }
    std::printf("grading %zu submission%s, frames", o.submissions.size(), o.submissions.size() == 1 ? "" : "s");
    for (const long frame : o.frames) std::printf(" %ld", frame);
    std::printf(", %d at once; %s\n", o.jobs, g.sandbox.description().c_str());
    std::fflush(stdout);
    const bool ran = g.run();
    // Comes before either way out, since a run that stopped on the reference's failure can leave
    // other steps going.
    endAll();
    if (!ran) {
        std::fprintf(stderr, "quorvane-grade: the reference %s: %s (its logs are in %s)\n",
                     offscreen::shown(o.reference, 200).c_str(), g.entries.front().graded.reason.c_str(),
                     g.entries.front().folder.c_str());
        return 1;
    }

    Class c;
    c.reference = g.entries.front().graded;
    for (std::size_t i = 1; i < g.entries.size(); ++i) c.submissions.push_back(g.entries[i].graded);
    c.frames = o.frames;
    c.tolerance = o.tolerance;
    c.input = o.input;
    c.containment = g.sandbox.description();
    if (!writeReports(c, g.dir, error)) {
        std::fprintf(stderr, "quorvane-grade: %s\n", error.c_str());
        return 1;
    }
    // The summary: one line a submission, its reason cut to fit.
    std::size_t width = 10;
    // The column is at least 10 wide, the length of "submission", and at most 40, the length to
    // which names are cut when printed.
    for (const Graded& s : c.submissions) width = std::max(width, std::min<std::size_t>(40, s.given.size()));
    std::printf("\n%-*s  %-7s  %s\n", static_cast<int>(width), "submission", "verdict", "reason");
    int counts[4] = {0, 0, 0, 0};
    for (const Graded& s : c.submissions) {
        std::string reason = offscreen::shown(s.reason, 90);
        std::printf("%-*s  %-7s  %s\n", static_cast<int>(width), offscreen::shown(s.given, 40).c_str(), s.verdict.c_str(),
                    reason.c_str());
        // A verdict that is none of the first three words is counted as an error.
        ++counts[s.verdict == "pass" ? 0 : s.verdict == "review" ? 1 : s.verdict == "fail" ? 2 : 3];
    }
    // The time includes copying the submissions and writing the reports.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("\n%d pass, %d review, %d fail, %d error, in %.1f s\nreport: %s/report.html\n", counts[0], counts[1],
                counts[2], counts[3], took, g.dir.c_str());
    return 0;
}
