// The one comparison of quorvane-grade and quorvane-scene-test, on small
// pictures that each show one case: what the default tolerance forgives (a
// shade off by a few steps, an edge a pixel over) and what it does not (a
// wrong colour, a shape moved, a pixel missing either way), the review band,
// the budget, and the words a teacher reads.
#include <gtest/gtest.h>

#include <string>

#include "offscreen/record/compare.h"

using namespace quorvane::record;

namespace {

// A 40 x 30 picture: the viewer's pale blue, a grey axis down the middle,
// and a shaded square (orange, lighter down) at (x, y), 10 pixels a side.
struct Scene {
    int x = 12, y = 8;
    int shade = 0;       // added to the square's green, before rounding
    bool wrong = false;  // the square blue instead of orange
    int side = 10;
    int wider = 0;  // columns more on the right, as the last one
};

Image draw(const Scene& s) {
    Image image;
    image.width = 40;
    image.height = 30;
    image.rgb.resize(40 * 30 * 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = &image.rgb[(y * 40 + x) * 3];
            p[0] = 230, p[1] = 230, p[2] = 255;
            if (x == 20) p[0] = 128, p[1] = 128, p[2] = 128;
            if (x >= s.x && x < s.x + s.side + s.wider && y >= s.y && y < s.y + s.side) {
                const int green = 60 + 12 * (y - s.y) + s.shade;
                p[0] = s.wrong ? 40 : 255;
                p[1] = static_cast<std::uint8_t>(green);
                p[2] = s.wrong ? 250 : 20;
            }
        }
    }
    return image;
}

Comparison compared(const Image& a, const Image& b, const char* tolerance = "3,1,0") {
    Tolerance t;
    std::string error;
    EXPECT_TRUE(parseTolerance(tolerance, t, error)) << error;
    return compare(a, b, t);
}

}  // namespace

TEST(Compare, TheSamePictureIsTheSame) {
    const Comparison c = compared(draw({}), draw({}), "0,0,0");
    EXPECT_EQ(c.match, Match::Same);
    EXPECT_EQ(c.differing, 0);
}

// A shade a little off and the wrong colour, as students make them, differ in
// exactly the same pixels, so counting pixels cannot tell them apart; the
// tolerance passes the one and fails the other.
TEST(Compare, AShadeALittleOffPassesWhereTheWrongColourFails) {
    Scene shade;
    shade.shade = 3;
    Scene wrong;
    wrong.wrong = true;
    const Comparison exactShade = compared(draw({}), draw(shade), "0,0,0");
    const Comparison exactWrong = compared(draw({}), draw(wrong), "0,0,0");
    EXPECT_EQ(exactShade.differing, 100);
    EXPECT_EQ(exactWrong.differing, 100);
    EXPECT_EQ(exactShade.unmatched, exactWrong.unmatched);
    EXPECT_NE(exactShade.match, Match::Pass);
    EXPECT_NE(exactWrong.match, Match::Pass);

    EXPECT_EQ(compared(draw({}), draw(shade)).match, Match::Pass);
    const Comparison c = compared(draw({}), draw(wrong));
    EXPECT_EQ(c.match, Match::Fail);
    EXPECT_EQ(c.unmatched, 100);
    EXPECT_EQ(c.largest, 230);
    EXPECT_EQ(c.left, 12);
    EXPECT_EQ(c.right, 21);
    EXPECT_EQ(c.top, 8);
    EXPECT_EQ(c.bottom, 17);
    EXPECT_FALSE(c.shifted);
}

// Four steps is one more than 3 forgives: the review band (12 steps) takes it.
TEST(Compare, AShadeFurtherOffIsForAPersonToLookAt) {
    Scene shade;
    shade.shade = 4;
    EXPECT_EQ(compared(draw({}), draw(shade)).match, Match::Review);
    shade.shade = 13;
    EXPECT_EQ(compared(draw({}), draw(shade)).match, Match::Fail);
    EXPECT_EQ(compared(draw({}), draw(shade), "13,1,0").match, Match::Pass);
}

// An edge a pixel over (a square one pixel wider) is what the position
// allowance forgives; without it, the review band's pixel more takes it.
TEST(Compare, AnEdgeOnePixelOverPassesWithThePositionAllowance) {
    Scene wider;
    wider.wider = 1;
    EXPECT_EQ(compared(draw({}), draw(wider)).match, Match::Pass);
    EXPECT_EQ(compared(draw({}), draw(wider), "3,0,0").match, Match::Review);
    wider.wider = 3;
    EXPECT_EQ(compared(draw({}), draw(wider)).match, Match::Fail);
}

// A shape moved by (3, 2): beyond the allowance, and said as one shift, the
// axis it uncovers and covers notwithstanding. Moved by one pixel it passes.
TEST(Compare, AShapeMovedIsSaidAsOneShift) {
    Scene moved;
    moved.x += 3;
    moved.y += 2;
    const Comparison c = compared(draw({}), draw(moved));
    EXPECT_EQ(c.match, Match::Fail);
    EXPECT_TRUE(c.shifted);
    EXPECT_EQ(c.dx, 3);
    EXPECT_EQ(c.dy, 2);
    const std::string words = describe(c, Tolerance{3, 1, 0});
    EXPECT_NE(words.find(": shifted by (3, 2)"), std::string::npos) << words;

    Scene nudged;
    nudged.x += 1;
    EXPECT_EQ(compared(draw({}), draw(nudged)).match, Match::Pass);
    // A wrong colour is no shift.
    Scene wrong;
    wrong.wrong = true;
    wrong.x += 3;
    EXPECT_FALSE(compared(draw({}), draw(wrong)).shifted);
}

// Checked both ways: a pixel missing from the frame and a pixel it has too
// many each fail, though each side's other pixels all have a match.
TEST(Compare, APixelMissingOrAddedFailsEitherWay) {
    Image dot = draw({});
    std::uint8_t* p = &dot.rgb[(25 * 40 + 5) * 3];
    p[0] = p[1] = p[2] = 0;
    for (const auto& pair : {std::make_pair(dot, draw({})), std::make_pair(draw({}), dot)}) {
        const Comparison c = compared(pair.first, pair.second);
        EXPECT_EQ(c.match, Match::Review);  // one pixel: within the band's budget of a thousandth
        EXPECT_EQ(c.unmatched, 1);
        EXPECT_EQ(c.largestX, 5);
        EXPECT_EQ(c.largestY, 25);
    }
    EXPECT_EQ(compared(dot, draw({}), "3,1,1").match, Match::Pass);
}

// N pixels may be left; N + 1 are not.
TEST(Compare, ThePixelBudget) {
    Scene wrong;
    wrong.wrong = true;
    EXPECT_EQ(compared(draw({}), draw(wrong), "3,1,100").match, Match::Pass);
    EXPECT_EQ(compared(draw({}), draw(wrong), "3,1,90").match, Match::Fail);
    // "N" alone is N pixels, exact otherwise: what TOLERANCE n always meant.
    Scene shade;
    shade.shade = 1;
    EXPECT_NE(compared(draw({}), draw(shade), "99").match, Match::Pass);
    EXPECT_EQ(compared(draw({}), draw(shade), "100").match, Match::Pass);
}

TEST(Compare, PicturesOfOtherSizesFail) {
    Image small = draw({});
    small.width = 20;
    small.rgb.resize(20 * 30 * 3);
    const Comparison c = compared(draw({}), small);
    EXPECT_EQ(c.match, Match::Size);
    EXPECT_EQ(describe(c, Tolerance{}), "the frame is 20 x 30 pixels, the reference 40 x 30");
}

TEST(Compare, WhatATeacherReads) {
    Scene wrong;
    wrong.wrong = true;
    const Comparison c = compared(draw({}), draw(wrong));
    EXPECT_EQ(describe(c, GradeTolerance),
              "100 pixels differ beyond the tolerance 3,1,0, by up to 230 of 255 (at 12, 8), in x 12-21, y 8-17");
    Scene shade;
    shade.shade = 2;
    EXPECT_EQ(describe(compared(draw({}), draw(shade)), GradeTolerance),
              "100 pixels differ, all within the tolerance 3,1,0");
}

TEST(Compare, TheDifferencePicture) {
    Scene wrong;
    wrong.wrong = true;
    wrong.side = 5;
    Scene shade;
    shade.shade = 2;
    // Left half of the square the wrong colour, the right half a shade off.
    Image actual = draw(shade);
    const Image left = draw(wrong);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 17; ++x)
            for (int c = 0; c < 3; ++c) actual.rgb[(y * 40 + x) * 3 + c] = left.rgb[(y * 40 + x) * 3 + c];
    const Image diff = differencePicture(draw({}), actual, GradeTolerance);
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &diff.rgb[(y * 40 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(13, 10), (std::vector<int>{255, 0, 0}));    // beyond the tolerance: red
    EXPECT_EQ(pixel(19, 10), (std::vector<int>{255, 200, 0}));  // forgiven: yellow
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{192 + 230 / 4, 192 + 230 / 4, 192 + 255 / 4}));  // the same: faded
}

TEST(Compare, ToleranceText) {
    struct Case {
        const char* text;
        bool ok;
        Tolerance expected;
    };
    const Case cases[] = {
        {"3,1,0", true, {3, 1, 0}},   {"12", true, {0, 0, 12}},   {"0", true, {0, 0, 0}},
        {"255,16,7", true, {255, 16, 7}}, {"", false, {}},        {"3,1", false, {}},
        {"256,1,0", false, {}},       {"3,17,0", false, {}},      {"-1", false, {}},
        {"3,1,0,1", false, {}},       {"a,b,c", false, {}},       {"3, 1, 0", false, {}},
        {"+5", false, {}},
    };
    for (const Case& c : cases) {
        Tolerance t{9, 9, 9};
        std::string error;
        EXPECT_EQ(parseTolerance(c.text, t, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(toText(t), toText(c.expected)) << c.text;
        } else {
            EXPECT_NE(error.find("C,S,N"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(toText(reviewBand(GradeTolerance, 640 * 480)), "12,2,308");
    EXPECT_EQ(toText(reviewBand(Tolerance{}, 1200)), "8,1,2");
}
