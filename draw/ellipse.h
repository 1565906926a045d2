// Axis-aligned ellipses in the z = 0 plane, given by two opposite corners of
// their bounding box (in either order), approximated by EllipseSegments points.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Points per ellipse, for the outline and the fill alike.
constexpr int EllipseSegments = 100;

// Writes count points of the ellipse, counter-clockwise from angle 0 at
// (cx + rx, cy), computed in double; count <= 0 writes nothing.
void makeEllipsePoints(float x1, float y1, float x2, float y2, Point3* out, int count);

// The outline in the current colour.
void drawEllipse(float x1, float y1, float x2, float y2);
// Sets color, then the outline; color stays current.
void drawEllipse(float x1, float y1, float x2, float y2, Color3 color);
// Filled in color; color stays current.
void fillEllipse(float x1, float y1, float x2, float y2, Color3 color);

}  // namespace quorvane
