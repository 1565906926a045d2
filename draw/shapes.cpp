/*
 * Turns two or three plane corners into a corner list at z = 0 and hands it to the polyline or
 * polygon calls. The make functions settle the winding, and outlines and fills both take their
 * corners from them. The coloured outlines set the colour and then delegate to the uncoloured
 * overloads.
 */
#include <quorvane/draw/shapes.h>

#include <quorvane/draw/color.h>
#include <quorvane/draw/lines.h>
#include <quorvane/draw/polygons.h>
#include <quorvane/geom/vector.h>

#include "draw/checks.h"

namespace quorvane {

void makeRectangleCorners(float x1, float y1, float x2, float y2, Point3* out) {
    for (int i = 0; i < 4; ++i) out[i].z = 0.0f;
    out[0].x = x1, out[0].y = y1;
    out[2].x = x2, out[2].y = y2;
    // From a top-left start, following the top edge first would run clockwise, so the left edge
    // comes first: (0, 10) and (20, 0) give (0, 10), (0, 0), (20, 0), (20, 10).
    if (x1 < x2 && y1 > y2) {
        out[1].x = x1, out[1].y = y2;
        out[3].x = x2, out[3].y = y1;
    } else {
        out[1].x = x2, out[1].y = y1;
        out[3].x = x1, out[3].y = y2;
    }
}

void drawRectangle(float x1, float y1, float x2, float y2) {
    TOOLKIT_OPERATION();
    Point3 corners[4];
    makeRectangleCorners(x1, y1, x2, y2, corners);
    drawClosedPolyline(corners, 4);
}

void drawRectangle(float x1, float y1, float x2, float y2, Color3 color) {
    TOOLKIT_OPERATION();
    setColor(color);
    drawRectangle(x1, y1, x2, y2);
}

void fillRectangle(float x1, float y1, float x2, float y2, Color3 color) {
    TOOLKIT_OPERATION();
    Point3 corners[4];
    makeRectangleCorners(x1, y1, x2, y2, corners);
    fillPolygon(corners, 4, color);
}

void makeTriangleCorners(float x1, float y1, float x2, float y2, float x3, float y3, Point3* out) {
    for (int i = 0; i < 3; ++i) out[i].z = 0.0f;
    const Vector4 u{x2 - x1, y2 - y1, 0.0f, 1.0f};
    const Vector4 v{x3 - x1, y3 - y1, 0.0f, 1.0f};
    // The z is twice the signed area: for (0, 0), (0, 10), (10, 0) it is 0 * 0 - 10 * 10 = -100,
    // so the last two corners swap.
    const bool clockwise = cross(u, v).z < 0.0f;
    out[0].x = x1, out[0].y = y1;
    if (clockwise) {
        out[1].x = x3, out[1].y = y3;
        out[2].x = x2, out[2].y = y2;
    } else {
        out[1].x = x2, out[1].y = y2;
        out[2].x = x3, out[2].y = y3;
    }
}

void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    TOOLKIT_OPERATION();
    Point3 corners[3];
    makeTriangleCorners(x1, y1, x2, y2, x3, y3, corners);
    drawClosedPolyline(corners, 3);
}

void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color3 color) {
    TOOLKIT_OPERATION();
    setColor(color);
    drawTriangle(x1, y1, x2, y2, x3, y3);
}

void fillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color3 color) {
    TOOLKIT_OPERATION();
    Point3 corners[3];
    makeTriangleCorners(x1, y1, x2, y2, x3, y3, corners);
    fillPolygon(corners, 3, color);
}

}  // namespace quorvane
