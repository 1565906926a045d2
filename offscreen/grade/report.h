// A graded class and what quorvane-grade writes of it into DIR: report.html
// (a row a submission, with pictures), results.json (Gradescope's format)
// and grades.csv.
#pragma once

#include <string>
#include <vector>

#include "offscreen/record/compare.h"

namespace quorvane::grade {

struct FrameVerdict {
    long frame = 0;
    std::string verdict;  // pass, review, fail, error
    std::string why;
    std::string picture, difference;  // paths from DIR, or empty
};

struct Graded {
    std::string given;   // as on the command line
    std::string folder;  // from DIR: "reference", "submissions/03-alice"
    std::string verdict = "error";
    std::string reason;
    std::vector<FrameVerdict> frames;
    std::vector<std::string> written;  // what it wrote in its working folder, from there
    long writtenCount = 0;             // all of them (written holds the first ones)
    bool haveBuildLog = false, haveRunLog = false, haveGif = false;
};

struct Class {
    Graded reference;
    std::vector<Graded> submissions;
    std::vector<long> frames;
    record::Tolerance tolerance;
    std::string input;       // the input script as given
    std::string containment;  // what held the submissions, in a sentence
};

// Writes report.html, results.json and grades.csv into dir, each whole;
// false with the reason in error.
bool writeReports(const Class& graded, const std::string& dir, std::string& error);

// Gradescope's results.json of some submissions; test names carry the
// submission's name when there is more than one.
std::string resultsJson(const std::vector<const Graded*>& graded);

// One line of the summary: "pass", "error: does not build: ...".
std::string verdictLine(const Graded& graded);

}  // namespace quorvane::grade
