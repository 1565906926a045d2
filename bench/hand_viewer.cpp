// The smallest GLUT program that shows what the viewer shows while nobody
// touches it: the same window, the same frame (drawHandFrame, the viewer's
// calls written out by hand) on the same timer, re-armed after each frame.
// viewer_timing.py runs it beside the viewer to time both the same way.
#include <GL/gl.h>
#include <GL/glut.h>

#include "hand_frame.h"

namespace {

HandFrameState state;

void display() { drawHandFrame(state); }

void tick(int) {
    drawHandFrame(state);
    glutTimerFunc(20, tick, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(640, 480);
    glutCreateWindow("hand-written frame");
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, 640, 480);
    glutTimerFunc(1, tick, 0);
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
