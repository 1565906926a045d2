// Polylines, outlines and filled polygons over lists of 2D points, drawn in
// the z = 0 plane. Each call copies the list into one temporary heap list of
// Point3, released before it returns. A negative count cannot be allocated:
// std::bad_array_new_length (with every compiler) reaches the caller before
// anything is drawn.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// An open polyline in the current colour.
void drawPolyline2D(const Point2* points, int count);
// Sets color (even if the list then fails), then the open polyline; color stays current.
void drawPolyline2D(const Point2* points, int count, Color3 color);
// A closed polyline in the current colour.
void drawClosedPolyline2D(const Point2* points, int count);
// A closed polyline in color; color stays current.
void drawClosedPolyline2D(const Point2* points, int count, Color3 color);
// A filled polygon in color; color stays current.
void fillPolygon2D(const Point2* points, int count, Color3 color);
// A filled polygon with a colour per vertex; the last vertex's colour stays current.
void fillPolygon2D(const Point2* points, const Color3* colors, int count);

}  // namespace quorvane
