// A globe: the earth's map, an equirectangular picture (earth.jpg beside
// this file, from NASA's Visible Earth), laid on a sphere that turns once in
// twenty seconds about its tilted axis, lit by a far sun from the upper left.
// The picture is loaded in main, before the window exists; it reaches
// OpenGL at the first frame. Relative paths are taken from the working
// directory: the run command runs the example where its files are.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

Image earth;
Model globe;

void drawGlobe() {
    const float turn = 2 * Pi * static_cast<float>(elapsedSeconds()) / 20;
    setDirectionalLight(0, makeVector4(1, -0.6f, -0.8f), colors::White);  // rays from the upper left, in front
    pushTransform();
    rotateZ(radians(-23.4f));  // the earth's axis tilted as it is
    rotateY(turn);
    drawModel(globe, earth);
    popTransform();
    lightsOff();
}

}  // namespace

int main(int argc, char** argv) {
    earth = loadImage("earth.jpg");
    globe = makeModel(makeSphereMesh(200, 96, 48));
    ViewerOptions options;
    options.title = "A globe";
    options.background = makeColor3(0.02f, 0.02f, 0.08f);
    options.axes = false;
    options.depthTest = true;
    return startViewer(argc, argv, drawGlobe, options);
}
