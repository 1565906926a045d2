// A plain GLUT program, without the viewer: its own display callback draws a
// triangle and calls glutSwapBuffers itself, which reaches none of the web
// layer's frame ends; the batch must reach the canvas all the same.
#include <GL/glut.h>

namespace {

void display() {
    glClearColor(0.9f, 0.9f, 1.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.8f, 0.3f, 0.1f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(0.8f, -0.8f);
    glVertex2f(0, 0.8f);
    glEnd();
    glutSwapBuffers();
}

void tick(int) {
    glutPostRedisplay();
    glutTimerFunc(20, tick, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(640, 480);
    glutCreateWindow("own GLUT");
    glutDisplayFunc(display);
    glutTimerFunc(20, tick, 0);
    glutMainLoop();
    return 0;
}
