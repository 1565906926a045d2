/*
 * Records GL, GLU and GLUT calls and models the little GL state that can make a call fail. A GL
 * call is first stored in glCalls, or in glQueries for a query, and only then checked against
 * fakeGlState, so a refused call is still on record but changes no state except the error flag.
 * GLUT registrations also keep their callback for a test to fire. All of this is global, so a test
 * starts with resetFakeGl.
 */
#include "fake/fake_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <initializer_list>

std::vector<GlCall> glCalls;
std::vector<GlCall> glQueries;
GlutCallbacks glutCallbacks;
FakeGlState fakeGlState;

namespace {

void record(const char* name, std::initializer_list<double> args = {}, std::string text = {}) {
    glCalls.push_back(GlCall{name, args, std::move(text)});
}

void raise(GLenum error) {
    // Only the first error sticks: a stack overflow followed by a bad enum still reads as
    // GL_STACK_OVERFLOW, until glGetError clears it.
    if (fakeGlState.error == GL_NO_ERROR) fakeGlState.error = error;
}

// False, after raising the error, for a call OpenGL refuses inside glBegin ... glEnd.
bool allowedHere() {
    if (!fakeGlState.inPrimitive) return true;
    raise(GL_INVALID_OPERATION);
    return false;
}

// Null for GL_TEXTURE, whose depth is not tracked; push and pop then return without an error or a
// change.
int* currentDepth() {
    if (fakeGlState.matrixMode == GL_PROJECTION) return &fakeGlState.projectionDepth;
    if (fakeGlState.matrixMode == GL_MODELVIEW) return &fakeGlState.modelViewDepth;
    return nullptr;
}

// Depths start at 1, so 31 pushes succeed and the 32nd raises GL_STACK_OVERFLOW.
constexpr int MaxStackDepth = 32;

}  // namespace

void resetFakeGl() {
    glCalls.clear();
    glQueries.clear();
    glutCallbacks = GlutCallbacks{};
    // The start values are the member initialisers of FakeGlState, so a new field is reset without
    // another line here.
    fakeGlState = FakeGlState{};
}

std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const auto& call : glCalls) names.push_back(call.name);
    return names;
}

std::vector<GlCall> callsNamed(const std::string& name) {
    std::vector<GlCall> found;
    for (const auto& call : glCalls)
        if (call.name == name) found.push_back(call);
    return found;
}

std::vector<Point3> recordedVertices() {
    std::vector<Point3> points;
    for (const auto& call : callsNamed("glVertex3f"))
        points.push_back(Point3{float(call.args[0]), float(call.args[1]), float(call.args[2])});
    return points;
}

// Goes by the recorded calls and not by fakeGlState, so a glBegin that was refused still starts an
// entry, and one without a glEnd is kept with the calls that followed it.
std::vector<Primitive> recordedPrimitives() {
    std::vector<Primitive> primitives;
    Primitive* open = nullptr;
    for (const auto& call : glCalls) {
        if (call.name == "glBegin") {
            primitives.push_back(Primitive{unsigned(call.args[0]), {}, {}, {}, {}});
            open = &primitives.back();
        } else if (call.name == "glEnd") {
            open = nullptr;
        } else if (open) {
            const auto& a = call.args;
            open->calls.push_back(call.name);
            if (call.name == "glVertex3f") open->vertices.push_back({float(a[0]), float(a[1]), float(a[2])});
            if (call.name == "glColor3f") open->colors.push_back({float(a[0]), float(a[1]), float(a[2])});
            if (call.name == "glNormal3f") open->normals.push_back({float(a[0]), float(a[1]), float(a[2]), 0});
        }
    }
    return primitives;
}

Color3 currentColor() {
    Color3 color{-1, -1, -1};
    for (const auto& call : glCalls)
        if (call.name == "glColor3f") color = {float(call.args[0]), float(call.args[1]), float(call.args[2])};
    return color;
}

// ---- OpenGL ----

void glClear(GLbitfield mask) {
    // The cast is needed because braces reject an implicit integer-to-double conversion as
    // narrowing; GLfloat arguments widen to double without one.
    record("glClear", {double(mask)});
    // Called only to raise the error inside a primitive; there is no modelled state to protect, so
    // the result is unused.
    allowedHere();
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
    allowedHere();
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glViewport", {double(x), double(y), double(w), double(h)});
    allowedHere();
}
void glBegin(GLenum mode) {
    record("glBegin", {double(mode)});
    if (!allowedHere()) return;
    // GL_POLYGON is the highest primitive mode, so one comparison rejects the values above it. The
    // primitive then stays closed, and a glEnd that follows is an error too.
    if (mode > GL_POLYGON) return raise(GL_INVALID_ENUM);
    fakeGlState.inPrimitive = true;
}
void glEnd() {
    record("glEnd");
    if (!fakeGlState.inPrimitive) return raise(GL_INVALID_OPERATION);
    fakeGlState.inPrimitive = false;
}
// These three calls are legal inside a primitive, so they skip allowedHere; outside one they raise
// nothing either.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", {r, g, b}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { record("glNormal3f", {x, y, z}); }
void glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
    if (!allowedHere()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return raise(GL_INVALID_ENUM);
    fakeGlState.matrixMode = mode;
}
void glLoadIdentity() {
    record("glLoadIdentity");
    allowedHere();
}
void glPushMatrix() {
    record("glPushMatrix");
    if (!allowedHere()) return;
    int* depth = currentDepth();
    if (depth == nullptr) return;
    if (*depth == MaxStackDepth) return raise(GL_STACK_OVERFLOW);
    ++*depth;
}
void glPopMatrix() {
    record("glPopMatrix");
    if (!allowedHere()) return;
    int* depth = currentDepth();
    if (depth == nullptr) return;
    // The bottom matrix has to stay: after one push the depth is 2, the first pop brings it to 1
    // and a second raises GL_STACK_UNDERFLOW.
    if (*depth == 1) return raise(GL_STACK_UNDERFLOW);
    --*depth;
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef", {x, y, z});
    allowedHere();
}
void glEnable(GLenum cap) {
    record("glEnable", {double(cap)});
    // Enabling is not counted: after two glEnable calls a single glDisable switches the capability
    // off.
    if (allowedHere()) fakeGlState.enabled.insert(cap);
}
void glDisable(GLenum cap) {
    record("glDisable", {double(cap)});
    if (allowedHere()) fakeGlState.enabled.erase(cap);
}

// ---- OpenGL queries ----

void glGetIntegerv(GLenum pname, GLint* params) {
    glQueries.push_back(GlCall{"glGetIntegerv", {double(pname)}, {}});
    // On a refusal or an unknown name *params keeps its old value, so a caller should initialise
    // it before asking.
    if (!allowedHere()) return;
    switch (pname) {
    case GL_MATRIX_MODE: *params = GLint(fakeGlState.matrixMode); break;
    case GL_MODELVIEW_STACK_DEPTH: *params = fakeGlState.modelViewDepth; break;
    case GL_PROJECTION_STACK_DEPTH: *params = fakeGlState.projectionDepth; break;
    default: raise(GL_INVALID_ENUM);
    }
}
GLboolean glIsEnabled(GLenum cap) {
    glQueries.push_back(GlCall{"glIsEnabled", {double(cap)}, {}});
    if (!allowedHere()) return GL_FALSE;
    return fakeGlState.enabled.count(cap) ? GL_TRUE : GL_FALSE;
}
GLenum glGetError() {
    glQueries.push_back(GlCall{"glGetError", {}, {}});
    // Inside a primitive the query itself raises GL_INVALID_OPERATION yet answers GL_NO_ERROR; the
    // error can be read after glEnd.
    if (!allowedHere()) return GL_NO_ERROR;
    const GLenum error = fakeGlState.error;
    fakeGlState.error = GL_NO_ERROR;
    return error;
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    record("gluPerspective", {fovy, aspect, zNear, zFar});
    allowedHere();
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
               GLdouble uy, GLdouble uz) {
    record("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
    allowedHere();
}

// ---- GLUT ----

void glutInit(int* argc, char** argv) {
    std::string joined;
    // For the arguments scene and -x the text is "scene -x" and the recorded number 2. Neither
    // argc nor argv is changed.
    for (int i = 0; i < *argc; ++i) joined += (i ? " " : "") + std::string(argv[i]);
    record("glutInit", {double(*argc)}, joined);
}
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode", {double(mode)}); }
void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition", {double(x), double(y)}); }
void glutInitWindowSize(int w, int h) { record("glutInitWindowSize", {double(w), double(h)}); }
int glutCreateWindow(const char* title) {
    record("glutCreateWindow", {}, title);
    return 1;
}
void glutDisplayFunc(void (*callback)()) {
    record("glutDisplayFunc");
    glutCallbacks.display = callback;
}
void glutMouseFunc(void (*callback)(int, int, int, int)) {
    record("glutMouseFunc");
    glutCallbacks.mouse = callback;
}
void glutMotionFunc(void (*callback)(int, int)) {
    record("glutMotionFunc");
    glutCallbacks.motion = callback;
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    record("glutKeyboardFunc");
    glutCallbacks.keyboard = callback;
}
void glutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
    // The delay is only recorded and nothing fires by itself. A second call replaces the first
    // callback, so just the latest one is there for a test to run.
    record("glutTimerFunc", {double(ms), double(value)});
    glutCallbacks.timer = callback;
}
void glutSwapBuffers() { record("glutSwapBuffers"); }
// The real loop never returns; the fake returns at once so start-up can be checked.
void glutMainLoop() { record("glutMainLoop"); }
