// Named colours are CSS's values over 255 in float, and mixColors ends on its
// two colours exactly. (That each name has CSS's values is checked against
// Pillow's table of CSS colours by the test palette_css.)
#include <gtest/gtest.h>

#include <cmath>

#include <quorvane/draw/palette.h>

using namespace quorvane;

namespace {

void expectColor(Color3 got, Color3 want, const char* what) {
    EXPECT_EQ(got.r, want.r) << what;
    EXPECT_EQ(got.g, want.g) << what;
    EXPECT_EQ(got.b, want.b) << what;
}

TEST(Palette, ChannelsAreTheCssNumbersOver255InFloat) {
    expectColor(colors::Red, Color3{1, 0, 0}, "Red");
    expectColor(colors::White, Color3{1, 1, 1}, "White");
    expectColor(colors::Black, Color3{0, 0, 0}, "Black");
    // 128 / 255 = 0.50196..., not 0.5: CSS's gray is not OpenGL's mid grey.
    EXPECT_EQ(colors::Gray.r, 0x1.010102p-1f);
    expectColor(colors::Tomato, Color3{1, 99.0f / 255, 71.0f / 255}, "Tomato");
    EXPECT_EQ(colors::Tomato.g, 0x1.8d8d8ep-2f);
    // The other spellings are the same colours.
    expectColor(colors::Grey, colors::Gray, "Grey");
    expectColor(colors::Cyan, colors::Aqua, "Cyan");
    expectColor(colors::Magenta, colors::Fuchsia, "Magenta");
}

TEST(Palette, MixColorsEndsOnEachColourExactly) {
    const Color3 a{0.1f, 0.7f, 0.3f}, b{0.3f, 0.2f, 0.9f};
    expectColor(mixColors(a, b, 0), a, "t = 0");
    expectColor(mixColors(a, b, 1), b, "t = 1");
    expectColor(mixColors(colors::Black, colors::White, 0.25f), Color3{0.25f, 0.25f, 0.25f}, "a quarter of white");
    expectColor(mixColors(colors::Red, colors::Blue, 0.5f), Color3{0.5f, 0, 0.5f}, "halfway");
}

// t is held within 0 to 1: a colour never runs past either end.
TEST(Palette, MixColorsHoldsTWithinZeroAndOne) {
    const Color3 a{0.1f, 0.7f, 0.3f}, b{0.3f, 0.2f, 0.9f};
    expectColor(mixColors(a, b, -2), a, "t = -2");
    expectColor(mixColors(a, b, 3), b, "t = 3");
    expectColor(mixColors(a, b, -INFINITY), a, "t = -inf");
    expectColor(mixColors(a, b, INFINITY), b, "t = inf");
    EXPECT_TRUE(std::isnan(mixColors(a, b, NAN).r));
}

}  // namespace
