/*
 * Defines the GL, GLU and GLUT entry points itself, so drawing code linked with it runs without a
 * window or a context. The functions share one global, glSink: drawing calls feed its trace,
 * glBegin and glEnd switch the flag that the protocol checks read, and the others check, count or
 * do nothing. State carries over from call to call, so hashes are comparable only when each run
 * starts from resetGlSink.
 */
#include "gl_sink.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>

GlSink glSink;

// A fresh GlSink brings back the member initialisers, including the hash's nonzero start.
void resetGlSink() { glSink = GlSink{}; }

void fuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

namespace {

void outsidePrimitive(const char* call) {
    if (glSink.inPrimitive) fuzzFail(call);
}

}  // namespace

// ---- OpenGL ----

void glBegin(GLenum mode) {
    outsidePrimitive("glBegin inside a primitive");
    glSink.inPrimitive = true;
    glSink.trace.begin(mode);
}
void glEnd() {
    if (!glSink.inPrimitive) fuzzFail("glEnd without glBegin");
    glSink.inPrimitive = false;
    glSink.trace.end();
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (!glSink.inPrimitive) fuzzFail("glVertex3f outside a primitive");
    glSink.trace.vertex(x, y, z);
}
// GL allows colours and normals inside or outside a primitive, so neither is checked; their place
// in the call order still changes the hash.
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { glSink.trace.color(r, g, b); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { glSink.trace.normal(x, y, z); }
void glClear(GLbitfield) { outsidePrimitive("glClear inside a primitive"); }
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glMatrixMode(GLenum) { outsidePrimitive("glMatrixMode inside a primitive"); }
void glLoadIdentity() { outsidePrimitive("glLoadIdentity inside a primitive"); }
void glPushMatrix() {
    outsidePrimitive("glPushMatrix inside a primitive");
    ++glSink.matrixDepth;
}
void glPopMatrix() {
    outsidePrimitive("glPopMatrix inside a primitive");
    // Decrements first: a pop at depth 1 leaves 0 and passes, one at depth 0 gives -1 and aborts.
    // One depth serves all matrix modes.
    if (--glSink.matrixDepth < 0) fuzzFail("glPopMatrix below the bottom of the stack");
}
void glTranslatef(GLfloat, GLfloat, GLfloat) { outsidePrimitive("glTranslatef inside a primitive"); }
void glEnable(GLenum) { outsidePrimitive("glEnable inside a primitive"); }

// ---- GLU ----

void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) { outsidePrimitive("gluPerspective inside a primitive"); }
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {
    outsidePrimitive("gluLookAt inside a primitive");
    glSink.eye[0] = ex;
    glSink.eye[1] = ey;
    glSink.eye[2] = ez;
    ++glSink.lookAts;
}

// ---- GLUT ----

void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int, int) {}
int glutCreateWindow(const char*) { return 1; }
// Callbacks are dropped, so nothing here ever calls them.
void glutDisplayFunc(void (*)()) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutTimerFunc(unsigned int, void (*)(int), int) {}
void glutSwapBuffers() {
    outsidePrimitive("glutSwapBuffers inside a primitive");
    if (glSink.matrixDepth != 0) fuzzFail("a frame ended with matrices still pushed");
    // Counted only after both checks pass.
    ++glSink.frames;
}
void glutMainLoop() {}
