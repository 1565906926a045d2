/*
 * Defines the GL, GLU and GLUT functions under their own names, so drawing code linked with it
 * runs without a window or a driver. Drawing calls bump a counter in glCounts and, while logging
 * is on, also append their name and argument bits to callLog. To compare two sides, run
 * startCallLog(), the drawing and stopCallLog() for each, then give both lists to
 * describeDifference(). Logging does not disturb the counters, which are not reset here. Flag,
 * list and counters are plain globals with no locking, so keep the calls on one thread.
 */
#include "counting_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstring>
#include <initializer_list>

// Static storage starts the counters at zero without an initialiser.
GlCounts glCounts;

namespace {

bool logging = false;
std::vector<LoggedCall> callLog;

// Keeps the exact pattern, not the value: 1.0f becomes 0x3f800000 with the upper half zero, and
// 0.0f and -0.0f count as different arguments.
std::uint64_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Kept out of line so the counting path stays a single increment and a test.
__attribute__((noinline)) void log(const char* name, std::initializer_list<std::uint64_t> args = {}) {
    // The empty braces zero all nine slots; operator== compares every slot, so unused ones must
    // hold equal values.
    LoggedCall call{name, {}};
    std::size_t i = 0;
    // A call may pass at most nine values, the size of args; gluLookAt uses them all.
    for (auto a : args) call.args[i++] = a;
    callLog.push_back(call);
}

}  // namespace

// Names are compared as text, so equality does not depend on where the literals are stored.
bool LoggedCall::operator==(const LoggedCall& other) const {
    return std::strcmp(name, other.name) == 0 && std::memcmp(args, other.args, sizeof args) == 0;
}

void startCallLog() {
    // Needed even after stopCallLog(), since a moved-from vector has no guaranteed contents.
    callLog.clear();
    logging = true;
}

std::vector<LoggedCall> stopCallLog() {
    logging = false;
    // Hands the entries over without copying what may be a very long list.
    return std::move(callLog);
}

std::string describeDifference(const std::vector<LoggedCall>& a, const std::vector<LoggedCall>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!(a[i] == b[i])) {
            return "call " + std::to_string(i) + ": " + a[i].name + " vs " + b[i].name +
                   (std::strcmp(a[i].name, b[i].name) == 0 ? " (arguments differ)" : "");
        }
    }
    // Reached only when the shorter log matches the start of the longer one: 3 calls against 5
    // gives "3 calls vs 5".
    if (a.size() != b.size()) return std::to_string(a.size()) + " calls vs " + std::to_string(b.size());
    return "";
}

// ---- OpenGL: the calls the toolkit and the viewer make ----

void glBegin(GLenum mode) {
    ++glCounts.begins;
    if (logging) log("glBegin", {mode});
}
void glEnd() {
    ++glCounts.ends;
    if (logging) log("glEnd");
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    ++glCounts.vertices;
    if (logging) log("glVertex3f", {bits(x), bits(y), bits(z)});
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    ++glCounts.colors;
    if (logging) log("glColor3f", {bits(r), bits(g), bits(b)});
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    ++glCounts.normals;
    if (logging) log("glNormal3f", {bits(x), bits(y), bits(z)});
}
void glClear(GLbitfield mask) {
    ++glCounts.others;
    if (logging) log("glClear", {mask});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    ++glCounts.others;
    if (logging) log("glClearColor", {bits(r), bits(g), bits(b), bits(a)});
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    ++glCounts.others;
    // Negative values wrap to large unsigned ones, the same way on both sides, so equal arguments
    // still compare equal.
    if (logging) log("glViewport", {std::uint64_t(x), std::uint64_t(y), std::uint64_t(w), std::uint64_t(h)});
}
void glMatrixMode(GLenum mode) {
    ++glCounts.others;
    if (logging) log("glMatrixMode", {mode});
}
void glLoadIdentity() {
    ++glCounts.others;
    if (logging) log("glLoadIdentity");
}
void glPushMatrix() {
    ++glCounts.others;
    if (logging) log("glPushMatrix");
}
void glPopMatrix() {
    ++glCounts.others;
    if (logging) log("glPopMatrix");
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    ++glCounts.others;
    if (logging) log("glTranslatef", {bits(x), bits(y), bits(z)});
}
void glEnable(GLenum cap) {
    ++glCounts.others;
    if (logging) log("glEnable", {cap});
}

// ---- OpenGL queries, made only by the viewer's checks (QUORVANE_CHECKS) ----
// Neither counted nor logged: they answer a clean state, so no check fires.

void glGetIntegerv(GLenum pname, GLint* params) { *params = pname == GL_MATRIX_MODE ? GL_MODELVIEW : 1; }
GLboolean glIsEnabled(GLenum) { return GL_FALSE; }
GLenum glGetError() { return GL_NO_ERROR; }

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    ++glCounts.others;
    if (logging) log("gluPerspective", {bits(fovy), bits(aspect), bits(zNear), bits(zFar)});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
               GLdouble uy, GLdouble uz) {
    ++glCounts.others;
    if (logging)
        log("gluLookAt", {bits(ex), bits(ey), bits(ez), bits(cx), bits(cy), bits(cz), bits(ux), bits(uy), bits(uz)});
}

// ---- GLUT: only what the shell library references ----

void glutSwapBuffers() {
    ++glCounts.others;
    if (logging) log("glutSwapBuffers");
}
// Counted but not logged, and the callback is dropped: no later frame starts by itself.
void glutTimerFunc(unsigned int, void (*)(int), int) { ++glCounts.others; }
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int, int) {}
int glutCreateWindow(const char*) { return 1; }
void glutDisplayFunc(void (*)()) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutMainLoop() {}
