// The GL and GLU functions the core calls. The five primitive calls are the
// benchmarks' hot path: in Count mode each is a protocol test and an increment.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>

#include "standin/calls.h"

namespace {

// The depth counter of the stack that glMatrixMode selected. For any other mode it is null, and
// push and pop then change no depth.
int* currentStack() {
    if (glState.matrixMode == GL_MODELVIEW) return &glState.modelViewDepth;
    if (glState.matrixMode == GL_PROJECTION) return &glState.projectionDepth;
    return nullptr;
}

}  // namespace

// Looks only at the list kept by glEnable and glDisable; client arrays are answered by
// arrayEnabled.
bool isEnabled(GLenum cap) {
    const auto& on = glState.enabled;
    return std::find(on.begin(), on.end(), cap) != on.end();
}

// ---- Primitives ----

void glBegin(GLenum mode) {
    outsidePrimitive("glBegin inside a primitive");
    // This flag is what outsidePrimitive and the queries test, so it has to be set in every mode,
    // not just when tracing or recording.
    glState.inPrimitive = true;
    ++glCounts.begins;
    if (glMode == GlMode::Trace) glTrace.begin(mode);
    if (glMode == GlMode::Record) recordCall("glBegin", {double(mode)});
}
void glEnd() {
    // A stray glEnd is reported but still counted, so begins and ends can differ after a broken
    // sequence.
    if (!glState.inPrimitive) violation("glEnd without glBegin");
    glState.inPrimitive = false;
    ++glCounts.ends;
    if (glMode == GlMode::Trace) glTrace.end();
    if (glMode == GlMode::Record) recordCall("glEnd", {});
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    // The one primitive call here that needs an open glBegin: colours and normals may also be set
    // outside.
    if (!glState.inPrimitive) violation("glVertex3f outside a primitive");
    ++glCounts.vertices;
    if (glMode == GlMode::Trace) glTrace.vertex(x, y, z);
    if (glMode == GlMode::Record) recordCall("glVertex3f", {x, y, z});
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    ++glCounts.colors;
    // Three components set alpha to 1, as OpenGL does, so glGetFloatv reads back a complete
    // colour.
    glState.color[0] = r, glState.color[1] = g, glState.color[2] = b, glState.color[3] = 1;
    if (glMode == GlMode::Trace) glTrace.color(r, g, b);
    if (glMode == GlMode::Record) recordCall("glColor3f", {r, g, b});
}
// Not a primitive call of the toolkit's (the overlay puts a colour back with it): recorded, not traced.
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    // Takes alpha as given, so a colour read with glGetFloatv can be put back whole, which
    // glColor3f could not do.
    glState.color[0] = r, glState.color[1] = g, glState.color[2] = b, glState.color[3] = a;
    noteCall("glColor4f", {r, g, b, a});
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    ++glCounts.normals;
    if (glMode == GlMode::Trace) glTrace.normal(x, y, z);
    if (glMode == GlMode::Record) recordCall("glNormal3f", {x, y, z});
}

// ---- State ----

void glClear(GLbitfield mask) {
    outsidePrimitive("glClear inside a primitive");
    noteCall("glClear", {double(mask)});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    outsidePrimitive("glClearColor inside a primitive");
    noteCall("glClearColor", {r, g, b, a});
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    outsidePrimitive("glViewport inside a primitive");
    // Kept for glGetIntegerv, which copies all four numbers out for GL_VIEWPORT.
    glState.viewport[0] = x, glState.viewport[1] = y, glState.viewport[2] = w, glState.viewport[3] = h;
    noteCall("glViewport", {double(x), double(y), double(w), double(h)});
}
void glPixelStorei(GLenum name, GLint value) {
    outsidePrimitive("glPixelStorei inside a primitive");
    // Read back through arrayStateInteger; other names are recorded but not stored.
    if (name == GL_UNPACK_ALIGNMENT) glState.unpackAlignment = value;
    noteCall("glPixelStorei", {double(name), double(value)});
}
// Reads back what a fresh buffer holds: zeros.
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    outsidePrimitive("glReadPixels inside a primitive");
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE) violation("glReadPixels of a format the stand-in does not model");
    else if (w > 0 && h > 0) std::memset(pixels, 0, static_cast<std::size_t>(w) * h * 3);
    noteCall("glReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
}
void glMatrixMode(GLenum mode) {
    outsidePrimitive("glMatrixMode inside a primitive");
    // Selects the depth that the next glPushMatrix or glPopMatrix changes.
    glState.matrixMode = mode;
    noteCall("glMatrixMode", {double(mode)});
}
void glLoadIdentity() {
    outsidePrimitive("glLoadIdentity inside a primitive");
    noteCall("glLoadIdentity");
}
void glPushMatrix() {
    outsidePrimitive("glPushMatrix inside a primitive");
    // Only the depth is modelled, not the matrices, so glGetIntegerv can show whether pushes and
    // pops balance.
    if (int* depth = currentStack()) ++*depth;
    noteCall("glPushMatrix");
}
void glPopMatrix() {
    outsidePrimitive("glPopMatrix inside a primitive");
    if (int* depth = currentStack()) {
        // Depth 1 is the bottom: a pop there is reported and the depth stays 1. From 2 a pop goes
        // to 1 without a report.
        if (*depth == 1) violation("glPopMatrix at the bottom of the stack");
        else --*depth;
    }
    noteCall("glPopMatrix");
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    outsidePrimitive("glTranslatef inside a primitive");
    noteCall("glTranslatef", {x, y, z});
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    outsidePrimitive("glScalef inside a primitive");
    noteCall("glScalef", {x, y, z});
}
// Recorded as its 16 values in the order given (column by column).
void glMultMatrixf(const GLfloat* m) {
    outsidePrimitive("glMultMatrixf inside a primitive");
    noteCall("glMultMatrixf", {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13],
                               m[14], m[15]});
}
// Recorded as the light, the parameter and its values: four for a position or
// a colour, three for a spot direction, one for the rest.
void glLightfv(GLenum light, GLenum pname, const GLfloat* v) {
    outsidePrimitive("glLightfv inside a primitive");
    // The number of values read from v depends on the parameter, because the caller's array may
    // hold just one; reading four every time could run past its end.
    if (pname == GL_POSITION || pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR)
        noteCall("glLightfv", {double(light), double(pname), v[0], v[1], v[2], v[3]});
    else if (pname == GL_SPOT_DIRECTION)
        noteCall("glLightfv", {double(light), double(pname), v[0], v[1], v[2]});
    else
        noteCall("glLightfv", {double(light), double(pname), v[0]});
}
void glLightf(GLenum light, GLenum pname, GLfloat value) {
    outsidePrimitive("glLightf inside a primitive");
    noteCall("glLightf", {double(light), double(pname), value});
}
void glEnable(GLenum cap) {
    outsidePrimitive("glEnable inside a primitive");
    // A capability is listed once however often it is enabled, so one glDisable turns it off, as
    // in OpenGL.
    if (!isEnabled(cap)) glState.enabled.push_back(cap);
    noteCall("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
    outsidePrimitive("glDisable inside a primitive");
    auto& on = glState.enabled;
    // remove moves the entries to keep to the front and erase cuts off the rest; disabling
    // something that is not on changes nothing.
    on.erase(std::remove(on.begin(), on.end(), cap), on.end());
    noteCall("glDisable", {double(cap)});
}

// ---- Queries: answered from the model, not recorded ----
// Inside a primitive OpenGL refuses a query: the variable is not written,
// glIsEnabled and glGetError answer 0. The viewer's checks rely on that.

GLboolean glIsEnabled(GLenum cap) {
    if (glState.inPrimitive) {
        violation("glIsEnabled inside a primitive");
        return GL_FALSE;
    }
    bool on = false;
    // Client arrays are asked first because their switch is not in glState.enabled.
    if (arrayEnabled(cap, on)) return on ? GL_TRUE : GL_FALSE;
    return isEnabled(cap) ? GL_TRUE : GL_FALSE;
}
void glGetIntegerv(GLenum name, GLint* value) {
    // value is left unwritten here, so a caller that set it beforehand can tell that the query was
    // refused.
    if (glState.inPrimitive) return violation("glGetIntegerv inside a primitive");
    if (name == GL_MATRIX_MODE) *value = GLint(glState.matrixMode);
    else if (name == GL_MODELVIEW_STACK_DEPTH) *value = glState.modelViewDepth;
    else if (name == GL_PROJECTION_STACK_DEPTH) *value = glState.projectionDepth;
    else if (name == GL_VIEWPORT) std::memcpy(value, glState.viewport, sizeof glState.viewport);
    else if (!arrayStateInteger(name, value)) violation("glGetIntegerv of a value the stand-in does not model");
}
void glGetFloatv(GLenum name, GLfloat* value) {
    if (glState.inPrimitive) return violation("glGetFloatv inside a primitive");
    // Copies the whole colour, alpha included, so value needs room for four floats.
    if (name == GL_CURRENT_COLOR) std::memcpy(value, glState.color, sizeof glState.color);
    else violation("glGetFloatv of a value the stand-in does not model");
}
GLenum glGetError() {
    if (glState.inPrimitive) {
        violation("glGetError inside a primitive");
        return GL_NO_ERROR;
    }
    // Takes the error off the queue, so calling until GL_NO_ERROR comes back empties it.
    return takeQueuedError();
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // No projection is computed: the arguments are recorded as given, so a test can compare them
    // directly.
    outsidePrimitive("gluPerspective inside a primitive");
    noteCall("gluPerspective", {fovy, aspect, zNear, zFar});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
               GLdouble uy, GLdouble uz) {
    outsidePrimitive("gluLookAt inside a primitive");
    // Of the view only the eye is kept in glState; target and up are found in the recorded call
    // alone.
    glState.lookAtEye[0] = ex;
    glState.lookAtEye[1] = ey;
    glState.lookAtEye[2] = ez;
    noteCall("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}
