// Immediate mode as scenes use it, on top of the browser's emulation of it.
// Every glBegin ... glEnd is gathered here and handed on at glEnd in the
// form the emulation draws correctly:
//   - GL_POLYGON becomes GL_TRIANGLE_FAN and GL_QUAD_STRIP GL_TRIANGLE_STRIP,
//     which fill the same (a polygon is convex); the emulation throws on the
//     first two.
//   - The emulation lays a primitive's vertex data out from the attributes of
//     its first vertex, so an attribute given once (a face normal, a colour set
//     once inside glBegin) corrupts the layout and nothing is drawn. Here each
//     vertex carries every attribute the primitive uses, with the value
//     current when it was given, as GL defines it.
//   - A colour given inside a primitive stays current after glEnd, as in GL.
//   - Under GL_LIGHTING each vertex is lit here (lighting.cpp) and handed on
//     with its lit colour.
//   - Under glShadeModel(GL_FLAT), which the emulation ignores, each line or
//     triangle takes the colour of its provoking vertex: the primitive goes on
//     as separate lines or triangles, every corner in that colour.
//   - Every form of glVertex, glColor and glNormal that GL has (the emulation
//     has only some, and none in double) comes here.
//   - glGetFloatv(GL_CURRENT_COLOR), which the emulation does not answer, is
//     answered with the colour kept here.
// Reached through the linker's --wrap: the program's objects call the
// __wrap_ functions, and __real_ names the emulation's own.
#include <GL/gl.h>

#include <vector>

#include "checks.h"
#include "lighting.h"

extern "C" {
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
GLboolean __real_glIsEnabled(GLenum cap);
void __real_glGetFloatv(GLenum name, GLfloat* values);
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

bool flatShading = false;
bool inPrimitive = false;
GLenum primitiveMode = GL_POINTS;
bool colorGivenInside = false;
std::vector<Vertex> vertices;
std::vector<Vertex> flatVertices;

GLenum drawableMode(GLenum mode) {
    if (mode == GL_POLYGON) return GL_TRIANGLE_FAN;
    if (mode == GL_QUAD_STRIP) return GL_TRIANGLE_STRIP;
    return mode;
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
        quorvane_web::trackCurrentColor(currentColor);
    }
}

void setNormal(GLfloat x, GLfloat y, GLfloat z) {
    currentNormal[0] = x;
    currentNormal[1] = y;
    currentNormal[2] = z;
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

void addVertex4(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    // The same point of projective space; w = 0 has no such point and is skipped.
    if (w != 0) addVertex(x / w, y / w, z / w);
}

// Adds vertex index of the primitive with the colour of vertex provoking.
void corner(int index, int provoking) {
    Vertex v = vertices[index];
    for (int k = 0; k < 4; ++k) v.color[k] = vertices[provoking].color[k];
    flatVertices.push_back(v);
}

// The corners of a flat-shaded primitive as separate lines or triangles,
// each in the colour of its provoking vertex (numbered from 0 here).
GLenum flatten(GLenum mode) {
    flatVertices.clear();
    const int n = static_cast<int>(vertices.size());
    switch (mode) {
    case GL_LINES:
        for (int i = 0; i + 1 < n; i += 2) corner(i, i + 1), corner(i + 1, i + 1);
        return GL_LINES;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (int i = 0; i + 1 < n; ++i) corner(i, i + 1), corner(i + 1, i + 1);
        if (mode == GL_LINE_LOOP && n > 1) corner(n - 1, 0), corner(0, 0);
        return GL_LINES;
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3) corner(i, i + 2), corner(i + 1, i + 2), corner(i + 2, i + 2);
        return GL_TRIANGLES;
    case GL_TRIANGLE_STRIP:
        for (int i = 0; i + 2 < n; ++i) corner(i, i + 2), corner(i + 1, i + 2), corner(i + 2, i + 2);
        return GL_TRIANGLES;
    case GL_TRIANGLE_FAN:
        for (int i = 1; i + 1 < n; ++i) corner(0, i + 1), corner(i, i + 1), corner(i + 1, i + 1);
        return GL_TRIANGLES;
    case GL_QUADS:
        for (int i = 0; i + 3 < n; i += 4) {
            const int p = i + 3;
            corner(i, p), corner(i + 1, p), corner(i + 2, p);
            corner(i, p), corner(i + 2, p), corner(i + 3, p);
        }
        return GL_TRIANGLES;
    case GL_QUAD_STRIP:
        for (int i = 0; i + 3 < n; i += 2) {
            const int p = i + 3;
            corner(i, p), corner(i + 1, p), corner(i + 3, p);
            corner(i, p), corner(i + 3, p), corner(i + 2, p);
        }
        return GL_TRIANGLES;
    case GL_POLYGON:
        for (int i = 1; i + 1 < n; ++i) corner(0, 0), corner(i, 0), corner(i + 1, 0);
        return GL_TRIANGLES;
    default:  // points have one colour each already
        flatVertices = vertices;
        return mode;
    }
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
    const bool lit = quorvane_web::lightingOn();
    if (lit) {
        quorvane_web::startLitPrimitive();
        for (Vertex& v : vertices) {
            GLfloat color[4];
            quorvane_web::lightVertex(v.position, v.normal, v.color, color);
            for (int k = 0; k < 4; ++k) v.color[k] = color[k];
        }
    }
    const bool perVertexColor = lit || colorGivenInside;
    GLenum mode = drawableMode(primitiveMode);
    const std::vector<Vertex>* drawn = &vertices;
    if (flatShading && perVertexColor && primitiveMode != GL_POINTS) {
        mode = flatten(primitiveMode);
        drawn = &flatVertices;
    }
    __real_glBegin(mode);
    for (const Vertex& v : *drawn) {
        if (perVertexColor) __real_glColor4f(v.color[0], v.color[1], v.color[2], v.color[3]);
        __real_glVertex3f(v.position[0], v.position[1], v.position[2]);
    }
    __real_glEnd();
    if (perVertexColor) __real_glColor4f(currentColor[0], currentColor[1], currentColor[2], currentColor[3]);
    if (colorGivenInside) quorvane_web::trackCurrentColor(currentColor);
}

void __wrap_glShadeModel(GLenum mode) { flatShading = mode == GL_FLAT; }

void __wrap_glEnable(GLenum cap) {
    if (quorvane_web::setLightingCapability(cap, true)) return;
    __real_glEnable(cap);
    quorvane_web::noteEnable(cap, __real_glIsEnabled(cap) != 0);
}

void __wrap_glDisable(GLenum cap) {
    if (!quorvane_web::setLightingCapability(cap, false)) __real_glDisable(cap);
}

GLboolean __wrap_glIsEnabled(GLenum cap) {
    const int kept = quorvane_web::lightingCapability(cap);
    return kept >= 0 ? static_cast<GLboolean>(kept) : __real_glIsEnabled(cap);
}

void __wrap_glGetFloatv(GLenum name, GLfloat* values) {
    if (name != GL_CURRENT_COLOR) return __real_glGetFloatv(name, values);
    for (int i = 0; i < 4; ++i) values[i] = currentColor[i];
}

}  // extern "C"

// Every other form of the per-vertex calls, in terms of the float ones. Integer
// colours and normals map to [0, 1] or [-1, 1] as GL converts them.
namespace {

constexpr GLfloat unsignedColor(GLubyte c) { return c / 255.0f; }
constexpr GLfloat unsignedColor(GLushort c) { return c / 65535.0f; }
constexpr GLfloat unsignedColor(GLuint c) { return static_cast<GLfloat>(c / 4294967295.0); }
constexpr GLfloat signedColor(GLbyte c) { return (2.0f * c + 1) / 255.0f; }
constexpr GLfloat signedColor(GLshort c) { return (2.0f * c + 1) / 65535.0f; }
constexpr GLfloat signedColor(GLint c) { return static_cast<GLfloat>((2.0 * c + 1) / 4294967295.0); }
constexpr GLfloat colorOf(GLbyte c) { return signedColor(c); }
constexpr GLfloat colorOf(GLshort c) { return signedColor(c); }
constexpr GLfloat colorOf(GLint c) { return signedColor(c); }
constexpr GLfloat colorOf(GLubyte c) { return unsignedColor(c); }
constexpr GLfloat colorOf(GLushort c) { return unsignedColor(c); }
constexpr GLfloat colorOf(GLuint c) { return unsignedColor(c); }
constexpr GLfloat colorOf(GLfloat c) { return c; }
constexpr GLfloat colorOf(GLdouble c) { return static_cast<GLfloat>(c); }
template <typename T>
constexpr GLfloat f(T v) {
    return static_cast<GLfloat>(v);
}

}  // namespace

#define QUORVANE_VERTEX_FORMS(suffix, T)                                                                          \
    void __wrap_glVertex2##suffix(T x, T y) { addVertex(f(x), f(y), 0); }                                        \
    void __wrap_glVertex3##suffix(T x, T y, T z) { addVertex(f(x), f(y), f(z)); }                                \
    void __wrap_glVertex4##suffix(T x, T y, T z, T w) { addVertex4(f(x), f(y), f(z), f(w)); }                    \
    void __wrap_glVertex2##suffix##v(const T* p) { addVertex(f(p[0]), f(p[1]), 0); }                             \
    void __wrap_glVertex3##suffix##v(const T* p) { addVertex(f(p[0]), f(p[1]), f(p[2])); }                       \
    void __wrap_glVertex4##suffix##v(const T* p) { addVertex4(f(p[0]), f(p[1]), f(p[2]), f(p[3])); }

#define QUORVANE_COLOR_FORMS(suffix, T)                                                                      \
    void __wrap_glColor3##suffix(T r, T g, T b) { setColor(colorOf(r), colorOf(g), colorOf(b), 1); }             \
    void __wrap_glColor4##suffix(T r, T g, T b, T a) { setColor(colorOf(r), colorOf(g), colorOf(b), colorOf(a)); } \
    void __wrap_glColor3##suffix##v(const T* c) { setColor(colorOf(c[0]), colorOf(c[1]), colorOf(c[2]), 1); }    \
    void __wrap_glColor4##suffix##v(const T* c) {                                                                \
        setColor(colorOf(c[0]), colorOf(c[1]), colorOf(c[2]), colorOf(c[3]));                                    \
    }

#define QUORVANE_NORMAL_FORMS(suffix, T)                                                                          \
    void __wrap_glNormal3##suffix(T x, T y, T z) { setNormal(colorOf(x), colorOf(y), colorOf(z)); }               \
    void __wrap_glNormal3##suffix##v(const T* n) { setNormal(colorOf(n[0]), colorOf(n[1]), colorOf(n[2])); }

extern "C" {
QUORVANE_VERTEX_FORMS(s, GLshort)
QUORVANE_VERTEX_FORMS(i, GLint)
QUORVANE_VERTEX_FORMS(f, GLfloat)
QUORVANE_VERTEX_FORMS(d, GLdouble)
QUORVANE_COLOR_FORMS(b, GLbyte)
QUORVANE_COLOR_FORMS(s, GLshort)
QUORVANE_COLOR_FORMS(i, GLint)
QUORVANE_COLOR_FORMS(ub, GLubyte)
QUORVANE_COLOR_FORMS(us, GLushort)
QUORVANE_COLOR_FORMS(ui, GLuint)
QUORVANE_COLOR_FORMS(f, GLfloat)
QUORVANE_COLOR_FORMS(d, GLdouble)
QUORVANE_NORMAL_FORMS(b, GLbyte)
QUORVANE_NORMAL_FORMS(s, GLshort)
QUORVANE_NORMAL_FORMS(i, GLint)
QUORVANE_NORMAL_FORMS(f, GLfloat)
QUORVANE_NORMAL_FORMS(d, GLdouble)
}  // extern "C"
