// A scene of your own: a pinwheel on a stick that turns in the z = 0 plane.
// Space stops and starts it; f and s make the frames come faster or slower.
#include <quorvane/gl.h>

#include <algorithm>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

float turn = 0;  // degrees turned so far
bool turning = true;
int period = 20;  // milliseconds between timer frames; the viewer starts at 20

// At most one key waits: the last one pressed since the previous frame.
void readKeys() {
    switch (pollKey()) {
    case ' ':
        turning = !turning;
        break;
    case 'f':
        period = std::max(5, period - 5);
        setFramePeriod(period);
        break;
    case 's':
        period = std::min(200, period + 5);
        setFramePeriod(period);
        break;
    default:  // -1 when no key came, or a key this scene does not use
        break;
    }
}

// The viewer calls this once a frame, after the rear axes and before the front
// ones, with the camera's view on the model-view matrix. It pushes the matrix
// before the call and pops it after, so the rotation stays inside the scene.
void drawPinwheel() {
    readKeys();
    if (turning) turn += 3;

    // Drawn first, so the blades cover it: nothing is depth-tested.
    fillRectangle(-5, 0, 5, -200, makeColor3(0.45f, 0.3f, 0.2f));

    const Color3 blades[4] = {makeColor3(0.85f, 0.15f, 0.15f), makeColor3(0.95f, 0.85f, 0.1f),
                              makeColor3(0.15f, 0.6f, 0.25f), makeColor3(0.15f, 0.3f, 0.85f)};
    glRotatef(turn, 0, 0, 1);
    for (const Color3& colour : blades) {
        fillTriangle(0, 0, 150, 0, 150, 70, colour);
        drawTriangle(0, 0, 150, 0, 150, 70, makeColor3(0, 0, 0));
        glRotatef(90, 0, 0, 1);
    }
    fillEllipse(-12, 12, 12, -12, makeColor3(0, 0, 0));  // black stays current
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawPinwheel); }
