// A scene that calls, every frame, what does not work in the browser:
// built with the web layer's friendly checks, each is reported once.
#include <GL/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

void drawWithUnsupportedCalls() {
    glEnable(GL_LINE_STIPPLE);
    glDisable(GL_LINE_STIPPLE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    fillRectangle(-100, -100, 100, 100, makeColor3(0.2f, 0.6f, 0.3f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawWithUnsupportedCalls); }
