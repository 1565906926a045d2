// Internal to the toolkit: the one way every drawing operation reaches OpenGL.
// emitPrimitiveAround is the only place that opens and closes a primitive;
// emitVertex, emitColor, emitNormal and emitTexCoord are the only places that
// pass a vertex, a colour, a normal or a texture coordinate; emitTriangles is
// the only place that draws from arrays (a model's vertex buffer).
// With checks, every vertex and normal is looked at here for a NaN or
// infinite coordinate, whichever operation sent it.
#pragma once

#include <quorvane/gl.h>

#include <cstddef>

#include <quorvane/geom/values.h>

#include "draw/checks.h"

namespace quorvane {

inline void emitVertex(Point3 p) {
    TOOLKIT_CHECK(detail::checkFinite(p));
    glVertex3f(p.x, p.y, p.z);
}
inline void emitNormal(Vector4 n) {  // w is not passed
    TOOLKIT_CHECK(detail::checkFinite(n));
    glNormal3f(n.x, n.y, n.z);
}
inline void emitColor(Color3 c) { glColor3f(c.r, c.g, c.b); }
inline void emitTexCoord(float s, float t) { glTexCoord2f(s, t); }

// Draws count / 3 triangles from the arrays the caller has set up, their
// indices at indices (an offset into the bound index buffer, or memory).
inline void emitTriangles(std::size_t count, const void* indices) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
}

// One primitive of the given mode around what body() issues.
template <class Body>
inline void emitPrimitiveAround(GLenum mode, Body body) {
    glBegin(mode);
    body();
    glEnd();
}

// Calls each(i) for i = 0 .. count-1 in order; nothing for count <= 0.
template <class Each>
inline void forEachIndex(int count, Each each) {
    for (int i = 0; i < count; ++i) each(i);
}

// The same for at most 8 elements (the caller has checked count <= 8),
// written out: the corners of a mesh polygon, so drawing a mesh enters no
// loop per polygon. Kept for the row draw/drawSmoothMeshShaded (goal 1.05 of
// the hand loop, docs/performance.md): with forEachIndex it measured 1.03-1.06.
template <class Each>
inline void forEachCorner(int count, Each each) {
    if (count > 0) each(0);
    if (count > 1) each(1);
    if (count > 2) each(2);
    if (count > 3) each(3);
    if (count > 4) each(4);
    if (count > 5) each(5);
    if (count > 6) each(6);
    if (count > 7) each(7);
}

// One primitive: first(), then each(i) for i = 0 .. count-1 in order. For
// count <= 0 the primitive holds what first() issues only.
template <class First, class Each>
inline void emitPrimitive(GLenum mode, First first, int count, Each each) {
    emitPrimitiveAround(mode, [&] {
        first();
        forEachIndex(count, each);
    });
}

// The same for the corners of a mesh polygon (count <= 8).
template <class First, class Each>
inline void emitCorners(GLenum mode, First first, int count, Each each) {
    emitPrimitiveAround(mode, [&] {
        first();
        forEachCorner(count, each);
    });
}

// The same with nothing before the first element.
template <class Each>
inline void emitPrimitive(GLenum mode, int count, Each each) {
    emitPrimitive(mode, [] {}, count, each);
}

// One primitive over the vertices points[0 .. count-1].
inline void emitPrimitive(GLenum mode, const Point3* points, int count) {
    emitPrimitive(mode, count, [points](int i) { emitVertex(points[i]); });
}

}  // namespace quorvane
