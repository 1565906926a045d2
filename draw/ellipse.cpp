#include "draw/ellipse.h"

#include <cmath>

#include "draw/color.h"
#include "draw/lines.h"
#include "draw/polygons.h"

void makeEllipsePoints(float x1, float y1, float x2, float y2, Point3* out, int count) {
    const double cx = (static_cast<double>(x1) + x2) * 0.5;
    const double cy = (static_cast<double>(y1) + y2) * 0.5;
    double rx = (static_cast<double>(x1) - x2) * 0.5;
    double ry = (static_cast<double>(y1) - y2) * 0.5;
    if (rx < 0) rx = -rx;
    if (ry < 0) ry = -ry;
    for (int i = 0; i < count; ++i) {
        const double theta = i * 6.283185307179586 / count;
        out[i] = Point3{static_cast<float>(std::cos(theta) * rx + cx),
                        static_cast<float>(std::sin(theta) * ry + cy), 0.0f};
    }
}

void drawEllipse(float x1, float y1, float x2, float y2) {
    Point3 points[EllipseSegments];
    makeEllipsePoints(x1, y1, x2, y2, points, EllipseSegments);
    drawClosedPolyline(points, EllipseSegments);
}

void drawEllipse(float x1, float y1, float x2, float y2, Color3 color) {
    setColor(color);
    drawEllipse(x1, y1, x2, y2);
}

void fillEllipse(float x1, float y1, float x2, float y2, Color3 color) {
    Point3 points[EllipseSegments];
    makeEllipsePoints(x1, y1, x2, y2, points, EllipseSegments);
    fillPolygon(points, EllipseSegments, color);
}
