// Text in a stroke font (Hershey's Roman simplex), drawn as polylines in the
// current colour in the z = 0 plane, so it looks the same wherever OpenGL draws.
#pragma once

namespace quorvane {

// Draws text with its first baseline starting at (x, y), z = 0, in the
// current colour, each stroke of a glyph drawn as drawPolyline draws its
// points (one GL_LINE_STRIP). height is the height of a capital letter in
// world units; each glyph advances by its own width. Characters 32 to 126 draw their glyphs; '\n' starts the next line
// 32/21 * height lower, again at x; '\t' moves on to the next multiple of four
// spaces' width from x; anything else draws an outlined box as wide as a
// digit: one box per UTF-8 character, and one per piece of broken UTF-8 where
// a browser would show one replacement character. A null text draws nothing.
void drawText(float x, float y, float height, const char* text);

// How far drawText(x, y, height, text) advances: the width of text (of its
// widest line), trailing spaces and tabs included; 0 for a null or empty text.
float textWidth(float height, const char* text);

}  // namespace quorvane
