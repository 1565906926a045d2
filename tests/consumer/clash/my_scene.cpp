// The consumer scene once more, in a repository whose own names are those the
// viewer uses inside: its globals, and a geom/vector.h of its own on its
// include path. None of them may meet the library's.
#include "geom/vector.h"  // this repository's own header

#include <quorvane/quorvane.h>

using namespace quorvane;

// The scene's own state, named as a scene writer might name it.
double elevation = 0.25;
float azimuth = 0.5f, committedElevation = 0, pressX = 0, dragX = 0, dragY = 0;
int lastKey = -1, framePeriodMs = 20, dragMode = 0;

namespace {

int frame = 0;

void drawMyScene() {
    ++frame;
    const SceneVector corner = makeSceneVector(-200, 170);
    fillRectangle(corner.x, corner.y, corner.x + 100, corner.y - 100, makeColor3(0.2f, 0.4f, 0.8f));
    const float r = 50 + 10 * floatSin(frame * 0.05f);
    fillEllipse(150 - r, 120 + r, 150 + r, 120 - r, makeColor3(1.0f, 0.8f, 0.0f));
    // Read, so the compiler keeps them: the scene's own names are the scene's.
    lastKey = pollKey() >= 0 ? 1 : lastKey;
    dragX += static_cast<float>(elevation) * 0 + azimuth * 0;
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawMyScene); }
