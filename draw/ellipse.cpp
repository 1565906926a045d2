#include <quorvane/draw/ellipse.h>

#include <quorvane/draw/color.h>
#include <quorvane/geom/fmath.h>

#include "draw/checks.h"
#include "draw/emit.h"

namespace quorvane {

namespace {

// The centre and radii of the ellipse in a box, in double.
struct EllipseFrame {
    double cx, cy, rx, ry;
};

EllipseFrame frameOf(float x1, float y1, float x2, float y2) {
    EllipseFrame e;
    e.cx = (static_cast<double>(x1) + x2) * 0.5;
    e.cy = (static_cast<double>(y1) + y2) * 0.5;
    e.rx = (static_cast<double>(x1) - x2) * 0.5;
    e.ry = (static_cast<double>(y1) - y2) * 0.5;
    if (e.rx < 0) e.rx = -e.rx;
    if (e.ry < 0) e.ry = -e.ry;
    return e;
}

// Point i of count, computed in double and rounded once to float; the
// sine and cosine are the C library's where it is glibc, and the same bits
// where it is not (geom/fmath.h).
inline Point3 pointOf(const EllipseFrame& e, int i, int count) {
    const double theta = i * 6.283185307179586 / count;
    return Point3{static_cast<float>(doubleCos(theta) * e.rx + e.cx), static_cast<float>(doubleSin(theta) * e.ry + e.cy),
                  0.0f};
}

// One primitive over the EllipseSegments points, each passed to OpenGL as it
// is computed: the calls and values of drawing makeEllipsePoints' list.
void emitEllipse(GLenum mode, float x1, float y1, float x2, float y2) {
    const EllipseFrame e = frameOf(x1, y1, x2, y2);
    emitPrimitive(mode, EllipseSegments, [&e](int i) { emitVertex(pointOf(e, i, EllipseSegments)); });
}

}  // namespace

void makeEllipsePoints(float x1, float y1, float x2, float y2, Point3* out, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    const EllipseFrame e = frameOf(x1, y1, x2, y2);
    for (int i = 0; i < count; ++i) out[i] = pointOf(e, i, count);
}

// The outline is drawClosedPolyline of the points, the fill fillPolygon of them in color.
void drawEllipse(float x1, float y1, float x2, float y2) {
    TOOLKIT_OPERATION();
    emitEllipse(GL_LINE_LOOP, x1, y1, x2, y2);
}

void drawEllipse(float x1, float y1, float x2, float y2, Color3 color) {
    TOOLKIT_OPERATION();
    setColor(color);
    drawEllipse(x1, y1, x2, y2);
}

void fillEllipse(float x1, float y1, float x2, float y2, Color3 color) {
    TOOLKIT_OPERATION();
    setColor(color);
    emitEllipse(GL_POLYGON, x1, y1, x2, y2);
}

}  // namespace quorvane
