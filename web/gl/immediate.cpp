// Immediate mode into the batch: glBegin ... glEnd with every form of
// glVertex, glColor, glNormal and glTexCoord that GL 1.x has, and the client
// arrays (glVertexPointer ... glDrawArrays, glDrawElements), which draw as a
// glBegin ... glEnd over the same vertices would; from the scene's own buffer
// objects they are drawn by WebGL from those buffers (buffers.cpp).
//
// Each vertex goes into the batch as it is given, in eye coordinates; glEnd
// adds the indices that draw the primitive as triangles, lines or points:
//   - GL_POLYGON, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP and GL_TRIANGLE_STRIP
//     as triangles of the same winding (a polygon is convex, as GL requires);
//   - GL_LINE_STRIP and GL_LINE_LOOP as separate lines;
//   - an incomplete last triangle, quad or line is dropped, as GL drops it.
// Under glShadeModel(GL_FLAT) a lit or many-coloured primitive goes in as
// separate triangles or lines, each corner in the colour of the provoking
// vertex (WebGL 1 interpolates every colour).
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "web/gl/state.h"

namespace quorvane_web {

namespace {

GLubyte toByte(GLfloat c) {
    const GLfloat clamped = c < 0 ? 0 : c > 1 ? 1 : c;
    return static_cast<GLubyte>(std::lround(clamped * 255.0f));
}

void setColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    gl.color[0] = r;
    gl.color[1] = g;
    gl.color[2] = b;
    gl.color[3] = a;
    for (int i = 0; i < 4; ++i) gl.colorBytes[i] = toByte(gl.color[i]);
    if (gl.primitive.open) {
        gl.primitive.colorGiven = true;
    } else {
        trackCurrentColor();
    }
}

void setNormal(GLfloat x, GLfloat y, GLfloat z) {
    gl.normal[0] = x;
    gl.normal[1] = y;
    gl.normal[2] = z;
}

void setTexCoord(GLfloat s, GLfloat t) {
    gl.texCoord[0] = s;
    gl.texCoord[1] = t;
}

void addVertex(GLfloat x, GLfloat y, GLfloat z) {
    if (!gl.primitive.open) return;  // GL ignores a vertex outside glBegin ... glEnd
    Vertex& v = *gl.batch.vertices.grow(1);
    const bool lit = gl.lighting.on;
    if (gl.primitive.space != 0) {
        // In the space of the matrix the shader applies: as given.
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] = z;
        if (lit) std::copy(gl.normal, gl.normal + 3, v.normal);
    } else {
        const GLfloat* m = modelViewMatrix().m;
        v.position[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        v.position[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        v.position[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
        const GLfloat w = m[3] * x + m[7] * y + m[11] * z + m[15];
        if (w != 1 && w != 0) {
            for (GLfloat& c : v.position) c /= w;
        }
        if (lit) {
            updateNormalMatrix();
            const GLfloat* n = gl.normalMatrix;
            const GLfloat* g = gl.normal;
            v.normal[0] = n[0] * g[0] + n[1] * g[1] + n[2] * g[2];
            v.normal[1] = n[3] * g[0] + n[4] * g[1] + n[5] * g[2];
            v.normal[2] = n[6] * g[0] + n[7] * g[1] + n[8] * g[2];
            if (gl.primitive.flatLit) gl.givenColors.insert(gl.givenColors.end(), gl.color, gl.color + 4);
        }
    }
    std::copy(gl.colorBytes, gl.colorBytes + 4, v.color);
    if (gl.textures.active()) *gl.batch.texCoords.grow(1) = TexCoord{gl.texCoord[0], gl.texCoord[1]};
}

// Where the vertices of a primitive about to begin go: as given, in the
// space of the model-view matrix, when it is the batch's base; in eye space,
// moved here, otherwise, until one matrix has drawn SpaceAdoptVertices of
// them, which then becomes the base. So a glTranslatef per point costs a
// move per vertex and never a draw, and a large mesh under one matrix is
// handed over as it is.
std::uint32_t spaceOfPrimitive() {
    Batch& b = gl.batch;
    const unsigned version = gl.modelViewVersion;
    if (gl.primitive.flatLit) return 0;  // lit on the CPU, in eye space
    if (version == b.baseVersion) return b.baseSpace;
    if (version != b.candidateVersion) {
        b.candidateVersion = version;
        b.candidateVertices = 0;
    }
    if (b.baseVersion != 0 && b.candidateVertices < SpaceAdoptVertices) return 0;
    updateNormalMatrix();
    Space space;
    space.modelView = modelViewMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) space.normalMatrix[c * 3 + r] = gl.normalMatrix[r * 3 + c];
    b.spaces.push_back(space);
    b.baseVersion = version;
    b.baseSpace = static_cast<std::uint32_t>(b.spaces.size() - 1);
    return b.baseSpace;
}

void addVertex4(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    // The same point of projective space; w = 0 has no such point and is skipped.
    if (w != 0) addVertex(x / w, y / w, z / w);
}

GLenum runMode(GLenum mode) {
    switch (mode) {
    case GL_POINTS: return GL_POINTS;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP: return GL_LINES;
    default: return GL_TRIANGLES;
    }
}

// Appends the indices of the run (a new one, or the last if it draws the same way).
std::uint32_t* indicesFor(GLenum mode, bool lit, std::uint32_t space, std::uint32_t count) {
    Batch& b = gl.batch;
    if (b.runs.empty()) drawSoon();
    if (b.runs.empty() || b.runs.back().mode != mode || b.runs.back().lit != lit || b.runs.back().space != space) {
        b.runs.push_back(Run{mode, lit, space, static_cast<std::uint32_t>(b.indices.size()), 0});
    }
    b.runs.back().indexCount += count;
    return b.indices.grow(count);
}

// The indices of n vertices from first on, drawn as mode; the number of them.
std::uint32_t indexCount(GLenum mode, std::uint32_t n) {
    switch (mode) {
    case GL_POINTS: return n;
    case GL_LINES: return n / 2 * 2;
    case GL_LINE_STRIP: return n >= 2 ? 2 * (n - 1) : 0;
    case GL_LINE_LOOP: return n >= 2 ? 2 * n : 0;
    case GL_TRIANGLES: return n / 3 * 3;
    case GL_QUADS: return n / 4 * 6;
    case GL_QUAD_STRIP: return n >= 4 ? (n / 2 - 1) * 6 : 0;
    default: return n >= 3 ? 3 * (n - 2) : 0;  // strips, fans and polygons
    }
}

void writeIndices(GLenum mode, std::uint32_t f, std::uint32_t n, std::uint32_t* out) {
    switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_TRIANGLES:
        for (std::uint32_t i = 0, end = indexCount(mode, n); i < end; ++i) *out++ = f + i;
        return;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (std::uint32_t i = 0; i + 1 < n; ++i) *out++ = f + i, *out++ = f + i + 1;
        if (mode == GL_LINE_LOOP) *out++ = f + n - 1, *out++ = f;
        return;
    case GL_TRIANGLE_STRIP:
        // Every other triangle turned back, so all keep the strip's winding.
        for (std::uint32_t i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) {
                *out++ = f + i, *out++ = f + i + 1, *out++ = f + i + 2;
            } else {
                *out++ = f + i + 1, *out++ = f + i, *out++ = f + i + 2;
            }
        }
        return;
    case GL_QUADS:
        for (std::uint32_t i = 0; i + 3 < n; i += 4) {
            *out++ = f + i, *out++ = f + i + 1, *out++ = f + i + 2;
            *out++ = f + i, *out++ = f + i + 2, *out++ = f + i + 3;
        }
        return;
    case GL_QUAD_STRIP:
        for (std::uint32_t i = 0; i + 3 < n; i += 2) {
            *out++ = f + i, *out++ = f + i + 1, *out++ = f + i + 3;
            *out++ = f + i, *out++ = f + i + 3, *out++ = f + i + 2;
        }
        return;
    default:  // GL_TRIANGLE_FAN, GL_POLYGON
        for (std::uint32_t i = 1; i + 1 < n; ++i) *out++ = f, *out++ = f + i, *out++ = f + i + 1;
        return;
    }
}

// The corners of a flat-shaded primitive as separate lines or triangles, each
// with the vertex whose colour it takes (GL's provoking vertex: the last of
// each line, triangle or quad, the first of a polygon), counted from 0.
struct Corner {
    std::uint32_t vertex, provoking;
};
void flatCorners(GLenum mode, std::uint32_t n, std::vector<Corner>& out) {
    auto add = [&out](std::uint32_t v, std::uint32_t p) { out.push_back(Corner{v, p}); };
    switch (mode) {
    case GL_LINES:
        for (std::uint32_t i = 0; i + 1 < n; i += 2) add(i, i + 1), add(i + 1, i + 1);
        return;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (std::uint32_t i = 0; i + 1 < n; ++i) add(i, i + 1), add(i + 1, i + 1);
        if (mode == GL_LINE_LOOP) add(n - 1, 0), add(0, 0);
        return;
    case GL_TRIANGLES:
        for (std::uint32_t i = 0; i + 2 < n; i += 3) add(i, i + 2), add(i + 1, i + 2), add(i + 2, i + 2);
        return;
    case GL_TRIANGLE_STRIP:
        for (std::uint32_t i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) {
                add(i, i + 2), add(i + 1, i + 2);
            } else {
                add(i + 1, i + 2), add(i, i + 2);
            }
            add(i + 2, i + 2);
        }
        return;
    case GL_TRIANGLE_FAN:
        for (std::uint32_t i = 1; i + 1 < n; ++i) add(0, i + 1), add(i, i + 1), add(i + 1, i + 1);
        return;
    case GL_QUADS:
        for (std::uint32_t i = 0; i + 3 < n; i += 4) {
            const std::uint32_t p = i + 3;
            add(i, p), add(i + 1, p), add(i + 2, p), add(i, p), add(i + 2, p), add(i + 3, p);
        }
        return;
    case GL_QUAD_STRIP:
        for (std::uint32_t i = 0; i + 3 < n; i += 2) {
            const std::uint32_t p = i + 3;
            add(i, p), add(i + 1, p), add(i + 3, p), add(i, p), add(i + 3, p), add(i + 2, p);
        }
        return;
    default:  // GL_POLYGON
        for (std::uint32_t i = 1; i + 1 < n; ++i) add(0, 0), add(i, 0), add(i + 1, 0);
        return;
    }
}

// A flat-shaded primitive: its corners as vertices of their own, each in the
// colour of its provoking vertex (lit on the CPU when lighting is on).
void endFlat(GLenum mode, std::uint32_t first, std::uint32_t n) {
    Batch& b = gl.batch;
    std::vector<Corner> corners;
    flatCorners(mode, n, corners);
    if (gl.primitive.flatLit) {
        for (std::uint32_t i = 0; i < n; ++i) lightOnCpu(b.vertices[first + i], &gl.givenColors[4 * i]);
    }
    const std::uint32_t copies = static_cast<std::uint32_t>(b.vertices.size());
    for (const Corner& c : corners) {
        Vertex v = b.vertices[first + c.vertex];
        const Vertex& p = b.vertices[first + c.provoking];
        std::copy(p.color, p.color + 4, v.color);
        *b.vertices.grow(1) = v;
        if (gl.textures.active()) *b.texCoords.grow(1) = b.texCoords[first + c.vertex];
    }
    const std::uint32_t count = static_cast<std::uint32_t>(corners.size());
    std::uint32_t* out = indicesFor(runMode(mode), false, gl.primitive.space, count);
    for (std::uint32_t k = 0; k < count; ++k) out[k] = copies + k;
}

// Whether a flat-shaded primitive's corners may differ in colour.
bool coloursDiffer(std::uint32_t first, std::uint32_t n) {
    const Vertex* v = gl.batch.vertices.data() + first;
    for (std::uint32_t i = 1; i < n; ++i)
        if (!std::equal(v[i].color, v[i].color + 4, v[0].color)) return true;
    return false;
}

void begin(GLenum mode) {
    if (gl.primitive.open) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (mode > GL_POLYGON) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // A full batch is drawn between primitives, never inside one.
    if (gl.batch.vertices.size() >= BatchVertices) flush();
    gl.primitive.open = true;
    gl.primitive.mode = mode;
    gl.primitive.firstVertex = static_cast<std::uint32_t>(gl.batch.vertices.size());
    gl.primitive.flatLit = gl.flatShading && gl.lighting.on && mode != GL_POINTS;
    gl.primitive.colorGiven = false;
    gl.primitive.space = spaceOfPrimitive();
    gl.givenColors.clear();
}

void end() {
    if (!gl.primitive.open) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    gl.primitive.open = false;
    const GLenum mode = gl.primitive.mode;
    const std::uint32_t first = gl.primitive.firstVertex;
    const std::uint32_t n = static_cast<std::uint32_t>(gl.batch.vertices.size()) - first;
    const std::uint32_t count = indexCount(mode, n);
    if (count > 0) {
        if (gl.flatShading && mode != GL_POINTS && (gl.primitive.flatLit || coloursDiffer(first, n))) {
            endFlat(mode, first, n);
        } else {
            writeIndices(mode, first, n, indicesFor(runMode(mode), gl.lighting.on, gl.primitive.space, count));
        }
    }
    if (gl.primitive.space == 0) gl.batch.candidateVertices += n;
    // A colour given inside the primitive stays current, as in GL.
    if (gl.primitive.colorGiven) trackCurrentColor();
}

ClientArray* clientArray(GLenum array) {
    switch (array) {
    case GL_VERTEX_ARRAY: return &gl.vertexArray;
    case GL_COLOR_ARRAY: return &gl.colorArray;
    case GL_NORMAL_ARRAY: return &gl.normalArray;
    case GL_TEXTURE_COORD_ARRAY: return &gl.texCoordArray;
    default: return nullptr;
    }
}

int typeSize(GLenum type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    case GL_DOUBLE: return 8;
    default: return 4;
    }
}

// Component k of element i, as a float; colours of integer types map to
// [0, 1] as GL converts them.
GLfloat component(const ClientArray& a, GLint i, int k, bool color) {
    const int stride = a.stride != 0 ? a.stride : a.size * typeSize(a.type);
    const char* at = static_cast<const char*>(a.pointer) + static_cast<long>(i) * stride + k * typeSize(a.type);
    switch (a.type) {
    case GL_BYTE: return color ? (2.0f * *reinterpret_cast<const GLbyte*>(at) + 1) / 255.0f : *reinterpret_cast<const GLbyte*>(at);
    case GL_UNSIGNED_BYTE: return color ? *reinterpret_cast<const GLubyte*>(at) / 255.0f : *reinterpret_cast<const GLubyte*>(at);
    case GL_SHORT: return *reinterpret_cast<const GLshort*>(at);
    case GL_UNSIGNED_SHORT: return color ? *reinterpret_cast<const GLushort*>(at) / 65535.0f : *reinterpret_cast<const GLushort*>(at);
    case GL_INT: return static_cast<GLfloat>(*reinterpret_cast<const GLint*>(at));
    case GL_UNSIGNED_INT: return static_cast<GLfloat>(*reinterpret_cast<const GLuint*>(at));
    case GL_DOUBLE: return static_cast<GLfloat>(*reinterpret_cast<const GLdouble*>(at));
    default: return *reinterpret_cast<const GLfloat*>(at);
    }
}

// glArrayElement: element i of every array that is on, the vertex last.
void arrayElement(GLint i) {
    if (gl.colorArray.on) {
        setColor(component(gl.colorArray, i, 0, true), component(gl.colorArray, i, 1, true),
                 component(gl.colorArray, i, 2, true), gl.colorArray.size > 3 ? component(gl.colorArray, i, 3, true) : 1);
    }
    if (gl.normalArray.on) {
        setNormal(component(gl.normalArray, i, 0, false), component(gl.normalArray, i, 1, false),
                  component(gl.normalArray, i, 2, false));
    }
    if (gl.texCoordArray.on) {
        setTexCoord(component(gl.texCoordArray, i, 0, false),
                    gl.texCoordArray.size > 1 ? component(gl.texCoordArray, i, 1, false) : 0);
    }
    if (gl.vertexArray.on) {
        const GLfloat x = component(gl.vertexArray, i, 0, false), y = component(gl.vertexArray, i, 1, false);
        const GLfloat z = gl.vertexArray.size > 2 ? component(gl.vertexArray, i, 2, false) : 0;
        if (gl.vertexArray.size > 3) {
            addVertex4(x, y, z, component(gl.vertexArray, i, 3, false));
        } else {
            addVertex(x, y, z);
        }
    }
}

void setPointer(GLenum array, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (insidePrimitive()) return;
    ClientArray* a = clientArray(array);
    if (size < 1 || size > 4 || stride < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    a->size = size;
    a->type = type;
    a->stride = stride;
    a->pointer = pointer;
    a->buffer = gl.buffers.array;
}

}  // namespace

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

void glBegin(GLenum mode) { begin(mode); }
void glEnd() { end(); }

void glShadeModel(GLenum mode) {
    if (insidePrimitive()) return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) {
        setError(GL_INVALID_ENUM);
        return;
    }
    gl.flatShading = mode == GL_FLAT;
}

void glEnableClientState(GLenum array) {
    if (ClientArray* a = clientArray(array)) a->on = true;
}
void glDisableClientState(GLenum array) {
    if (ClientArray* a = clientArray(array)) a->on = false;
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setPointer(GL_VERTEX_ARRAY, size, type, stride, pointer);
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setPointer(GL_COLOR_ARRAY, size, type, stride, pointer);
}
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    setPointer(GL_NORMAL_ARRAY, 3, type, stride, pointer);
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setPointer(GL_TEXTURE_COORD_ARRAY, size, type, stride, pointer);
}
void glArrayElement(GLint i) { arrayElement(i); }

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    if (drawFromBuffers(mode, first, count, 0, nullptr)) return;
    begin(mode);
    for (GLint i = 0; i < count; ++i) arrayElement(first + i);
    end();
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    if (drawFromBuffers(mode, 0, count, type, indices)) return;
    begin(mode);
    for (GLsizei i = 0; i < count; ++i) {
        if (type == GL_UNSIGNED_BYTE) {
            arrayElement(static_cast<const GLubyte*>(indices)[i]);
        } else if (type == GL_UNSIGNED_SHORT) {
            arrayElement(static_cast<const GLushort*>(indices)[i]);
        } else {
            arrayElement(static_cast<GLint>(static_cast<const GLuint*>(indices)[i]));
        }
    }
    end();
}

}  // extern "C"

// Every form of the per-vertex calls, in terms of the float ones. Integer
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

#define QUORVANE_VERTEX_FORMS(suffix, T)                                                                      \
    void glVertex2##suffix(T x, T y) { addVertex(f(x), f(y), 0); }                                           \
    void glVertex3##suffix(T x, T y, T z) { addVertex(f(x), f(y), f(z)); }                                   \
    void glVertex4##suffix(T x, T y, T z, T w) { addVertex4(f(x), f(y), f(z), f(w)); }                       \
    void glVertex2##suffix##v(const T* p) { addVertex(f(p[0]), f(p[1]), 0); }                                \
    void glVertex3##suffix##v(const T* p) { addVertex(f(p[0]), f(p[1]), f(p[2])); }                          \
    void glVertex4##suffix##v(const T* p) { addVertex4(f(p[0]), f(p[1]), f(p[2]), f(p[3])); }                \
    void glTexCoord1##suffix(T s) { setTexCoord(f(s), 0); }                                                  \
    void glTexCoord2##suffix(T s, T t) { setTexCoord(f(s), f(t)); }                                          \
    void glTexCoord3##suffix(T s, T t, T) { setTexCoord(f(s), f(t)); }                                       \
    void glTexCoord4##suffix(T s, T t, T, T) { setTexCoord(f(s), f(t)); }                                    \
    void glTexCoord1##suffix##v(const T* c) { setTexCoord(f(c[0]), 0); }                                     \
    void glTexCoord2##suffix##v(const T* c) { setTexCoord(f(c[0]), f(c[1])); }                               \
    void glTexCoord3##suffix##v(const T* c) { setTexCoord(f(c[0]), f(c[1])); }                               \
    void glTexCoord4##suffix##v(const T* c) { setTexCoord(f(c[0]), f(c[1])); }

#define QUORVANE_COLOR_FORMS(suffix, T)                                                                      \
    void glColor3##suffix(T r, T g, T b) { setColor(colorOf(r), colorOf(g), colorOf(b), 1); }                \
    void glColor4##suffix(T r, T g, T b, T a) { setColor(colorOf(r), colorOf(g), colorOf(b), colorOf(a)); }  \
    void glColor3##suffix##v(const T* c) { setColor(colorOf(c[0]), colorOf(c[1]), colorOf(c[2]), 1); }       \
    void glColor4##suffix##v(const T* c) { setColor(colorOf(c[0]), colorOf(c[1]), colorOf(c[2]), colorOf(c[3])); }

#define QUORVANE_NORMAL_FORMS(suffix, T)                                                                     \
    void glNormal3##suffix(T x, T y, T z) { setNormal(colorOf(x), colorOf(y), colorOf(z)); }                 \
    void glNormal3##suffix##v(const T* n) { setNormal(colorOf(n[0]), colorOf(n[1]), colorOf(n[2])); }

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
