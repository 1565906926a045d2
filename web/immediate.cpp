// Immediate mode as the toolkit uses it, on top of the browser's emulation of
// it. Every glBegin ... glEnd is gathered here and handed on at glEnd in the
// form the emulation draws correctly:
//   - GL_POLYGON becomes GL_TRIANGLE_FAN and GL_QUAD_STRIP GL_TRIANGLE_STRIP,
//     which fill the same (the toolkit's polygons are convex); the emulation
//     throws on the first two.
//   - The emulation lays a primitive's vertex data out from the attributes of
//     its first vertex, so an attribute given once (a face normal, a colour set
//     once inside glBegin) corrupts the layout and nothing is drawn. Here each
//     vertex carries every attribute the primitive uses, with the value
//     current when it was given, as GL defines it.
//   - A colour given inside a primitive stays current after glEnd, as in GL.
//   - GL_COLOR_MATERIAL, which the emulation ignores, is kept here: while it
//     is on, the current colour is handed on as the material's colour(s), so
//     lit scenes that colour with glColor show their colours. A primitive is
//     lit with the colour current at its first vertex.
// Reached through the linker's --wrap: the toolkit's objects call the
// __wrap_ functions, and __real_ names the emulation's own.
#include <GL/gl.h>

#include <vector>

extern "C" {
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __real_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
}

namespace {

struct Vertex {
    GLfloat color[4];
    GLfloat normal[3];
    GLfloat position[3];
};

// GL's initial current colour and normal.
GLfloat currentColor[4] = {1, 1, 1, 1};
GLfloat currentNormal[3] = {0, 0, 1};
// Once a program sets a normal, every vertex carries one, so lighting sees it
// even where the normal was set before glBegin.
bool normalsInUse = false;

bool colorMaterial = false;
GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;

bool inPrimitive = false;
GLenum primitiveMode = GL_POINTS;
bool colorGivenInside = false;
std::vector<Vertex> vertices;

GLenum drawableMode(GLenum mode) {
    if (mode == GL_POLYGON) return GL_TRIANGLE_FAN;
    if (mode == GL_QUAD_STRIP) return GL_TRIANGLE_STRIP;
    return mode;
}

// The emulation takes GL_AMBIENT and GL_DIFFUSE, not the two together.
void trackColor(const GLfloat color[4]) {
    if (!colorMaterial) return;
    if (colorMaterialMode == GL_AMBIENT || colorMaterialMode == GL_AMBIENT_AND_DIFFUSE) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
    }
    if (colorMaterialMode == GL_DIFFUSE || colorMaterialMode == GL_AMBIENT_AND_DIFFUSE) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    }
}

void setColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    currentColor[0] = r;
    currentColor[1] = g;
    currentColor[2] = b;
    currentColor[3] = a;
    if (inPrimitive) {
        colorGivenInside = true;
    } else {
        __real_glColor4f(r, g, b, a);
        trackColor(currentColor);
    }
}

void addVertex(GLfloat x, GLfloat y, GLfloat z) {
    if (!inPrimitive) return;  // GL ignores a vertex outside glBegin ... glEnd
    Vertex v{};
    for (int i = 0; i < 4; ++i) v.color[i] = currentColor[i];
    for (int i = 0; i < 3; ++i) v.normal[i] = currentNormal[i];
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    vertices.push_back(v);
}

}  // namespace

extern "C" {

void __wrap_glBegin(GLenum mode) {
    inPrimitive = true;
    primitiveMode = mode;
    colorGivenInside = false;
    vertices.clear();
}

void __wrap_glEnd() {
    if (!inPrimitive) return;
    inPrimitive = false;
    if (vertices.empty()) return;  // an empty primitive draws nothing
    if (colorGivenInside) trackColor(vertices.front().color);
    __real_glBegin(drawableMode(primitiveMode));
    for (const Vertex& v : vertices) {
        if (colorGivenInside) __real_glColor4f(v.color[0], v.color[1], v.color[2], v.color[3]);
        if (normalsInUse) __real_glNormal3f(v.normal[0], v.normal[1], v.normal[2]);
        __real_glVertex3f(v.position[0], v.position[1], v.position[2]);
    }
    __real_glEnd();
    if (colorGivenInside) {
        __real_glColor4f(currentColor[0], currentColor[1], currentColor[2], currentColor[3]);
        trackColor(currentColor);
    }
}

void __wrap_glVertex3f(GLfloat x, GLfloat y, GLfloat z) { addVertex(x, y, z); }
void __wrap_glVertex2f(GLfloat x, GLfloat y) { addVertex(x, y, 0); }
void __wrap_glVertex3fv(const GLfloat* p) { addVertex(p[0], p[1], p[2]); }

void __wrap_glColor3f(GLfloat r, GLfloat g, GLfloat b) { setColor(r, g, b, 1); }
void __wrap_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { setColor(r, g, b, a); }
void __wrap_glColor3fv(const GLfloat* c) { setColor(c[0], c[1], c[2], 1); }

// Kept here only: the emulation takes a normal as vertex data even outside a
// primitive, and the current normal goes out with each vertex at glEnd.
void __wrap_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    currentNormal[0] = x;
    currentNormal[1] = y;
    currentNormal[2] = z;
    normalsInUse = true;
}
void __wrap_glNormal3fv(const GLfloat* n) { __wrap_glNormal3f(n[0], n[1], n[2]); }

void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);

void __wrap_glEnable(GLenum cap) {
    if (cap != GL_COLOR_MATERIAL) return __real_glEnable(cap);
    colorMaterial = true;
    trackColor(currentColor);
}

void __wrap_glDisable(GLenum cap) {
    if (cap != GL_COLOR_MATERIAL) return __real_glDisable(cap);
    colorMaterial = false;
}

// Only the front-and-back form: the emulation has one material for both sides.
void __wrap_glColorMaterial(GLenum, GLenum mode) {
    colorMaterialMode = mode;
    trackColor(currentColor);
}

}  // extern "C"
