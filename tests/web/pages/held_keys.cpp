// Shows which keys the scene believes are held, from the GLUT key and key-up
// callbacks it registers itself: a red square while 'a' is down, a green one
// (below it) while the left arrow is.
#include <GL/glut.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

bool letterHeld = false;
bool arrowHeld = false;

void onKey(unsigned char key, int, int) {
    if (key == 'a') letterHeld = true;
}
void onKeyUp(unsigned char key, int, int) {
    if (key == 'a') letterHeld = false;
}
void onSpecial(int key, int, int) {
    if (key == GLUT_KEY_LEFT) arrowHeld = true;
}
void onSpecialUp(int key, int, int) {
    if (key == GLUT_KEY_LEFT) arrowHeld = false;
}

void drawHeldKeys() {
    static bool registered = false;
    if (!registered) {
        glutKeyboardFunc(onKey);
        glutKeyboardUpFunc(onKeyUp);
        glutSpecialFunc(onSpecial);
        glutSpecialUpFunc(onSpecialUp);
        registered = true;
    }
    if (letterHeld) fillRectangle(20, 20, 200, 200, makeColor3(0.9f, 0.1f, 0.1f));
    if (arrowHeld) fillRectangle(20, -200, 200, -20, makeColor3(0.1f, 0.8f, 0.1f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawHeldKeys); }
