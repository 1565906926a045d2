/*
 * Draws points, segments and polylines, each as one primitive sent through emitPrimitive. The
 * segment forms hand over to one another until the six-coordinate drawLine issues GL_LINES, so a
 * change there reaches every segment.
 */
#include <quorvane/draw/lines.h>

#include <quorvane/draw/color.h>

#include "draw/checks.h"
#include "draw/emit.h"

namespace quorvane {

void drawPoint(float x, float y, float z) {
    TOOLKIT_OPERATION();
    const Point3 p{x, y, z};
    emitPrimitive(GL_POINTS, &p, 1);
}

void drawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    TOOLKIT_OPERATION();
    const Point3 ends[2] = {{x1, y1, z1}, {x2, y2, z2}};
    emitPrimitive(GL_LINES, ends, 2);
}

void drawLine(Point3 a, Point3 b) {
    TOOLKIT_OPERATION();
    drawLine(a.x, a.y, a.z, b.x, b.y, b.z);
}

void drawLine2D(float x1, float y1, float x2, float y2) {
    TOOLKIT_OPERATION();
    drawLine(x1, y1, 0.0f, x2, y2, 0.0f);
}

void drawLine2D(Point2 a, Point2 b) {
    TOOLKIT_OPERATION();
    drawLine2D(a.x, a.y, b.x, b.y);
}

void drawLine2D(float x1, float y1, float x2, float y2, Color3 color) {
    TOOLKIT_OPERATION();
    // Before the primitive, because OpenGL gives each vertex the colour current when it is issued.
    setColor(color);
    drawLine2D(x1, y1, x2, y2);
}

void drawPolyline(const Point3* points, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    // Four points give three segments; with count <= 0 an empty glBegin/glEnd pair is still issued
    // and points is not read.
    emitPrimitive(GL_LINE_STRIP, points, count);
}

void drawClosedPolyline(const Point3* points, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    emitPrimitive(GL_LINE_LOOP, points, count);
}

}  // namespace quorvane
