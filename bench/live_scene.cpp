// The one-file scene quorvane-live's benchmark saves again and again: enough
// drawing for a frame to take a few milliseconds in Mesa, frames back to back.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

const Color3 Tint = makeColor3(0.2f, 0.4f, 0.8f);  // the line the benchmark edits

void drawBusyScene() {
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) {
            const float x = -320 + column * 40.0f, y = 240 - row * 40.0f;
            fillEllipse(x, y, x + 36, y - 36, Tint);
            drawEllipse(x, y, x + 36, y - 36, makeColor3(0, 0, 0));
        }
    drawText(-300, -220, 20, "a scene saved again and again");
}

}  // namespace

int main(int argc, char** argv) {
    setFramePeriod(1);
    return startViewer(argc, argv, drawBusyScene);
}
