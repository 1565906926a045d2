// The grey coordinate axes with barbs and X, Y, Z letters made of line segments.
#pragma once

namespace quorvane {

// Sets grey (0.5, 0.5, 0.5), which stays current. Layer 1 (behind the scene):
// the X and Y axes, the negative Z axis, letters X and Y. Layer 2 (over the
// scene): the positive Z axis and letter Z. Other layers draw nothing more.
void drawAxes(int layer);

// One letter in the plane z = c, in a 10 x 12 cell whose lower-left corner is
// (a, b, c), in the current colour.
void drawGlyphX(float a, float b, float c);
void drawGlyphY(float a, float b, float c);
void drawGlyphZ(float a, float b, float c);

}  // namespace quorvane
