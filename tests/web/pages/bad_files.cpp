// A scene whose files cannot be used: a picture packed with the page that is
// not a picture (files/damaged.png), a model whose face names a vertex it
// lacks (files/damaged.obj), and a picture and a model the page does not
// have. Each is said in the console with its name and why; the images and
// models draw nothing, and the scene goes on: a yellow square in the middle.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

Image damaged, missing;
Model broken, absent;

void drawScene() {
    drawImage(damaged, -100, 100, 100, -100);
    drawImage(missing, -100, 100, 100, -100);
    drawModel(broken);
    drawModel(absent);
    fillRectangle(-50, -50, 50, 50, colors::Yellow);
}

}  // namespace

int main(int argc, char** argv) {
    damaged = loadImage("damaged.png");
    missing = loadImage("missing.jpg");
    broken = loadModel("damaged.obj");
    absent = loadModel("missing.stl");
    ViewerOptions options;
    options.axes = false;
    return startViewer(argc, argv, drawScene, options);
}
