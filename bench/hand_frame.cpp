/*
 * Issues one complete viewer frame as direct GL calls: camera, rear axes, bouncing face, front
 * axes, swap. The ellipse helpers share handEllipseVertices(), which needs a primitive already
 * open. Each call to drawHandFrame() advances the bounce in the state it is given, so two sides
 * being compared must start from equal states and draw equally many frames. The benchmark compares
 * call order and argument bits, so even a redundant call or a different rounding step matters
 * here.
 */
#include "hand_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

void handEllipseVertices(float x1, float y1, float x2, float y2) {
    const double cx = (static_cast<double>(x1) + x2) * 0.5;
    const double cy = (static_cast<double>(y1) + y2) * 0.5;
    // The absolute value lets corners come in either order: x from 90 to 50 gives centre 70 and
    // radius 20.
    const double rx = std::fabs((static_cast<double>(x1) - x2) * 0.5);
    const double ry = std::fabs((static_cast<double>(y1) - y2) * 0.5);
    // The 100 points start at angle 0 and do not repeat the first; GL_POLYGON and GL_LINE_LOOP
    // close the shape themselves.
    for (int i = 0; i < 100; ++i) {
        const double theta = i * 6.283185307179586 / 100;
        glVertex3f(static_cast<float>(std::cos(theta) * rx + cx), static_cast<float>(std::sin(theta) * ry + cy),
                   0.0f);
    }
}

namespace {

void fill(float x1, float y1, float x2, float y2, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_POLYGON);
    handEllipseVertices(x1, y1, x2, y2);
    glEnd();
}

void outline(float x1, float y1, float x2, float y2) {
    glColor3f(0, 0, 0);
    glBegin(GL_LINE_LOOP);
    handEllipseVertices(x1, y1, x2, y2);
    glEnd();
}

void segment(float x1, float y1, float z1, float x2, float y2, float z2) {
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

}  // namespace

void drawHandFrame(HandFrameState& s) {
    glClear(GL_COLOR_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The eye sits 700 from the origin, so these planes reach 600 to either side of it.
    gluPerspective(40, 1.3333333333333333, 100, 1300);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_NORMALIZE);
    glLoadIdentity();
    // The sine is rounded to float before the multiplication; scaling in double first could change
    // the last bits. Both angles at 0 put the eye at (0, 0, 700).
    const float eyeY = static_cast<float>(std::sin(static_cast<double>(s.elevation))) * 700.0f;
    const float h = static_cast<float>(std::cos(static_cast<double>(s.elevation))) * 700.0f;
    const float eyeX = static_cast<float>(std::sin(static_cast<double>(s.azimuth))) * h;
    const float eyeZ = static_cast<float>(std::cos(static_cast<double>(s.azimuth))) * h;
    gluLookAt(eyeX, eyeY, eyeZ, 0, 0, 0, 0, 1, 0);

    // Rear axes: X, Y and negative Z in one strip, then the letters X and Y.
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINE_STRIP);
    glVertex3f(-220, 0, 0);
    glVertex3f(220, 0, 0);
    // Half an arrowhead; the strip then runs back through the origin to reach the next axis
    // without a new glBegin.
    glVertex3f(210, 5, 0);
    glVertex3f(210, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, -220, 0);
    glVertex3f(0, 220, 0);
    glVertex3f(0, 210, 5);
    glVertex3f(0, 210, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, -220);
    glVertex3f(0, 0, 0);
    glEnd();
    segment(220, 0, 0, 230, 12, 0);
    segment(220, 12, 0, 230, 0, 0);
    segment(5, 220, 0, 5, 227, 0);
    segment(0, 232, 0, 5, 227, 0);
    segment(10, 232, 0, 5, 227, 0);

    // No depth test is enabled here, so later shapes cover earlier ones. The push keeps the bounce
    // offset away from the front axes.
    glPushMatrix();
    s.bounceVelocity -= 1;
    s.bouncePosition += s.bounceVelocity;
    // Reflects the overshoot about -100: on frame 27 from the default state, velocity -17 and
    // position -108 become 17 and -92.
    if (s.bouncePosition < -100) {
        s.bounceVelocity = -s.bounceVelocity;
        s.bouncePosition = -200 - s.bouncePosition;
    }
    glTranslatef(0, static_cast<float>(s.bouncePosition), 0);
    fill(-200, 200, 200, -200, 0.8f, 0.8f, 0.5f);
    outline(-200, 200, 200, -200);
    fill(-100, 130, -10, -100, 1, 1, 1);
    outline(-100, 130, -10, -100);
    fill(-70, 50, -30, -50, 0, 0, 0);
    fill(30, 130, 120, -100, 1, 1, 1);
    outline(30, 130, 120, -100);
    fill(90, 50, 50, -50, 0, 0, 0);
    fill(-120, -40, 120, -150, 1, 1, 0);
    outline(-120, -40, 120, -150);
    glColor3f(0, 0, 0);
    segment(-120, -95, 0, 120, -95, 0);
    glPopMatrix();

    // Front axes: positive Z and the letter Z beside its end.
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINE_STRIP);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 220);
    glVertex3f(5, 0, 210);
    glVertex3f(0, 0, 210);
    glEnd();
    segment(-14, 12, 220, -4, 12, 220);
    segment(-4, 12, 220, -14, 0, 220);
    segment(-14, 0, 220, -4, 0, 220);

    glutSwapBuffers();
}
