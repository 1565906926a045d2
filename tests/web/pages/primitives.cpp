// Every kind of primitive a scene may draw with plain GL, in the ways that
// the browser's layer cuts into triangles and lines: strips and quad strips
// of odd and even length with back faces culled (a triangle turned the wrong
// way vanishes), fans, polygons, quads, line strips and loops, big points,
// a glVertex4f with w = 2, flat shading of many-coloured strips (each
// triangle in its provoking vertex's colour), a flat lit quad strip under a
// point light, client arrays (glDrawArrays, glDrawElements), points each
// under its own glTranslatef, linear fog, the alpha test and a clip plane.
// It turns 2 degrees a frame. Everything it turns
// on it turns off again.
#include <GL/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int frame = 0;

void colored(float r, float g, float b, float x, float y) {
    glColor3f(r, g, b);
    glVertex2f(x, y);
}

void drawPrimitives() {
    ++frame;
    glRotatef(2.0f * frame, 0, 0, 1);
    glEnable(GL_CULL_FACE);

    // Top row: a strip of 5 (3 triangles, the middle one turned back), a fan, a polygon.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_STRIP);
    colored(1, 0, 0, -300, 200), colored(0, 1, 0, -300, 100), colored(0, 0, 1, -240, 200);
    colored(1, 1, 0, -240, 100), colored(0, 1, 1, -180, 200);
    glEnd();
    // Clockwise: culled, on the desktop as here.
    glBegin(GL_TRIANGLES);
    colored(0, 0, 0, -180, 100), colored(0, 0, 0, -180, 200), colored(0, 0, 0, -130, 100);
    glEnd();
    glColor3f(0.2f, 0.5f, 0.2f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(-100, 150);
    for (int i = 0; i <= 5; ++i) glVertex2f(-100 + 60 * floatCos(i * 0.6f), 150 + 60 * floatSin(i * 0.6f));
    glEnd();
    glBegin(GL_POLYGON);
    colored(0.9f, 0.3f, 0.1f, 20, 100), colored(0.1f, 0.3f, 0.9f, 120, 100), colored(0.9f, 0.9f, 0.1f, 140, 170);
    colored(0.3f, 0.9f, 0.3f, 70, 220), colored(0.6f, 0.1f, 0.6f, 0, 170);
    glEnd();
    // A quad in homogeneous coordinates (w = 2 halves it).
    glColor3f(0.4f, 0.2f, 0.6f);
    glBegin(GL_QUADS);
    glVertex4f(360, 200, 0, 2), glVertex4f(500, 200, 0, 2), glVertex4f(500, 440, 0, 2), glVertex4f(360, 440, 0, 2);
    glEnd();

    // Middle row, flat: a quad strip and a strip of many colours, each face in
    // its provoking vertex's colour.
    glShadeModel(GL_FLAT);
    glBegin(GL_QUAD_STRIP);
    colored(1, 0, 0, -300, 50), colored(0, 1, 0, -300, -50), colored(0, 0, 1, -240, 50);
    colored(1, 1, 0, -240, -50), colored(0, 1, 1, -180, 50), colored(1, 0, 1, -180, -50);
    glEnd();
    glBegin(GL_TRIANGLE_STRIP);
    colored(0.2f, 0.2f, 0.2f, -150, 50), colored(0.9f, 0.5f, 0.1f, -150, -50), colored(0.1f, 0.5f, 0.9f, -90, 50);
    colored(0.5f, 0.9f, 0.1f, -90, -50);
    glEnd();
    glBegin(GL_LINE_LOOP);
    colored(1, 0, 0, -60, -50), colored(0, 0.6f, 0, 0, 50), colored(0, 0, 1, 60, -50);
    glEnd();
    // A flat, lit quad strip under a point light in front of it.
    const GLfloat light[4] = {100, 0, 150, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.8f, 0.7f, 0.3f);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 4; ++i) {
        glNormal3f(floatCos(i * 0.5f - 1), 0, floatSin(i * 0.5f + 0.6f));
        glVertex2f(80 + 40 * i, 50);
        glVertex2f(80 + 40 * i, -50);
    }
    glEnd();
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);

    // Bottom row: lines, a line strip, big points, and client arrays.
    glColor3f(0.1f, 0.1f, 0.4f);
    glBegin(GL_LINES);
    glVertex2f(-300, -200), glVertex2f(-200, -120), glVertex2f(-300, -120), glVertex2f(-200, -200);
    glVertex2f(-250, -100);  // an odd vertex: dropped
    glEnd();
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 6; ++i) glVertex2f(-180 + 20 * i, i % 2 ? -120 : -200);
    glEnd();
    glPointSize(5);
    glBegin(GL_POINTS);
    for (int i = 0; i < 5; ++i) colored(0.2f * i, 0.5f, 1 - 0.2f * i, -30 + 20 * i, -160);
    glEnd();
    glPointSize(1);
    static const GLfloat corners[] = {80, -200, 160, -200, 160, -120, 80, -120};
    static const GLubyte colors[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    static const GLushort order[] = {0, 1, 2, 0, 2, 3};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, colors);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, order);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor3f(0.6f, 0.1f, 0.1f);
    glTranslatef(100, 0, 0);
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    glTranslatef(-100, 0, 0);
    glDisableClientState(GL_VERTEX_ARRAY);

    // A ring of points, each drawn at the origin under its own translation.
    glColor3f(0.8f, 0.1f, 0.5f);
    glPointSize(3);
    for (int i = 0; i < 60; ++i) {
        glPushMatrix();
        glTranslatef(300 * floatCos(i * 0.1047f), 300 * floatSin(i * 0.1047f), 0);
        glBegin(GL_POINTS);
        glVertex3f(0, 0, 0);
        glEnd();
        glPopMatrix();
    }
    glPointSize(1);

    // Linear fog over a quad that goes from near to far; the alpha test on a
    // quad whose alpha runs from 0 to 1 (only the half above 0.5 is drawn);
    // a clip plane through a triangle (only its left half is drawn).
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 550);
    glFogf(GL_FOG_END, 850);
    const GLfloat fogColor[4] = {0.9f, 0.9f, 0.9f, 1};
    glFogfv(GL_FOG_COLOR, fogColor);
    glColor3f(0.1f, 0.3f, 0.6f);
    glBegin(GL_QUADS);
    glVertex3f(200, -240, 200), glVertex3f(300, -240, 200), glVertex3f(300, -150, -200), glVertex3f(200, -150, -200);
    glEnd();
    glDisable(GL_FOG);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_QUADS);
    glColor4f(0.7f, 0.2f, 0.2f, 0), glVertex2f(-40, -110), glColor4f(0.7f, 0.2f, 0.2f, 1), glVertex2f(40, -110);
    glVertex2f(40, -60), glColor4f(0.7f, 0.2f, 0.2f, 0), glVertex2f(-40, -60);
    glEnd();
    glAlphaFunc(GL_ALWAYS, 0);
    glDisable(GL_ALPHA_TEST);
    const GLdouble keepLeft[4] = {-1, 0, 0, 200};  // x <= 200
    glClipPlane(GL_CLIP_PLANE0, keepLeft);
    glEnable(GL_CLIP_PLANE0);
    glColor3f(0.2f, 0.7f, 0.5f);
    glBegin(GL_TRIANGLES);
    glVertex2f(150, -130), glVertex2f(250, -130), glVertex2f(200, -80);
    glEnd();
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CULL_FACE);
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawPrimitives); }
