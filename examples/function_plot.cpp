// A function plot: a travelling sine wave, y = sin(x - 2t), on axes of the
// plot's own (the viewer's are turned off) with ticks, numbers and a title
// in the stroke font, drawn in the overlay, so it is in pixels and fills the
// window at any size. Numbers are centred under their ticks and lined up on
// the right beside them with textWidth; the wave moves with the time, not
// with the frame count, so it runs at the same pace at any frame rate. The
// pointer over the plot reads off the curve; a click stops the wave and
// starts it again; the wheel shows more or less of x.
#include <cmath>
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Margins in pixels around the plot, and what it shows: x from 0 to
// xMax across (10 at first), y from -1.5 to 1.5 up.
constexpr float MarginLeft = 70, MarginRight = 40, MarginBottom = 70, MarginTop = 80;
constexpr float YMin = -1.5f, YMax = 1.5f;
constexpr float WaveSpeed = 2;  // x units per second
constexpr int CurvePoints = 201;
constexpr float LabelHeight = 14;

const Color3 Ink = makeColor3(0.15f, 0.15f, 0.2f);
const Color3 Grid = makeColor3(0.85f, 0.85f, 0.9f);
const Color3 Curve = makeColor3(0.85f, 0.1f, 0.1f);

float xMax = 10;
bool running = true;
double shownSeconds = 0;  // the wave's time: the clock's, except while stopped

// The plot's place in the overlay's pixels (0, 0 in the middle of the window).
struct Frame {
    float left, right, bottom, top;
};

Frame plotFrame() {
    const float halfWidth = static_cast<float>(windowWidth() / 2), halfHeight = static_cast<float>(windowHeight() / 2);
    return Frame{-halfWidth + MarginLeft, halfWidth - MarginRight, -halfHeight + MarginBottom, halfHeight - MarginTop};
}

// From the plot's numbers to pixels, and back.
float pixelX(const Frame& f, float x) { return f.left + x * (f.right - f.left) / xMax; }
float pixelY(const Frame& f, float y) { return f.bottom + (y - YMin) * (f.top - f.bottom) / (YMax - YMin); }
float plotX(const Frame& f, float px) { return (px - f.left) * xMax / (f.right - f.left); }

float wave(float x) { return floatSin(x - WaveSpeed * static_cast<float>(shownSeconds)); }

// drawText draws in the current colour: here always Ink, which the tick drawn
// just before each number leaves current.
void drawAxes(const Frame& f) {
    char label[16];
    // Along the bottom: a tick at every whole x, numbered every second one
    // (every tenth, when many are shown).
    const int step = xMax > 20 ? 10 : 2;
    for (int i = 0; i <= static_cast<int>(xMax); ++i) {
        const float x = pixelX(f, static_cast<float>(i));
        if (xMax <= 20 || i % 5 == 0) drawLine2D(x, f.bottom, x, f.bottom - 6, Ink);
        if (i % step != 0) continue;
        std::snprintf(label, sizeof label, "%d", i);
        drawText(x - textWidth(LabelHeight, label) / 2, f.bottom - 28, LabelHeight, label);  // centred
    }
    // Up the left side: a tick and a grid line every half, the number to the
    // left of the tick, its right end lined up 6 pixels from it.
    for (int i = -2; i <= 2; ++i) {
        const float value = 0.5f * static_cast<float>(i);
        const float y = pixelY(f, value);
        drawLine2D(f.left, y, f.right, y, Grid);
        drawLine2D(f.left - 6, y, f.left, y, Ink);
        std::snprintf(label, sizeof label, "%.1f", static_cast<double>(value));
        drawText(f.left - 12 - textWidth(LabelHeight, label), y - LabelHeight / 2, LabelHeight, label);
    }
    drawRectangle(f.left, f.top, f.right, f.bottom, Ink);  // the frame, over the grid's ends
    drawText(f.right + 10, f.bottom - 4, LabelHeight, "x");
    drawText(f.left - 4, f.top + 10, LabelHeight, "y");

    const char* title = "y = sin(x - 2t)";
    drawText(-textWidth(24, title) / 2, f.top + 40, 24, title);  // centred on the window
}

// Where the pointer is over the plot: a line down to the curve and its value there.
void drawReading(const Frame& f) {
    const Point2 pointer = mousePosition();
    if (pointer.x < f.left || pointer.x > f.right || pointer.y < f.bottom || pointer.y > f.top) return;
    const float x = plotX(f, pointer.x), y = wave(x);
    setColor(colors::SteelBlue);
    drawLine2D(pointer.x, f.bottom, pointer.x, f.top);
    fillEllipse(pointer.x - 3, pixelY(f, y) + 3, pointer.x + 3, pixelY(f, y) - 3, colors::SteelBlue);
    char reading[48];
    std::snprintf(reading, sizeof reading, "x %.2f  y %.2f", static_cast<double>(x), static_cast<double>(y));
    drawText(f.right - textWidth(LabelHeight, reading), f.top + 10, LabelHeight, reading);
}

void drawPlot() {
    // A click (not a drag) stops and starts the wave; each wheel step away
    // from you shows a fifth less of x, toward you a quarter more (2 to 100).
    if (wasMouseClicked(MouseLeft)) running = !running;
    if (running) shownSeconds += frameSeconds();
    for (int steps = mouseWheel(); steps > 0 && xMax > 2; --steps) xMax = std::fmax(2.0f, xMax * 0.8f);
    for (int steps = mouseWheel(); steps < 0 && xMax < 100; ++steps) xMax = std::fmin(100.0f, xMax * 1.25f);

    beginOverlay();
    const Frame f = plotFrame();
    drawAxes(f);

    // The curve, made afresh each frame from the time.
    Point2 curve[CurvePoints];
    for (int i = 0; i < CurvePoints; ++i) {
        const float x = xMax * static_cast<float>(i) / (CurvePoints - 1);
        curve[i] = Point2{pixelX(f, x), pixelY(f, wave(x))};
    }
    drawPolyline2D(curve, CurvePoints, Curve);
    drawReading(f);
    endOverlay();
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Function plot";
    options.background = {1, 1, 1};
    options.axes = false;    // the plot draws its own
    options.orbit = false;   // the mouse is the plot's
    options.zoom = false;    // and so is the wheel
    return startViewer(argc, argv, drawPlot, options);
}
