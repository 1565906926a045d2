// A function plot: a travelling sine wave, y = sin(x - 2t), on axes of the
// plot's own (the viewer's are turned off) with ticks, numbers and a title
// in the stroke font. Numbers are centred under their ticks and lined up on
// the right beside them with textWidth; the wave moves with the time, not
// with the frame count, so it runs at the same pace at any frame rate.
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Where the plot lies in the world (the z = 0 plane, seen head on), and what
// it shows: x from 0 to 10 across, y from -1.5 to 1.5 up.
constexpr float Left = -240, Right = 260, Bottom = -160, Top = 160;
constexpr float XMin = 0, XMax = 10, YMin = -1.5f, YMax = 1.5f;
constexpr float WaveSpeed = 2;  // x units per second
constexpr int CurvePoints = 201;
constexpr float LabelHeight = 14;

const Color3 Ink = makeColor3(0.15f, 0.15f, 0.2f);
const Color3 Grid = makeColor3(0.85f, 0.85f, 0.9f);
const Color3 Curve = makeColor3(0.85f, 0.1f, 0.1f);

// From the plot's numbers to world units.
float worldX(float x) { return Left + (x - XMin) * (Right - Left) / (XMax - XMin); }
float worldY(float y) { return Bottom + (y - YMin) * (Top - Bottom) / (YMax - YMin); }

// drawText draws in the current colour: here always Ink, which the tick drawn
// just before each number leaves current.
void drawAxes() {
    char label[16];
    // Along the bottom: a tick at every whole x, numbered every second one.
    for (int i = 0; i <= 10; ++i) {
        const float x = worldX(static_cast<float>(i));
        drawLine2D(x, Bottom, x, Bottom - 6, Ink);
        if (i % 2 != 0) continue;
        std::snprintf(label, sizeof label, "%d", i);
        drawText(x - textWidth(LabelHeight, label) / 2, Bottom - 28, LabelHeight, label);  // centred
    }
    // Up the left side: a tick and a grid line every half, the number to the
    // left of the tick, its right end lined up 6 units from it.
    for (int i = -2; i <= 2; ++i) {
        const float value = 0.5f * static_cast<float>(i);
        const float y = worldY(value);
        drawLine2D(Left, y, Right, y, Grid);
        drawLine2D(Left - 6, y, Left, y, Ink);
        std::snprintf(label, sizeof label, "%.1f", static_cast<double>(value));
        drawText(Left - 12 - textWidth(LabelHeight, label), y - LabelHeight / 2, LabelHeight, label);
    }
    drawRectangle(Left, Top, Right, Bottom, Ink);  // the frame, over the grid's ends
    drawText(Right + 10, Bottom - 4, LabelHeight, "x");
    drawText(Left - 4, Top + 10, LabelHeight, "y");

    const char* title = "y = sin(x - 2t)";
    drawText(-textWidth(24, title) / 2, Top + 40, 24, title);  // centred on the window
}

void drawPlot() {
    drawAxes();

    // The curve, made afresh each frame from the time.
    const float shift = WaveSpeed * static_cast<float>(elapsedSeconds());
    Point2 curve[CurvePoints];
    for (int i = 0; i < CurvePoints; ++i) {
        const float x = XMin + (XMax - XMin) * static_cast<float>(i) / (CurvePoints - 1);
        curve[i] = Point2{worldX(x), worldY(floatSin(x - shift))};
    }
    drawPolyline2D(curve, CurvePoints, Curve);
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Function plot";
    options.background = {1, 1, 1};
    options.axes = false;  // the plot draws its own
    return startViewer(argc, argv, drawPlot, options);
}
