// Filled convex polygons over points[0 .. count-1], one primitive each.
// Note where each form takes its count. count <= 0 issues an empty polygon.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Filled in color, which is set first and stays current.
void fillPolygon(const Point3* points, int count, Color3 color);
// Each vertex in its own colour, blended across the polygon; the last vertex's
// colour stays current (none changes for count <= 0).
void fillPolygon(const Point3* points, const Color3* colors, int count);
// In the current colour, with one face normal (w ignored) before the first vertex.
void fillPolygon(const Point3* points, int count, Vector4 normal);
// In the current colour, with normals[i] (w ignored) before vertex i.
void fillPolygon(const Point3* points, const Vector4* normals, int count);

}  // namespace quorvane
