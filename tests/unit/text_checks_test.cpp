// The friendly checks of drawText and textWidth: a null text and a NaN or
// infinite position or height are reported once, in one line naming the call
// and the section of docs/toolkit.md; the calls drawn stay those of a build
// without checks. Without checks: nothing printed, a null text draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "draw/checks.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

std::string stderrOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

class TextChecks : public ::testing::Test {
protected:
    void SetUp() override {
        resetStandIn();
#if QUORVANE_CHECKS
        detail::resetMistakes();
#endif
    }
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

#if QUORVANE_CHECKS

constexpr float Inf = std::numeric_limits<float>::infinity();
const char* const Section = " See docs/toolkit.md#a-null-text-or-a-nan-text-position\n";

TEST_F(TextChecks, ANullTextIsReportedOncePerKindNamingTheCall) {
    EXPECT_EQ(stderrOf([] { drawText(0, 0, 10, nullptr); }),
              std::string("quorvane: drawText was given a null text pointer, so nothing was drawn. Pass a string, "
                          "as in drawText(x, y, 20, \"Score\"), or the c_str() of a std::string; a text that is "
                          "not ready yet is better left undrawn by your scene.") +
                  Section);
    EXPECT_EQ(callNames(), std::vector<std::string>{});
    // Counted, not printed again, textWidth's included.
    float width = -1;
    EXPECT_EQ(stderrOf([&] {
                  drawText(0, 0, 10, nullptr);
                  width = textWidth(10, nullptr);
              }),
              "");
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(detail::mistakeCount("a null text"), 3);

    detail::resetMistakes();
    const std::string line = stderrOf([&] { width = textWidth(10, nullptr); });
    EXPECT_EQ(line.rfind("quorvane: textWidth was given a null text pointer, so it returned 0. Pass a string", 0), 0u)
        << line;
    EXPECT_EQ(width, 0.0f);
}

// One line for the call, none for the vertices drawn from the bad number, and
// the same calls as without checks (the bad number passed on as it is).
TEST_F(TextChecks, ANaNOrInfinitePositionOrHeightIsReportedOnceNamingTheCall) {
    struct Case {
        float x, y, height;
        const char* shown;
    };
    const Case cases[] = {
        {NaN, 5, 10, "at (nan, 5), height 10"},
        {0, Inf, 10, "at (0, inf), height 10"},
        {0, 5, -Inf, "at (0, 5), height -inf"},
        {0, 5, NaN, "at (0, 5), height nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SetUp();
        const std::string out = stderrOf([&] { drawText(c.x, c.y, c.height, "Hi"); });
        EXPECT_EQ(out, std::string("quorvane: drawText was given a NaN or infinite position or height, so its text "
                                   "is drawn wrongly or not at all: ") +
                           c.shown +
                           ". Look where the number is computed for a division by zero, the square root of a "
                           "negative number or a variable never set." +
                           Section);
        EXPECT_EQ(detail::mistakeCount("a NaN or infinite coordinate"), 0);
        EXPECT_EQ(recordedPrimitives().size(), 5u);  // H: three strokes, i: two
        bool passedOn = false;
        for (const Point3& v : recordedVertices()) passedOn |= !std::isfinite(v.x) || !std::isfinite(v.y);
        EXPECT_TRUE(passedOn);
    }
    SetUp();
    const std::string out = stderrOf([] { textWidth(NaN, "Hi"); });
    EXPECT_EQ(out.rfind("quorvane: textWidth was given the NaN or infinite height nan, so the width it returned is "
                        "not a finite number either. Look where",
                        0),
              0u)
        << out;
}

// Finite numbers, odd bytes, empty text: nothing to report.
TEST_F(TextChecks, GoodCallsReportNothing) {
    EXPECT_EQ(stderrOf([] {
                  drawText(-1e6f, 1e6f, 0, "");
                  drawText(0, 0, -20, "\xff\x01\n\t");
                  textWidth(0, "A");
              }),
              "");
}

#else

TEST_F(TextChecks, WithoutChecksANullTextDrawsNothingAndSaysNothing) {
    float width = -1;
    EXPECT_EQ(stderrOf([&] {
                  drawText(0, 0, 10, nullptr);
                  drawText(NaN, 0, 10, nullptr);
                  width = textWidth(10, nullptr);
              }),
              "");
    EXPECT_EQ(callNames(), std::vector<std::string>{});
    EXPECT_EQ(width, 0.0f);
}

#endif

}  // namespace
