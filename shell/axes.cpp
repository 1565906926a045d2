#include <quorvane/shell/axes.h>

#include <quorvane/draw/color.h>
#include <quorvane/draw/lines.h>

namespace quorvane {

namespace {

// Offsets inside a letter cell are added in double and rounded once to float.
float offset(float base, double by) { return static_cast<float>(base + by); }

void drawLayer1() {
    const Point3 layer1[12] = {
        {-220, 0, 0}, {220, 0, 0}, {210, 5, 0}, {210, 0, 0},  // X axis with its barb
        {0, 0, 0},    {0, -220, 0}, {0, 220, 0}, {0, 210, 5},  // Y axis, barb toward +Z
        {0, 210, 0},  {0, 0, 0},    {0, 0, -220}, {0, 0, 0},   // negative Z axis
    };
    drawPolyline(layer1, 12);
    drawGlyphX(layer1[1].x, layer1[1].y, layer1[1].z);
    drawGlyphY(layer1[6].x, layer1[6].y, layer1[6].z);
}

void drawLayer2() {
    const Point3 layer2[4] = {{0, 0, 0}, {0, 0, 220}, {5, 0, 210}, {0, 0, 210}};
    drawPolyline(layer2, 4);
    // The Z sits left of the axis end so it does not straddle the axis line.
    drawGlyphZ(offset(layer2[1].x, -14.0), layer2[1].y, layer2[1].z);
}

}  // namespace

void drawAxes(int layer) {
    setColor(0.5f, 0.5f, 0.5f);
    if (layer == 1) drawLayer1();
    if (layer == 2) drawLayer2();
}

void drawGlyphX(float a, float b, float c) {
    drawLine(a, b, c, offset(a, 10), offset(b, 12), c);
    drawLine(a, offset(b, 12), c, offset(a, 10), b, c);
}

void drawGlyphY(float a, float b, float c) {
    drawLine(offset(a, 5), b, c, offset(a, 5), offset(b, 7), c);
    drawLine(a, offset(b, 12), c, offset(a, 5), offset(b, 7), c);
    drawLine(offset(a, 10), offset(b, 12), c, offset(a, 5), offset(b, 7), c);
}

void drawGlyphZ(float a, float b, float c) {
    drawLine(a, offset(b, 12), c, offset(a, 10), offset(b, 12), c);
    drawLine(offset(a, 10), offset(b, 12), c, a, b, c);
    drawLine(a, b, c, offset(a, 10), b, c);
}

}  // namespace quorvane
