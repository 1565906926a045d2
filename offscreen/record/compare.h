// Comparing a frame with the picture it should be, as rendering test suites
// do: a pixel matches if a pixel within `shift` pixels of it in the other
// picture is within `channel` steps (of 255) on each channel, checked both
// ways, and a frame passes when no more than `budget` pixels are left. The
// one comparison of quorvane-grade and quorvane-scene-test
// (docs/grading.md#what-the-tolerance-forgives).
#pragma once

#include <string>

#include "offscreen/record/images.h"

namespace quorvane::record {

struct Tolerance {
    int channel = 0;  // 0 to 255: the largest difference of a channel forgiven
    int shift = 0;    // 0 to 16: how far away the matching pixel may be (1: the 8 neighbours)
    long budget = 0;  // pixels left unmatched that still pass
};

// The grader's default: 3 of 255 on each channel, one pixel, no pixel left.
constexpr Tolerance GradeTolerance{3, 1, 0};

// "C,S,N" (channel, shift, budget), or "N" alone: N pixels, exact otherwise
// (what quorvane_add_scene_test's TOLERANCE n always meant). False with the
// reason in error.
bool parseTolerance(const std::string& text, Tolerance& tolerance, std::string& error);
std::string toText(const Tolerance& tolerance);  // "3,1,0"

// The looser band in which a frame that fails is sent to a person rather
// than failed: four times the channel difference (at least 8 steps more than
// it), one pixel more of position, and a thousandth of the frame's pixels
// more of budget.
Tolerance reviewBand(const Tolerance& tolerance, long framePixels);

enum class Match { Same, Pass, Review, Fail, Size };

struct Comparison {
    Match match = Match::Same;
    long differing = 0;   // pixels not the same bytes
    long unmatched = 0;   // pixels the tolerance does not forgive (either way)
    int largest = 0;      // the largest difference of a channel among the unmatched, 0 to 255
    int largestX = 0, largestY = 0;  // where it is (rows from the top)
    int left = 0, top = 0, right = -1, bottom = -1;  // the unmatched pixels' bounding box
    bool shifted = false;  // the whole difference is the picture moved by (dx, dy)
    int dx = 0, dy = 0;
    int width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
};

// Compares actual with expected under tolerance, and what fails with the
// review band.
Comparison compare(const Image& expected, const Image& actual, const Tolerance& tolerance);

// What a teacher reads: "passes: 1,204 pixels differ, all within the
// tolerance 3,1,0", or "1,532 pixels differ beyond the tolerance 3,1,0,
// by up to 187 of 255 (at 320, 211), in x 280-360, y 150-290: shifted by (4, 0)".
std::string describe(const Comparison& comparison, const Tolerance& tolerance);

// The expected picture faded, with the unmatched pixels red and the
// differences the tolerance forgives yellow (the actual picture where the
// sizes differ).
Image differencePicture(const Image& expected, const Image& actual, const Tolerance& tolerance);

// "pass", "review", "fail" (the same bytes pass).
const char* verdictWord(Match match);

}  // namespace quorvane::record
