// The matrix stacks and every GL and GLU call that reads or changes them, as
// GL 1.x and GLU define them. The model-view matrix moves vertices into eye
// space as they are given (immediate.cpp), so changing it never breaks the
// batch; the projection is a uniform of the shader, so changing it draws the
// batch first.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "web/gl/state.h"

namespace quorvane_web {

namespace {

// Every element comes from Matrix's own default initialisers, so this is the identity only as long
// as those defaults are.
constexpr Matrix Identity{};

// glMatrixMode accepts three modes only, so falling through to the last return means GL_MODELVIEW.
// The reference is into gl itself, and writes through it change the live stack.
MatrixStack& currentStack() {
    if (gl.matrixMode == GL_PROJECTION) return gl.projection;
    if (gl.matrixMode == GL_TEXTURE) return gl.texture;
    return gl.modelView;
}

// Called before the current matrix changes.
void changing() {
    // Under GL_TEXTURE neither branch runs: a change of the texture matrix draws nothing and
    // leaves the normal matrix and the version alone.
    if (gl.matrixMode == GL_MODELVIEW) {
        gl.normalMatrixValid = false;
        // Batch tells model-view matrices apart by this number (baseVersion, candidateVersion), so
        // a write to the matrix that skipped this step would pass for the old matrix.
        ++gl.modelViewVersion;
    } else if (gl.matrixMode == GL_PROJECTION) {
        // This has to run while the old projection is still on top of its stack, which is why
        // callers write the matrix only after changing() returns.
        flush();  // the shader's projection; given to it again only if it differs
    }
}

// a times b, column-major.
Matrix product(const Matrix& a, const GLfloat b[16]) {
    // The result is built apart from both inputs, so multiply can assign it to the very matrix it
    // passed as a.
    Matrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = a.m[row] * b[c * 4] + a.m[4 + row] * b[c * 4 + 1] + a.m[8 + row] * b[c * 4 + 2] +
                               a.m[12 + row] * b[c * 4 + 3];
    return r;
}

// Puts the new matrix on the right of the current one, so the transform given last is the first to
// reach a vertex. A call inside glBegin ... glEnd is dropped before anything is touched, so no
// version is used up and no batch drawn.
void multiply(const GLfloat by[16]) {
    if (insidePrimitive()) return;
    changing();
    Matrix& m = currentMatrix();
    m = product(m, by);
}

// Replaces the top of the current stack, whatever it held; the levels below stay. values must have
// 16 floats, column-major, since the copy takes the whole Matrix.
void load(const GLfloat values[16]) {
    if (insidePrimitive()) return;
    changing();
    std::memcpy(currentMatrix().m, values, sizeof(Matrix));
}

// Narrows to float before the product, not after it: the stacks hold floats and the product itself
// is done in float.
template <typename T>
void multiplyBy(const T* values) {
    GLfloat m[16];
    for (int i = 0; i < 16; ++i) m[i] = static_cast<GLfloat>(values[i]);
    multiply(m);
}

void translate(GLfloat x, GLfloat y, GLfloat z) {
    if (insidePrimitive()) return;
    changing();
    // Only the last column changes: m * T.
    GLfloat* m = currentMatrix().m;
    // Safe in place because each row reads only columns 0 to 2, which are not written, and its own
    // old last element. After a scale by 2, translate(3, 0, 0) adds 2 * 3 = 6 to m[12], so the
    // offset is in the scaled units.
    for (int r = 0; r < 4; ++r) m[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
}

// The product m * S in place: columns 0, 1 and 2 are multiplied by x, y and z. The last column is
// left out, so a translation made earlier keeps its size.
void scale(GLfloat x, GLfloat y, GLfloat z) {
    if (insidePrimitive()) return;
    changing();
    GLfloat* m = currentMatrix().m;
    for (int r = 0; r < 4; ++r) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
}

// The rotation GL defines by angle degrees about (x, y, z), in the float
// steps Mesa takes.
void rotate(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    const GLfloat length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length gives no direction to turn about; the matrix stays as it is and no
    // error is set. The test also keeps the divisions below from making NaNs.
    if (length == 0) return;
    x /= length;
    y /= length;
    z /= length;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const GLfloat s = static_cast<GLfloat>(std::sin(radians)), c = static_cast<GLfloat>(std::cos(radians));
    const GLfloat t = 1 - c;
    // Each line of four is a column. For 90 degrees about (0, 0, 1), s is 1, c about 0 and t about
    // 1, so the first column is about (0, 1, 0, 0): the x axis turns onto the y axis.
    const GLfloat r[16] = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
                           x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
                           x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
                           0,                 0,                 0,                 1};
    multiply(r);
}

void frustum(double l, double r, double b, double t, double n, double f) {
    // Both distances must be positive, and no pair may be equal, since each difference is a
    // divisor below. On an error the matrix is unchanged.
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // The -1 makes w the distance in front of the eye. With l, b = -1, r, t = 1, n = 1 and f = 3,
    // m[10] is -2 and m[14] is -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 =
    // 1.
    const GLfloat m[16] = {static_cast<GLfloat>(2 * n / (r - l)), 0, 0, 0,
                           0, static_cast<GLfloat>(2 * n / (t - b)), 0, 0,
                           static_cast<GLfloat>((r + l) / (r - l)), static_cast<GLfloat>((t + b) / (t - b)),
                           static_cast<GLfloat>(-(f + n) / (f - n)), -1,
                           0, 0, static_cast<GLfloat>(-2 * f * n / (f - n)), 0};
    multiply(m);
}

void ortho(double l, double r, double b, double t, double n, double f) {
    // Unlike frustum, n and f may be zero or negative here (gluOrtho2D passes -1 and 1); only a
    // difference of zero is refused.
    if (l == r || b == t || n == f) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // Scales and shifts each range onto -1 to 1, with w left at 1. For l = 0 and r = 800, m[0] is
    // 0.0025 and m[12] is -1, so x = 0 lands on -1 and x = 800 on 1.
    const GLfloat m[16] = {static_cast<GLfloat>(2 / (r - l)), 0, 0, 0,
                           0, static_cast<GLfloat>(2 / (t - b)), 0, 0,
                           0, 0, static_cast<GLfloat>(-2 / (f - n)), 0,
                           static_cast<GLfloat>(-(r + l) / (r - l)), static_cast<GLfloat>(-(t + b) / (t - b)),
                           static_cast<GLfloat>(-(f + n) / (f - n)), 1};
    multiply(m);
}

// A vector of zero length stays zero instead of becoming NaN.
void normalize3(GLfloat v[3]) {
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// out must be a different array from a and b, because its first elements are written before the
// inputs are last read.
void cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Column-major a times b, in double (GLU's project and unproject work so).
void productDouble(const GLdouble a[16], const GLdouble b[16], GLdouble out[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] +
                             a[12 + r] * b[c * 4 + 3];
}

// The inverse of m by cofactors; false if m has none.
bool invert(const GLdouble m[16], GLdouble out[16]) {
    // The cofactors are gathered here with their places already transposed, so dividing by the
    // determinant is all that remains. out is written only at the end: it may be the same array as
    // m, and it is untouched when false is returned.
    GLdouble inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first column of m times the first row of inv. The test is for exactly zero, so a nearly
    // singular matrix still gets an inverse, with very large elements.
    const GLdouble det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}

}  // namespace

// Gives the live matrix, not a copy. Code that writes through it must call changing() first, and a
// later push, pop or glMatrixMode can leave the reference on a matrix that is no longer the
// current one.
Matrix& currentMatrix() {
    MatrixStack& s = currentStack();
    return s.levels[s.top];
}

// in and out must not overlap, since every row reads all four elements of in.
void transform(const GLfloat m[16], const GLfloat in[4], GLfloat out[4]) {
    for (int r = 0; r < 4; ++r) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// Works only when changing() has cleared the flag, so many calls under one matrix cost one
// inversion. It reads the model-view stack whatever the matrix mode is.
void updateNormalMatrix() {
    if (gl.normalMatrixValid) return;
    gl.normalMatrixValid = true;
    const GLfloat* m = modelViewMatrix().m;
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    // The transposed inverse of the upper 3 x 3: its cofactors over its determinant.
    const double cofactors[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                                 -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                                 b * f - c * e, -(a * f - c * d), a * e - b * d};
    const double det = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    // A matrix that flattens space has no inverse; the scale of 0 then makes the normal matrix all
    // zeros rather than infinities. For a scale of (2, 1, 1) the cofactors on the diagonal are 1,
    // 2, 2 and det is 2, giving 0.5, 1, 1. Normals are not brought back to unit length here.
    const double scale = det != 0 ? 1 / det : 0;
    // Row r of the result is row r of the cofactor matrix.
    for (int k = 0; k < 9; ++k) gl.normalMatrix[k] = static_cast<GLfloat>(cofactors[k] * scale);
}

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

// Only picks the stack that later calls work on. No matrix changes, so there is no flush and no
// new version.
void glMatrixMode(GLenum mode) {
    if (insidePrimitive()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        setError(GL_INVALID_ENUM);
        return;
    }
    gl.matrixMode = mode;
}

void glLoadIdentity() { load(Identity.m); }

void glPushMatrix() {
    if (insidePrimitive()) return;
    MatrixStack& s = currentStack();
    // top is an index, so with a depth of 32 it may reach 31: 31 pushes fit above the first level
    // and the next one sets the error. All three stacks share this limit.
    if (s.top + 1 >= MatrixStackDepth) {
        setError(GL_STACK_OVERFLOW);
        return;
    }
    // The new top equals the old one, so changing() is not called: the batch, the version and the
    // normal matrix all still hold.
    s.levels[s.top + 1] = s.levels[s.top];
    ++s.top;
}

void glPopMatrix() {
    if (insidePrimitive()) return;
    MatrixStack& s = currentStack();
    if (s.top == 0) {
        setError(GL_STACK_UNDERFLOW);
        return;
    }
    // Must come before top moves, because flush needs the outgoing projection. A popped model-view
    // matrix gets a new version even if it equals one used before.
    changing();
    --s.top;
}

void glLoadMatrixf(const GLfloat* m) { load(m); }
void glLoadMatrixd(const GLdouble* m) {
    GLfloat f[16];
    for (int i = 0; i < 16; ++i) f[i] = static_cast<GLfloat>(m[i]);
    load(f);
}
void glMultMatrixf(const GLfloat* m) { multiply(m); }
void glMultMatrixd(const GLdouble* m) { multiplyBy(m); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { translate(x, y, z); }
void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    translate(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) { scale(x, y, z); }
void glScaled(GLdouble x, GLdouble y, GLdouble z) {
    scale(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    // Tested here as well as in multiply, because rotate returns early for a zero axis and the
    // misplaced call would then go unrecorded.
    if (!insidePrimitive()) rotate(angle, x, y, z);
}
void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    glRotatef(static_cast<GLfloat>(angle), static_cast<GLfloat>(x), static_cast<GLfloat>(y),
              static_cast<GLfloat>(z));
}
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    // Tested before the arguments are, so a bad call inside glBegin ... glEnd records
    // GL_INVALID_OPERATION and not GL_INVALID_VALUE.
    if (!insidePrimitive()) frustum(l, r, b, t, n, f);
}
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (!insidePrimitive()) ortho(l, r, b, t, n, f);
}

// The plane moved into eye coordinates by the inverse of the model-view
// matrix current now, as GL keeps it.
void glClipPlane(GLenum plane, const GLdouble* equation) {
    if (insidePrimitive()) return;
    if (plane < GL_CLIP_PLANE0 || plane > GL_CLIP_PLANE5) {
        setError(GL_INVALID_ENUM);
        return;
    }
    GLdouble m[16], inverse[16];
    for (int i = 0; i < 16; ++i) m[i] = modelViewMatrix().m[i];
    // With a model-view matrix that has no inverse the plane kept before stays, and no error is
    // set.
    if (!invert(m, inverse)) return;
    GLfloat eye[4];
    // The equation is a row vector multiplied by the inverse from the right. Under a translation
    // by (0, 0, -5) the inverse has 5 at [14], so the plane (0, 0, 1, 0) becomes (0, 0, 1, 5):
    // object z >= 0 is eye z >= -5.
    for (int j = 0; j < 4; ++j) {
        eye[j] = static_cast<GLfloat>(equation[0] * inverse[j * 4] + equation[1] * inverse[j * 4 + 1] +
                                      equation[2] * inverse[j * 4 + 2] + equation[3] * inverse[j * 4 + 3]);
    }
    GLfloat* kept = gl.clipPlanes[plane - GL_CLIP_PLANE0];
    // Giving the same plane again leaves the batch whole. For a new one, uniformsChanging comes
    // before the copy so that vertices already gathered are drawn with the old plane.
    if (!std::equal(eye, eye + 4, kept)) {
        uniformsChanging();
        std::copy(eye, eye + 4, kept);
    }
}

void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { glOrtho(l, r, b, t, -1, 1); }

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * 3.14159265358979323846 / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Each of these would be a divisor of zero; the call then leaves the matrix alone and sets no
    // error.
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    // Starts from zeros, not the identity, so m[15] stays 0 and w comes from -z alone. A fovy of
    // 90 has a half angle of 45 and a cotangent of 1; with an aspect of 2, m[0] is 0.5 and m[5] is
    // 1.
    GLfloat m[16] = {};
    m[0] = static_cast<GLfloat>(cotangent / aspect);
    m[5] = static_cast<GLfloat>(cotangent);
    m[10] = static_cast<GLfloat>(-(zFar + zNear) / deltaZ);
    m[11] = -1;
    m[14] = static_cast<GLfloat>(-2 * zNear * zFar / deltaZ);
    multiply(m);
}

// gluLookAt as GLU defines it: the current matrix times the view of an eye at
// (ex, ey, ez) looking at (cx, cy, cz) with (ux, uy, uz) up.
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
               GLdouble uy, GLdouble uz) {
    GLfloat forward[3] = {static_cast<GLfloat>(cx - ex), static_cast<GLfloat>(cy - ey),
                          static_cast<GLfloat>(cz - ez)};
    GLfloat up[3] = {static_cast<GLfloat>(ux), static_cast<GLfloat>(uy), static_cast<GLfloat>(uz)};
    normalize3(forward);
    GLfloat side[3];
    cross(forward, up, side);
    normalize3(side);
    // up is made again from two unit vectors at right angles, so the caller's up need be neither
    // unit length nor perpendicular to the line of sight.
    cross(side, forward, up);
    // Column-major: the rows of the rotation are side, up and -forward.
    const GLfloat m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                           side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    multiply(m);
    // Multiplied in after the rotation, so it acts on vertices first: the eye goes to the origin,
    // then the axes turn. For an eye at (0, 0, 5) looking at the origin with y up, the rotation is
    // the identity and the origin ends at z = -5.
    glTranslated(-ex, -ey, -ez);
}

GLint gluProject(GLdouble x, GLdouble y, GLdouble z, const GLdouble model[16], const GLdouble projection[16],
                 const GLint viewport[4], GLdouble* winX, GLdouble* winY, GLdouble* winZ) {
    // Works from the matrices and viewport passed in, never from the stacks.
    const GLdouble in[4] = {x, y, z, 1};
    GLdouble eye[4], clip[4];
    for (int r = 0; r < 4; ++r) eye[r] = model[r] * in[0] + model[4 + r] * in[1] + model[8 + r] * in[2] + model[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    // No perspective division is possible; the three results are left unwritten.
    if (clip[3] == 0) return GL_FALSE;
    // Takes -1 to 1 onto 0 to 1, which the viewport then stretches: a clip x of 0 becomes 0.5, or
    // 400 in a viewport 800 wide starting at 0.
    for (int k = 0; k < 3; ++k) clip[k] = clip[k] / clip[3] * 0.5 + 0.5;
    *winX = viewport[0] + clip[0] * viewport[2];
    *winY = viewport[1] + clip[1] * viewport[3];
    *winZ = clip[2];
    return GL_TRUE;
}

GLint gluUnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble model[16],
                   const GLdouble projection[16], const GLint viewport[4], GLdouble* x, GLdouble* y, GLdouble* z) {
    GLdouble both[16], inverse[16];
    // The projection goes on the left because the model matrix is applied first; one inverse then
    // undoes both.
    productDouble(projection, model, both);
    if (!invert(both, inverse)) return GL_FALSE;
    if (viewport[2] == 0 || viewport[3] == 0) return GL_FALSE;
    // The reverse of gluProject's mapping: winX = 400 in a viewport 800 wide starting at 0 gives
    // 0, and winZ of 0 and 1 give -1 and 1.
    const GLdouble in[4] = {(winX - viewport[0]) / viewport[2] * 2 - 1, (winY - viewport[1]) / viewport[3] * 2 - 1,
                            winZ * 2 - 1, 1};
    GLdouble out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = inverse[r] * in[0] + inverse[4 + r] * in[1] + inverse[8 + r] * in[2] + inverse[12 + r] * in[3];
    // The inverse of a perspective matrix yields a w other than 1, so the point must be divided by
    // it; at 0 there is no finite point and x, y and z are not written.
    if (out[3] == 0) return GL_FALSE;
    *x = out[0] / out[3];
    *y = out[1] / out[3];
    *z = out[2] / out[3];
    return GL_TRUE;
}

}  // extern "C"
