// Depth and saveScreenshot in the browser: a red square nearer the camera
// than a blue one that it overlaps, drawn red first or blue first ('o' swaps
// the order), under the depthTest option (off when built with NO_DEPTH). A
// bar along the bottom grows with the frame number until 's' is pressed:
// that frame is saved with saveScreenshot("shots/options.png") and the bar
// stays as it was, so every later frame is the saved one.
#include <GL/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

bool blueFirst = false;
bool saved = false;
long shown = 0;

void square(float x, float y, float z, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(x - 80, y - 80, z);
    glVertex3f(x + 80, y - 80, z);
    glVertex3f(x + 80, y + 80, z);
    glVertex3f(x - 80, y + 80, z);
    glEnd();
}

void scene() {
    if (wasKeyPressed('o')) blueFirst = !blueFirst;
    if (!saved) shown = frameNumber();
    if (blueFirst) square(40, -40, -50, 0.1f, 0.2f, 0.9f);
    square(-40, 40, 50, 0.9f, 0.1f, 0.1f);
    if (!blueFirst) square(40, -40, -50, 0.1f, 0.2f, 0.9f);
    fillRectangle(-300, -200, -300 + 2 * static_cast<float>(shown % 300), -220, makeColor3(0.1f, 0.6f, 0.2f));
    if (!saved && wasKeyPressed('s')) {
        saveScreenshot("shots/options.png");
        saved = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.axes = false;
#ifndef NO_DEPTH
    options.depthTest = true;
#endif
    return startViewer(argc, argv, scene, options);
}
