#include <quorvane/draw/points2d.h>

#include <memory>
#include <new>

#include <quorvane/draw/color.h>
#include <quorvane/draw/lines.h>
#include <quorvane/draw/polygons.h>

#include "draw/checks.h"

namespace quorvane {

namespace {

// The points lifted into z = 0; the owner releases the list on every path. A
// negative count cannot be allocated: it is refused here, before any
// allocation, with the exception array new gives for it, so every compiler
// and library throws the same type (some throw plain std::bad_alloc).
std::unique_ptr<Point3[]> liftTo3D(const Point2* points, int count) {
    if (count < 0) throw std::bad_array_new_length();
    std::unique_ptr<Point3[]> list(new Point3[count]);
    for (int i = 0; i < count; ++i) list[i] = Point3{points[i].x, points[i].y, 0.0f};
    return list;
}

}  // namespace

void drawPolyline2D(const Point2* points, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    drawPolyline(liftTo3D(points, count).get(), count);
}

void drawPolyline2D(const Point2* points, int count, Color3 color) {
    TOOLKIT_COUNTED_OPERATION(count);
    setColor(color);
    drawPolyline2D(points, count);
}

void drawClosedPolyline2D(const Point2* points, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    drawClosedPolyline(liftTo3D(points, count).get(), count);
}

void drawClosedPolyline2D(const Point2* points, int count, Color3 color) {
    TOOLKIT_COUNTED_OPERATION(count);
    const auto list = liftTo3D(points, count);
    setColor(color);
    drawClosedPolyline(list.get(), count);
}

void fillPolygon2D(const Point2* points, int count, Color3 color) {
    TOOLKIT_COUNTED_OPERATION(count);
    fillPolygon(liftTo3D(points, count).get(), count, color);
}

void fillPolygon2D(const Point2* points, const Color3* colors, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    fillPolygon(liftTo3D(points, count).get(), colors, count);
}

}  // namespace quorvane
