// A lit model framed by its bounds: rocket.obj beside this file (made by
// make_rocket.py), its colours from rocket.mtl, loaded in main. Whatever the
// model's size and place in its file, its bounds say where it is: it is
// moved so that the middle of its box is at the origin and scaled so that
// the sphere holding its box is 220 units across, so it fits the window
// however it turns. The box is drawn around it in thin grey lines.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

Model rocket;

// The twelve edges of the box.
void drawBounds(const Bounds3& b) {
    const float x[2] = {b.min.x, b.max.x}, y[2] = {b.min.y, b.max.y}, z[2] = {b.min.z, b.max.z};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            drawLine(x[0], y[i], z[j], x[1], y[i], z[j]);
            drawLine(x[i], y[0], z[j], x[i], y[1], z[j]);
            drawLine(x[i], y[j], z[0], x[i], y[j], z[1]);
        }
}

void drawRocket() {
    if (rocket.id == 0) return;  // not loaded (stderr said why): nothing to frame
    const float turn = 2 * Pi * static_cast<float>(elapsedSeconds()) / 8;
    const Point3 centre = boundsCentre(rocket.bounds);
    const float size = 220 / boundsRadius(rocket.bounds);
    setDirectionalLight(0, makeVector4(1, -1, -1), colors::White);  // from the upper left, in front
    pushTransform();
    rotateX(radians(15));
    rotateY(turn);
    scale(size);
    translate(-centre.x, -centre.y, -centre.z);
    drawModel(rocket);
    lightsOff();
    setColor(colors::Gray);
    drawBounds(rocket.bounds);
    popTransform();
}

}  // namespace

int main(int argc, char** argv) {
    rocket = loadModel("rocket.obj");
    ViewerOptions options;
    options.title = "A lit model";
    options.depthTest = true;
    return startViewer(argc, argv, drawRocket, options);
}
