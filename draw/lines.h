// Points, line segments and polylines in world coordinates, in the current
// colour unless a colour is given. Each call is one complete primitive.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// One point at (x, y, z).
void drawPoint(float x, float y, float z);

// The segment from (x1, y1, z1) to (x2, y2, z2).
void drawLine(float x1, float y1, float z1, float x2, float y2, float z2);
// The segment from a to b; the same as the six-coordinate form.
void drawLine(Point3 a, Point3 b);

// The segment from (x1, y1) to (x2, y2) in the z = 0 plane.
void drawLine2D(float x1, float y1, float x2, float y2);
// The segment from a to b in the z = 0 plane; the same as the four-coordinate form.
void drawLine2D(Point2 a, Point2 b);
// Sets color, then draws the segment in z = 0; color stays current.
void drawLine2D(float x1, float y1, float x2, float y2, Color3 color);

// An open polyline through points[0 .. count-1]; count <= 0 draws nothing.
void drawPolyline(const Point3* points, int count);
// A closed polyline: the last point is joined back to the first.
void drawClosedPolyline(const Point3* points, int count);

}  // namespace quorvane
