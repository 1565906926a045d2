// Text: the exact strokes drawText issues for glyphs of the font, the layout
// (advance, lines, tabs, boxes for what the font lacks) and textWidth.
//
// The expected strokes are read off the font file by hand, not off the
// table: futural.jhf's record for '1' is "H\NJPISFS[": edges H and \ (-10
// and 10, so 20 wide), then the points N J, P I, S F, S [ ; a letter less 'R'
// is the coordinate, y grows downwards with the baseline at 9. So N J = (-4,
// -8) is (6, 17) from the left edge and up from the baseline.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "draw/checks.h"
#include "geom_expect.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override { resetStandIn(); }
};

using Stroke = std::vector<Point3>;

void expectStrokes(const std::vector<Stroke>& want) {
    const auto prims = recordedPrimitives();
    ASSERT_EQ(prims.size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        EXPECT_EQ(prims[s].mode, unsigned(GL_LINE_STRIP)) << "stroke " << s;
        ASSERT_EQ(prims[s].vertices.size(), want[s].size()) << "stroke " << s;
        for (size_t i = 0; i < want[s].size(); ++i) {
            expectPoint(prims[s].vertices[i], want[s][i], "stroke " + std::to_string(s) + " point " + std::to_string(i));
        }
    }
}

// Each stroke makes exactly the calls drawPolyline makes for its points.
TEST_F(Text, AStrokeIsWhatDrawPolylineDrawsOfItsPoints) {
    drawText(100, -50, 10.5f, "1");
    const auto ours = glCalls;
    resetStandIn();
    const Point3 one[4] = {{103, -41.5f, 0}, {104, -41, 0}, {105.5f, -39.5f, 0}, {105.5f, -50, 0}};
    drawPolyline(one, 4);
    EXPECT_EQ(describeDifference(ours, glCalls), "");
}

// At height 10.5 a font unit is 0.5 world units exactly.
TEST_F(Text, GlyphsAreTheFontsStrokesScaledAndPlacedOnTheBaseline) {
    drawText(100, -50, 10.5f, "1.4");
    expectStrokes({
        // '1' "H\NJPISFS[": 20 wide.
        {{103, -41.5f, 0}, {104, -41, 0}, {105.5f, -39.5f, 0}, {105.5f, -50, 0}},
        // '.' "NVRVQWRXSWRV": edges -4 and 4, so 8 wide; starts 20 units on.
        {{112, -47.5f, 0}, {111.5f, -48, 0}, {112, -48.5f, 0}, {112.5f, -48, 0}, {112, -47.5f, 0}},
        // '4' "H\UFKTZT RUFU[": two strokes, 28 units on.
        {{120.5f, -39.5f, 0}, {115.5f, -46.5f, 0}, {123, -46.5f, 0}},
        {{120.5f, -39.5f, 0}, {120.5f, -50, 0}},
    });
    // Nothing but the strokes: the current colour, z = 0.
    for (const auto& call : glCalls) EXPECT_TRUE(call.name == "glBegin" || call.name == "glVertex3f" || call.name == "glEnd");
    EXPECT_EQ(textWidth(10.5f, "1.4"), 24.0f);
}

// height is the height of a capital: A "I[RFJ[ RRFZ[ RMTWT" runs from the
// baseline to 21 units up, 18 wide.
TEST_F(Text, HeightIsTheCapitalHeight) {
    drawText(0, 0, 42, "A");
    expectStrokes({
        {{18, 42, 0}, {2, 0, 0}},
        {{18, 42, 0}, {34, 0, 0}},
        {{8, 14, 0}, {28, 14, 0}},
    });
    EXPECT_EQ(textWidth(42, "A"), 36.0f);
}

// Each coordinate is x + float(units) * (height / 21), the units summed
// first: the bits of that sequence, not of another order or of double.
TEST_F(Text, EveryCoordinateFollowsTheDocumentedFloatSteps) {
    const float x = -7.3f, y = 1.1f, height = 11;
    const float scale = height / 21.0f;
    drawText(x, y, height, "1A");
    const auto at = [&](int units, int up) { return Point3{x + float(units) * scale, y + float(up) * scale, 0}; };
    expectStrokes({
        {at(6, 17), at(8, 18), at(11, 21), at(11, 0)},
        {at(20 + 9, 21), at(20 + 1, 0)},
        {at(20 + 9, 21), at(20 + 17, 0)},
        {at(20 + 4, 7), at(20 + 14, 7)},
    });
    EXPECT_EQ(textWidth(height, "1A"), float(38) * scale);
    // The test tells the sequences apart: other orders, or double, give
    // other bits for some of these coordinates.
    int otherOrder = 0, inDouble = 0;
    for (int units : {6, 8, 11, 21, 24, 29, 34, 37}) {
        otherOrder += x + float(units) * scale != x + float(units) * height / 21.0f;
        inDouble += x + float(units) * scale != static_cast<float>(x + units * double(height) / 21.0);
    }
    EXPECT_GT(otherOrder, 0);
    EXPECT_GT(inDouble, 0);
}

struct Layout {
    const char* name;
    const char* text;
    int width;                 // in font units: textWidth at height 21
    std::vector<Point3> starts;  // the first point of each stroke, at height 21 from (0, 0)
};

// '1' starts (6, 17) from its pen position, 'A' (9, 21), the box (4, 0).
const Layout Layouts[] = {
    {"empty", "", 0, {}},
    {"spaces count", "1 1", 20 + 16 + 20, {{6, 17, 0}, {42, 17, 0}}},
    {"trailing space counts", "1 ", 36, {{6, 17, 0}}},
    {"newline: back to x, 32 units down", "11\nA", 40, {{6, 17, 0}, {26, 17, 0}, {9, -11, 0}, {9, -11, 0}, {4, -25, 0}}},
    {"widest line", "A\n111", 60, {{9, 21, 0}, {9, 21, 0}, {4, 7, 0}, {6, -15, 0}, {26, -15, 0}, {46, -15, 0}}},
    {"empty lines", "\n\n1", 20, {{6, 17 - 64, 0}}},
    {"tab to four spaces", "1\t1", 84, {{6, 17, 0}, {70, 17, 0}}},
    {"tab from a stop to the next", "\t\t1", 148, {{134, 17, 0}}},
    {"tab then newline", "1\t\n1", 64, {{6, 17, 0}, {6, -15, 0}}},
    {"control character: a box", "\x01" "1", 40, {{4, 0, 0}, {26, 17, 0}}},
    {"DEL: a box", "\x7f", 20, {{4, 0, 0}}},
    {"carriage return: a box", "\r", 20, {{4, 0, 0}}},
};

TEST_F(Text, LayoutOfLinesTabsAndBoxes) {
    for (const auto& c : Layouts) {
        SCOPED_TRACE(c.name);
        resetStandIn();
        drawText(0, 0, 21, c.text);
        const auto prims = recordedPrimitives();
        ASSERT_EQ(prims.size(), c.starts.size());
        for (size_t s = 0; s < prims.size(); ++s) expectPoint(prims[s].vertices[0], c.starts[s], "stroke " + std::to_string(s));
        EXPECT_EQ(textWidth(21, c.text), float(c.width));
    }
}

TEST_F(Text, AnUnknownCharacterIsAnOutlinedBoxAsWideAsADigit) {
    drawText(10, 20, 10.5f, "\x02");
    expectStrokes({{{12, 20, 0}, {18, 20, 0}, {18, 30.5f, 0}, {12, 30.5f, 0}, {12, 20, 0}}});
    EXPECT_EQ(textWidth(10.5f, "\x02"), textWidth(10.5f, "0"));
}

// One box per UTF-8 character, one per maximal piece of a broken sequence.
TEST_F(Text, UTF8CharactersAndBrokenPiecesEachDrawOneBox) {
    struct Case {
        const char* name;
        const char* text;
        int boxes, glyphs;  // glyphs: the A's
    };
    const Case cases[] = {
        {"two bytes", "\xc3\xa9", 1, 0},
        {"three bytes", "\xe2\x82\xac", 1, 0},
        {"four bytes", "\xf0\x9f\x98\x80", 1, 0},
        {"between letters", "A\xc3\xa9" "A", 1, 2},
        {"cut short before a letter", "\xe2\x82" "A", 1, 1},
        {"cut short at the end", "\xf0\x9f\x98", 1, 0},
        {"lone continuations", "\x80\xbf", 2, 0},
        {"overlong", "\xc0\xaf", 2, 0},
        {"overlong three bytes", "\xe0\x80\xaf", 3, 0},
        {"surrogate", "\xed\xa0\x80", 3, 0},
        {"above U+10FFFF", "\xf4\x90\x80\x80", 4, 0},
        {"not a lead byte", "\xff\xfe", 2, 0},
        {"lead then another lead", "\xc3\xc3\xa9", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetStandIn();
        drawText(0, 0, 21, c.text);
        const auto prims = recordedPrimitives();
        int boxes = 0;
        for (const auto& p : prims) boxes += p.vertices.size() == 5 && p.vertices[0].y == 0 && p.vertices[2].y == 21;
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(int(prims.size()), c.boxes + 3 * c.glyphs);
        EXPECT_EQ(textWidth(21, c.text), float(20 * c.boxes + 18 * c.glyphs));
    }
}

TEST_F(Text, NullAndEmptyTextDrawNothingAndAreZeroWide) {
    testing::internal::CaptureStderr();  // a build with checks reports the null text
    drawText(0, 0, 10, nullptr);
    EXPECT_EQ(textWidth(10, nullptr), 0.0f);
    testing::internal::GetCapturedStderr();
#if QUORVANE_CHECKS
    detail::resetMistakes();
#endif
    drawText(0, 0, 10, "");
    EXPECT_EQ(textWidth(10, ""), 0.0f);
    EXPECT_EQ(callNames(), std::vector<std::string>{});
}

// Every byte string (random bytes, every byte value): drawn without fault,
// every vertex within [x, x + textWidth] and between the first line's
// bracket top and the last line's descender, and the width is the pen's
// travel: a text drawn after "AB" at x + textWidth starts where "AB" left off.
TEST_F(Text, EveryVertexLiesWithinTheWidthWhateverTheBytes) {
    std::mt19937 random(2024);
    std::vector<std::string> texts;
    for (int b = 1; b < 256; ++b) texts.push_back(std::string(1, char(b)) + "x" + char(b));
    for (int n = 0; n < 300; ++n) {
        std::string s;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i) s += char(1 + random() % 255);
        texts.push_back(s);
    }
    const float x = 37.5f, y = -12.25f, height = 13;
    const float scale = height / 21.0f;
    for (const auto& s : texts) {
        SCOPED_TRACE(testing::PrintToString(s));
        resetStandIn();
        drawText(x, y, height, s.c_str());
        const float width = textWidth(height, s.c_str());
        int lines = 1;
        for (char c : s) lines += c == '\n';
        for (const Point3& v : recordedVertices()) {
            ASSERT_GE(v.x, x);
            ASSERT_LE(v.x, x + width);
            ASSERT_LE(v.y, y + float(25) * scale);
            ASSERT_GE(v.y, y + float(-7 - 32 * (lines - 1)) * scale);
            ASSERT_EQ(v.z, 0.0f);
        }
    }
}

// A negative height turns the text half a turn about its start.
TEST_F(Text, ANegativeHeightTurnsTheTextAbout) {
    drawText(0, 0, -21, "1");
    expectStrokes({{{-6, -17, 0}, {-8, -18, 0}, {-11, -21, 0}, {-11, 0, 0}}});
    EXPECT_EQ(textWidth(-21, "1"), -20.0f);
}

}  // namespace
