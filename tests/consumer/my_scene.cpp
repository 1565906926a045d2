// A scene in a repository of its own: a blue square and a yellow sun that
// pulses, drawn by the viewer between its axes.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int frame = 0;

void drawMyScene() {
    ++frame;
    fillRectangle(-200, 170, -100, 70, makeColor3(0.2f, 0.4f, 0.8f));
    const float r = 50 + 10 * floatSin(frame * 0.05f);
    fillEllipse(150 - r, 120 + r, 150 + r, 120 - r, makeColor3(1.0f, 0.8f, 0.0f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawMyScene); }
