#include <quorvane/draw/transform.h>

#include <quorvane/geom/matrix.h>
#include <quorvane/gl.h>

#include "draw/value_checks.h"

namespace quorvane {

void pushTransform() { glPushMatrix(); }

void popTransform() { glPopMatrix(); }

void translate(float x, float y, float z) {
    TOOLKIT_CHECK(detail::checkFiniteValues("translate", "offset", {x, y, z}));
    glTranslatef(x, y, z);
}

void scale(float x, float y, float z) {
    TOOLKIT_CHECK(detail::checkFiniteValues("scale", "factor", {x, y, z}));
    glScalef(x, y, z);
}

void scale(float s) {
    TOOLKIT_CHECK(detail::checkFiniteValues("scale", "factor", {s}));
    glScalef(s, s, s);
}

namespace {

// OpenGL reads a matrix column by column: m[row][column] goes to index 4 * column + row.
void multiplyCurrent(const Matrix4& m) {
    const GLfloat columns[16] = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1],
                                 m.m[2][1], m.m[3][1], m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2],
                                 m.m[0][3], m.m[1][3], m.m[2][3], m.m[3][3]};
    glMultMatrixf(columns);
}

}  // namespace

// The rotations go through the CPU's own matrices rather than glRotatef (which
// takes degrees and computes its own sine and cosine), so the turn drawn is
// exactly the one rotationX and transform compute.
void rotateX(float angle) {
    TOOLKIT_CHECK(detail::checkFiniteValues("rotateX", "angle", {angle}));
    multiplyCurrent(rotationX(angle));
}

void rotateY(float angle) {
    TOOLKIT_CHECK(detail::checkFiniteValues("rotateY", "angle", {angle}));
    multiplyCurrent(rotationY(angle));
}

void rotateZ(float angle) {
    TOOLKIT_CHECK(detail::checkFiniteValues("rotateZ", "angle", {angle}));
    multiplyCurrent(rotationZ(angle));
}

void multiplyMatrix(Matrix4 m) {
    TOOLKIT_CHECK(detail::checkFiniteMatrix("multiplyMatrix", m));
    multiplyCurrent(m);
}

}  // namespace quorvane
