// gluLookAt as GLU defines it: multiplies the current matrix by the view of an
// eye at (ex, ey, ez) looking at (cx, cy, cz) with (ux, uy, uz) up. The
// browser's emulation computes that view but never stores it, so the current
// matrix stayed as it was and the scene was clipped away.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

void normalize(GLfloat v[3]) {
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

extern "C" void __wrap_gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
                                 GLdouble ux, GLdouble uy, GLdouble uz) {
    GLfloat forward[3] = {static_cast<GLfloat>(cx - ex), static_cast<GLfloat>(cy - ey),
                          static_cast<GLfloat>(cz - ez)};
    GLfloat up[3] = {static_cast<GLfloat>(ux), static_cast<GLfloat>(uy), static_cast<GLfloat>(uz)};
    normalize(forward);
    GLfloat side[3];
    cross(forward, up, side);
    normalize(side);
    cross(side, forward, up);
    // Column-major: the rows of the rotation are side, up and -forward.
    const GLfloat m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                           side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    glMultMatrixf(m);
    glTranslated(-ex, -ey, -ez);
}
