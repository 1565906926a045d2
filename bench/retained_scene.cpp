// The project's side of the retained-mesh benchmark: a scene program that
// makes the sphere into a model once and draws it each frame with
// drawModel, lit, in the viewer (no axes), recorded off-screen by
// quorvane-record with no output (bench/retained_timing.py).
#include <quorvane/gl.h>

#include <quorvane/quorvane.h>

#include "retained_scene.h"

using namespace quorvane;

namespace {

Model sphere;

void drawSphere() {
    glLightfv(GL_LIGHT0, GL_POSITION, BenchLight);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    setColor(BenchColor[0], BenchColor[1], BenchColor[2]);
    drawModel(sphere);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
}

}  // namespace

int main(int argc, char** argv) {
    sphere = makeModel(benchSphere());
    ViewerOptions options;
    options.axes = false;
    return startViewer(argc, argv, drawSphere, options);
}
