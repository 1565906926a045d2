// Named colours, exactly as CSS defines them (each channel its 0..255 value
// over 255, in float), and mixing two colours.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

namespace detail {
// A colour as CSS writes it, 0..255 a channel: each channel n / 255.0f.
constexpr Color3 css(int r, int g, int b) { return Color3{r / 255.0f, g / 255.0f, b / 255.0f}; }
}  // namespace detail

// colors::Red, colors::Tomato ...: use them wherever a Color3 goes.
namespace colors {

// The 16 basic colours of CSS.
constexpr Color3 Black = detail::css(0, 0, 0);
constexpr Color3 Silver = detail::css(192, 192, 192);
constexpr Color3 Gray = detail::css(128, 128, 128);
constexpr Color3 White = detail::css(255, 255, 255);
constexpr Color3 Maroon = detail::css(128, 0, 0);
constexpr Color3 Red = detail::css(255, 0, 0);
constexpr Color3 Purple = detail::css(128, 0, 128);
constexpr Color3 Fuchsia = detail::css(255, 0, 255);
constexpr Color3 Green = detail::css(0, 128, 0);
constexpr Color3 Lime = detail::css(0, 255, 0);
constexpr Color3 Olive = detail::css(128, 128, 0);
constexpr Color3 Yellow = detail::css(255, 255, 0);
constexpr Color3 Navy = detail::css(0, 0, 128);
constexpr Color3 Blue = detail::css(0, 0, 255);
constexpr Color3 Teal = detail::css(0, 128, 128);
constexpr Color3 Aqua = detail::css(0, 255, 255);
// The other names CSS gives three of them.
constexpr Color3 Grey = detail::css(128, 128, 128);
constexpr Color3 Cyan = detail::css(0, 255, 255);
constexpr Color3 Magenta = detail::css(255, 0, 255);
// More of CSS's named colours: reds, oranges, browns and yellows.
constexpr Color3 Orange = detail::css(255, 165, 0);
constexpr Color3 Tomato = detail::css(255, 99, 71);
constexpr Color3 Coral = detail::css(255, 127, 80);
constexpr Color3 Salmon = detail::css(250, 128, 114);
constexpr Color3 Crimson = detail::css(220, 20, 60);
constexpr Color3 DarkRed = detail::css(139, 0, 0);
constexpr Color3 Pink = detail::css(255, 192, 203);
constexpr Color3 HotPink = detail::css(255, 105, 180);
constexpr Color3 Brown = detail::css(165, 42, 42);
constexpr Color3 Chocolate = detail::css(210, 105, 30);
constexpr Color3 Sienna = detail::css(160, 82, 45);
constexpr Color3 Tan = detail::css(210, 180, 140);
constexpr Color3 Gold = detail::css(255, 215, 0);
constexpr Color3 Khaki = detail::css(240, 230, 140);
constexpr Color3 Beige = detail::css(245, 245, 220);
constexpr Color3 Wheat = detail::css(245, 222, 179);
constexpr Color3 Ivory = detail::css(255, 255, 240);
// More of CSS's named colours: greens and blues.
constexpr Color3 DarkGreen = detail::css(0, 100, 0);
constexpr Color3 ForestGreen = detail::css(34, 139, 34);
constexpr Color3 LimeGreen = detail::css(50, 205, 50);
constexpr Color3 Turquoise = detail::css(64, 224, 208);
constexpr Color3 SkyBlue = detail::css(135, 206, 235);
constexpr Color3 DeepSkyBlue = detail::css(0, 191, 255);
constexpr Color3 DodgerBlue = detail::css(30, 144, 255);
constexpr Color3 LightBlue = detail::css(173, 216, 230);
constexpr Color3 CornflowerBlue = detail::css(100, 149, 237);
constexpr Color3 SteelBlue = detail::css(70, 130, 180);
constexpr Color3 RoyalBlue = detail::css(65, 105, 225);
constexpr Color3 DarkBlue = detail::css(0, 0, 139);
// More of CSS's named colours: purples.
constexpr Color3 Violet = detail::css(238, 130, 238);
constexpr Color3 Orchid = detail::css(218, 112, 214);
constexpr Color3 Plum = detail::css(221, 160, 221);
constexpr Color3 Indigo = detail::css(75, 0, 130);
constexpr Color3 Lavender = detail::css(230, 230, 250);
// More of CSS's named colours: greys, in both spellings as CSS has them.
constexpr Color3 LightGray = detail::css(211, 211, 211);
constexpr Color3 LightGrey = detail::css(211, 211, 211);
constexpr Color3 DarkGray = detail::css(169, 169, 169);
constexpr Color3 DarkGrey = detail::css(169, 169, 169);
constexpr Color3 SlateGray = detail::css(112, 128, 144);
constexpr Color3 SlateGrey = detail::css(112, 128, 144);

}  // namespace colors

// a mixed with b: (1 - t) * a + t * b for each channel, in float, with t held
// within 0 to 1 first, so t = 0 gives a, t = 1 gives b exactly, and no t gives
// more than either.
Color3 mixColors(Color3 a, Color3 b, float t);

}  // namespace quorvane
