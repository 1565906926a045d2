// Shapes and colour order: rectangles, triangles and ellipses, filled and
// outlined. Nothing is depth-tested, so what is drawn later covers what was
// drawn before, and a colour set by one call stays current for the next.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

void drawShapes() {
    // Top left: the green ellipse is drawn after the red rectangle, so it
    // covers it where they overlap.
    fillRectangle(-300, 190, -140, 60, makeColor3(0.9f, 0.1f, 0.1f));
    fillEllipse(-200, 130, -60, 0, makeColor3(0.1f, 0.7f, 0.2f));

    // Top right: a filled triangle, then its outline in black.
    fillTriangle(40, 60, 280, 60, 160, 200, makeColor3(0.1f, 0.3f, 0.9f));
    drawTriangle(40, 60, 280, 60, 160, 200, makeColor3(0, 0, 0));

    // Bottom right: the rectangle's outline sets orange, and the ellipse
    // after it, given no colour, is drawn in the orange still current.
    drawRectangle(40, -40, 280, -200, makeColor3(1.0f, 0.5f, 0.0f));
    drawEllipse(60, -60, 260, -180);

    // Bottom left: the same two fills as top left, the other way round.
    fillEllipse(-200, -60, -60, -190, makeColor3(0.1f, 0.7f, 0.2f));
    fillRectangle(-300, -40, -140, -170, makeColor3(0.9f, 0.1f, 0.1f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawShapes); }
