// A scene with a mistake a Debug build reports: it hands drawFlatMesh no mesh.
// It ends itself after three frames.
#include <cstdlib>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int frame = 0;

void drawMyScene() {
    if (++frame > 3) std::exit(0);
    const FlatMesh* notLoadedYet = nullptr;
    drawFlatMesh(notLoadedYet);
    fillRectangle(-200, 170, -100, 70, makeColor3(0.2f, 0.4f, 0.8f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawMyScene); }
