// The probe behind the list of GL, GLU and GLUT calls in web/README.md: each
// call a scene might make, made once with ordinary arguments. The browser
// test (test_gl_calls.py) runs them one by one through quorvaneProbe and
// records whether each ran, threw, warned, left a GL error, or is missing
// from the page (this page links with undefined symbols allowed, so a
// missing function aborts only when called).
#define GL_GLEXT_PROTOTYPES 1  // the buffer calls of OpenGL 1.5
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <emscripten/emscripten.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// One row of the probe table. The rows are filled with lambdas that capture nothing, since only
// those convert to a plain function pointer, so a probe can work only with its own locals and the
// file-scope arrays below.
struct Probe {
    // The label handed out by quorvaneProbeName. It plays no part in choosing the call, so it can
    // carry an argument too, as in "glEnable(GL_FOG)", to tell apart rows that use the same
    // function.
    const char* name;
    // Takes and returns nothing: a probe's outcome shows only in its side effects, such as a GL
    // error flag or a thrown exception.
    void (*call)();
};

// Starts as the identity matrix and is shared by many probes, which read it as a matrix, a colour,
// a light position or vertices. Taken as 2D vertices, the first six values give (1, 0), (0, 0),
// (0, 1), a real triangle. The glGetFloatv probe overwrites all sixteen values, so probes run
// after it see the modelview matrix of that moment.
GLfloat floats[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The double counterpart, overwritten by the glGetDoublev probe. gluProject and gluUnProject take
// it as both modelview and projection, and glClipPlane reads just the first four values: (1, 0, 0,
// 0) at the start, which keeps the half-space x >= 0.
GLdouble doubles[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Written by the glGetIntegerv probe, which stores one value in the first element, and read by the
// GLU probes as a viewport of four integers.
GLint ints[16];
// The pixel probes move 4 by 4 RGBA blocks of one byte per channel, 4 * 4 * 4 = 64 bytes, so these
// 256 leave room. A row is 16 bytes, a multiple of GL's default alignment of 4, so no padding is
// added. glReadPixels writes here; the drawing and texture probes read.
GLubyte pixels[64 * 4];
// The texture probe generates one name into the first element and deletes it before it returns.
GLuint names[4];

// Whether glEnable of cap is kept (glIsEnabled says so afterwards).
void enableKept(GLenum cap) {
    // Probes share one GL state, so the capability is switched on only for the length of the
    // check.
    glEnable(cap);
    // Has to be read before glDisable, after which the answer would be false for every capability.
    const bool kept = glIsEnabled(cap) != 0;
    glDisable(cap);
    // An ignored capability need not leave a GL error, so a JavaScript exception is raised to make
    // it visible. The throw does not come back here, which is why glDisable stands before it.
    if (!kept) emscripten_run_script("throw new Error('glEnable of this capability is ignored')");
}

// A row's position is the index the exported functions take. Building the table calls nothing;
// each body runs only when its probe is asked for. State carries over from one probe to the next,
// so probes that would replace or distort the current matrix mostly wrap themselves in a push and
// pop, while those with neutral arguments, such as a translation by 0 or a scale by 1, do without.
const Probe probes[] = {
    // Frame state and matrices.
    {"glClearColor", [] { glClearColor(0.9f, 0.9f, 1, 0); }},
    {"glClear", [] { glClear(GL_COLOR_BUFFER_BIT); }},
    {"glViewport", [] { glViewport(0, 0, 640, 480); }},
    {"glMatrixMode", [] { glMatrixMode(GL_MODELVIEW); }},
    {"glLoadIdentity", [] { glLoadIdentity(); }},
    {"glPushMatrix", [] { glPushMatrix(); glPopMatrix(); }},
    {"glTranslatef", [] { glTranslatef(0, 0, 0); }},
    {"glTranslated", [] { glTranslated(0, 0, 0); }},
    {"glRotatef", [] { glRotatef(0, 0, 0, 1); }},
    {"glRotated", [] { glRotated(0, 0, 0, 1); }},
    {"glScalef", [] { glScalef(1, 1, 1); }},
    {"glScaled", [] { glScaled(1, 1, 1); }},
    {"glMultMatrixf", [] { glMultMatrixf(floats); }},
    {"glMultMatrixd", [] { glMultMatrixd(doubles); }},
    {"glLoadMatrixf", [] { glPushMatrix(); glLoadMatrixf(floats); glPopMatrix(); }},
    {"glLoadMatrixd", [] { glPushMatrix(); glLoadMatrixd(doubles); glPopMatrix(); }},
    {"glOrtho", [] { glPushMatrix(); glOrtho(-1, 1, -1, 1, -1, 1); glPopMatrix(); }},
    {"glFrustum", [] { glPushMatrix(); glFrustum(-1, 1, -1, 1, 1, 10); glPopMatrix(); }},
    {"glGetFloatv", [] { glGetFloatv(GL_MODELVIEW_MATRIX, floats); }},
    {"glGetDoublev", [] { glGetDoublev(GL_MODELVIEW_MATRIX, doubles); }},
    {"glGetIntegerv", [] { glGetIntegerv(GL_MATRIX_MODE, ints); }},
    {"glGetError", [] { glGetError(); }},
    {"glIsEnabled", [] { glIsEnabled(GL_CULL_FACE); }},
    {"glFlush", [] { glFlush(); }},
    {"glFinish", [] { glFinish(); }},
    {"glPushAttrib", [] { glPushAttrib(GL_ALL_ATTRIB_BITS); glPopAttrib(); }},
    // Per-fragment and rasterization state.
    {"glPointSize", [] { glPointSize(1); }},
    {"glLineWidth", [] { glLineWidth(1); }},
    {"glBlendFunc", [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }},
    {"glDepthFunc", [] { glDepthFunc(GL_LESS); }},
    {"glDepthMask", [] { glDepthMask(GL_TRUE); }},
    {"glCullFace", [] { glCullFace(GL_BACK); }},
    {"glFrontFace", [] { glFrontFace(GL_CCW); }},
    {"glPolygonMode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }},
    {"glHint", [] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }},
    {"glColorMask", [] { glColorMask(1, 1, 1, 1); }},
    {"glScissor", [] { glScissor(0, 0, 640, 480); }},
    {"glAlphaFunc", [] { glAlphaFunc(GL_GREATER, 0.5f); }},
    {"glLineStipple", [] { glLineStipple(1, 0xF0F0); }},
    {"glLogicOp", [] { glLogicOp(GL_COPY); }},
    {"glStencilFunc", [] { glStencilFunc(GL_ALWAYS, 0, 0xFF); }},
    {"glEnable(GL_DEPTH_TEST)", [] { enableKept(GL_DEPTH_TEST); }},
    {"glEnable(GL_CULL_FACE)", [] { enableKept(GL_CULL_FACE); }},
    {"glEnable(GL_BLEND)", [] { enableKept(GL_BLEND); }},
    {"glEnable(GL_SCISSOR_TEST)", [] { enableKept(GL_SCISSOR_TEST); }},
    {"glEnable(GL_LIGHTING)", [] { enableKept(GL_LIGHTING); }},
    {"glEnable(GL_NORMALIZE)", [] { enableKept(GL_NORMALIZE); }},
    {"glEnable(GL_COLOR_MATERIAL)", [] { enableKept(GL_COLOR_MATERIAL); }},
    {"glEnable(GL_FOG)", [] { enableKept(GL_FOG); }},
    {"glEnable(GL_ALPHA_TEST)", [] { enableKept(GL_ALPHA_TEST); }},
    {"glEnable(GL_LINE_STIPPLE)", [] { enableKept(GL_LINE_STIPPLE); }},
    {"glEnable(GL_LINE_SMOOTH)", [] { enableKept(GL_LINE_SMOOTH); }},
    {"glEnable(GL_POINT_SMOOTH)", [] { enableKept(GL_POINT_SMOOTH); }},
    {"glEnable(GL_POLYGON_SMOOTH)", [] { enableKept(GL_POLYGON_SMOOTH); }},
    {"glEnable(GL_TEXTURE_2D)", [] { enableKept(GL_TEXTURE_2D); }},
    // Immediate mode.
    {"glBegin(GL_POLYGON)", [] { glBegin(GL_POLYGON); glVertex2f(0, 0); glVertex2f(1, 0); glVertex2f(0, 1); glEnd(); }},
    {"glBegin(GL_QUADS)", [] { glBegin(GL_QUADS); glVertex2f(0, 0); glVertex2f(1, 0); glVertex2f(1, 1); glVertex2f(0, 1); glEnd(); }},
    {"glBegin(GL_QUAD_STRIP)", [] { glBegin(GL_QUAD_STRIP); glVertex2f(0, 0); glVertex2f(1, 0); glVertex2f(0, 1); glVertex2f(1, 1); glEnd(); }},
    {"glBegin(GL_LINE_LOOP)", [] { glBegin(GL_LINE_LOOP); glVertex2f(0, 0); glVertex2f(1, 0); glVertex2f(0, 1); glEnd(); }},
    {"glBegin(GL_POINTS)", [] { glBegin(GL_POINTS); glVertex2f(0, 0); glEnd(); }},
    {"glVertex2d", [] { glBegin(GL_LINES); glVertex2d(0, 0); glVertex2d(1, 1); glEnd(); }},
    {"glVertex3d", [] { glBegin(GL_LINES); glVertex3d(0, 0, 0); glVertex3d(1, 1, 1); glEnd(); }},
    {"glVertex2i", [] { glBegin(GL_LINES); glVertex2i(0, 0); glVertex2i(1, 1); glEnd(); }},
    {"glColor3ub", [] { glColor3ub(255, 0, 0); }},
    {"glColor3d", [] { glColor3d(1, 0, 0); }},
    {"glColor4fv", [] { glColor4fv(floats); }},
    {"glNormal3d", [] { glNormal3d(0, 0, 1); }},
    {"glTexCoord2f", [] { glBegin(GL_TRIANGLES); glTexCoord2f(0, 0); glVertex2f(0, 0); glTexCoord2f(1, 0); glVertex2f(1, 0); glTexCoord2f(0, 1); glVertex2f(0, 1); glEnd(); }},
    {"glEdgeFlag", [] { glEdgeFlag(GL_TRUE); }},
    {"glRectf", [] { glRectf(0, 0, 1, 1); }},
    // Lighting and materials.
    {"glLightfv", [] { glLightfv(GL_LIGHT0, GL_POSITION, floats); }},
    {"glLightf", [] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180); }},
    {"glLightModelfv", [] { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, floats); }},
    {"glLightModeli", [] { glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0); }},
    {"glMaterialfv", [] { glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, floats); }},
    {"glMaterialf", [] { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10); }},
    {"glColorMaterial", [] { glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE); }},
    {"glShadeModel", [] { glShadeModel(GL_SMOOTH); }},
    {"glFogf", [] { glFogf(GL_FOG_DENSITY, 1); }},
    {"glFogfv", [] { glFogfv(GL_FOG_COLOR, floats); }},
    {"glClipPlane", [] { glClipPlane(GL_CLIP_PLANE0, doubles); }},
    // Arrays, lists, pixels, textures.
    {"glVertexPointer", [] { glEnableClientState(GL_VERTEX_ARRAY); glVertexPointer(2, GL_FLOAT, 0, floats); glDrawArrays(GL_TRIANGLES, 0, 3); glDisableClientState(GL_VERTEX_ARRAY); }},
    {"glDrawElements", [] { static const GLushort index[3] = {0, 1, 2}; glEnableClientState(GL_VERTEX_ARRAY); glVertexPointer(2, GL_FLOAT, 0, floats); glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, index); glDisableClientState(GL_VERTEX_ARRAY); }},
    {"glNewList", [] { const GLuint list = glGenLists(1); glNewList(list, GL_COMPILE); glEndList(); glCallList(list); glDeleteLists(list, 1); }},
    {"glReadPixels", [] { glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels); }},
    {"glDrawPixels", [] { glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels); }},
    {"glRasterPos2f", [] { glRasterPos2f(0, 0); }},
    {"glBitmap", [] { glBitmap(0, 0, 0, 0, 0, 0, nullptr); }},
    {"glGenTextures", [] { glGenTextures(1, names); glBindTexture(GL_TEXTURE_2D, names[0]); glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); glDeleteTextures(1, names); }},
    {"glTexEnvi", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
    {"glGenBuffers", [] {
        // Zero is GL's name for no buffer, so the variable holds a valid name even before
        // glGenBuffers fills it.
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        // glBufferData and glVertexPointer both act on whichever buffer is bound, so the binding
        // comes before them.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // floats is an array, not a pointer, so sizeof gives all 16 * 4 = 64 bytes. The draw below
        // reads 3 vertices of 2 floats, 24 bytes.
        glBufferData(GL_ARRAY_BUFFER, sizeof floats, floats, GL_STATIC_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        // With a buffer bound, the last argument is a byte offset into it, so nullptr means its
        // start and not a null address.
        glVertexPointer(2, GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisableClientState(GL_VERTEX_ARRAY);
        // Without this, a later probe passing the address of floats to glVertexPointer would have
        // it taken as an offset into the buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &buffer);
    }},
    {"glTexGeni", [] { glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }},
    {"glRenderMode", [] { glRenderMode(GL_RENDER); }},
    {"glSelectBuffer", [] { static GLuint buffer[16]; glSelectBuffer(16, buffer); }},
    {"glInitNames", [] { glInitNames(); }},
    {"glMap1f", [] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, floats); }},
    {"glAccum", [] { glAccum(GL_LOAD, 1); }},
    // GLU.
    {"gluPerspective", [] { glPushMatrix(); gluPerspective(60, 4.0 / 3, 1, 100); glPopMatrix(); }},
    {"gluLookAt", [] { glPushMatrix(); gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0); glPopMatrix(); }},
    {"gluOrtho2D", [] { glPushMatrix(); gluOrtho2D(0, 1, 0, 1); glPopMatrix(); }},
    {"gluProject", [] { GLdouble x, y, z; gluProject(0, 0, 0, doubles, doubles, ints, &x, &y, &z); }},
    {"gluUnProject", [] { GLdouble x, y, z; gluUnProject(0, 0, 0, doubles, doubles, ints, &x, &y, &z); }},
    {"gluPickMatrix", [] { gluPickMatrix(0, 0, 1, 1, ints); }},
    {"gluErrorString", [] { gluErrorString(GL_NO_ERROR); }},
    {"gluNewQuadric", [] { GLUquadric* q = gluNewQuadric(); gluSphere(q, 1, 8, 8); gluDeleteQuadric(q); }},
    {"gluCylinder", [] { GLUquadric* q = gluNewQuadric(); gluCylinder(q, 1, 1, 1, 8, 1); gluDeleteQuadric(q); }},
    {"gluDisk", [] { GLUquadric* q = gluNewQuadric(); gluDisk(q, 0, 1, 8, 1); gluDeleteQuadric(q); }},
    {"gluBuild2DMipmaps", [] { gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels); }},
    // GLUT beyond the window and callbacks.
    {"glutGet(GLUT_ELAPSED_TIME)", [] { glutGet(GLUT_ELAPSED_TIME); }},
    {"glutGetModifiers", [] { glutGetModifiers(); }},
    {"glutPostRedisplay", [] { glutPostRedisplay(); }},
    {"glutSetWindowTitle", [] { glutSetWindowTitle("Probe"); }},
    {"glutSolidSphere", [] { glutSolidSphere(1, 8, 8); }},
    {"glutWireCube", [] { glutWireCube(1); }},
    {"glutSolidTeapot", [] { glutSolidTeapot(1); }},
    // glutBitmapCharacter and glutStrokeCharacter are not probed: their fonts
    // (glutBitmap8By13, glutStrokeRoman, ...) are missing, so a page that
    // names one does not link.
};

// The viewer is given a scene function to draw; this one adds no GL calls of its own that could
// blur what a probe did.
void drawNothing() {}

}  // namespace

extern "C" {
// C linkage keeps the name unmangled and EMSCRIPTEN_KEEPALIVE keeps the function from being
// dropped as unused, so JavaScript can call it. The count follows from the table's size, so a new
// row needs no change here.
EMSCRIPTEN_KEEPALIVE int quorvaneProbeCount() { return static_cast<int>(sizeof probes / sizeof probes[0]); }
// i must lie between 0 and quorvaneProbeCount() - 1. The result points at a string literal in the
// module's memory: the caller decodes it as a C string and must not free it.
EMSCRIPTEN_KEEPALIVE const char* quorvaneProbeName(int i) { return probes[i].name; }
// Takes the same range of i, and needs a current GL context for the GL rows. An exception from the
// probe passes on to the caller, and a GL error stays set until glGetError reads it.
EMSCRIPTEN_KEEPALIVE void quorvaneProbe(int i) { probes[i].call(); }
}

// Starts the viewer with the empty scene; no probe is run from here.
int main(int argc, char** argv) { return startViewer(argc, argv, drawNothing); }
