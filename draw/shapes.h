// Axis-aligned rectangles (two opposite corners) and triangles (three corners)
// in the z = 0 plane. Outlines use the current colour unless one is given.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Writes 4 corners: out[0] = (x1, y1), out[2] = (x2, y2); counter-clockwise
// (+Y up) except when the first corner is the bottom-right one.
void makeRectangleCorners(float x1, float y1, float x2, float y2, Point3* out);
// The rectangle's outline in the current colour.
void drawRectangle(float x1, float y1, float x2, float y2);
// Sets color, then the outline; color stays current.
void drawRectangle(float x1, float y1, float x2, float y2, Color3 color);
// The rectangle filled in color; color stays current.
void fillRectangle(float x1, float y1, float x2, float y2, Color3 color);

// Writes 3 corners starting at (x1, y1), counter-clockwise (+Y up); collinear
// corners keep their given order.
void makeTriangleCorners(float x1, float y1, float x2, float y2, float x3, float y3, Point3* out);
// The triangle's outline in the current colour.
void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// Sets color, then the outline; color stays current.
void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color3 color);
// The triangle filled in color; color stays current.
void fillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color3 color);

}  // namespace quorvane
