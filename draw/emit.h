// Internal to the toolkit: the one way every drawing operation reaches OpenGL.
// emitPrimitive (and emitCorners, its form for a mesh polygon) is the only
// place that opens and closes a primitive;
// emitVertex, emitColor and emitNormal are the only places that pass a vertex,
// a colour or a normal.
// With checks, every vertex and normal is looked at here for a NaN or
// infinite coordinate, whichever operation sent it.
#pragma once

#include <GL/gl.h>

#include "draw/checks.h"
#include "geom/values.h"

inline void emitVertex(Point3 p) {
    TOOLKIT_CHECK(checkFinite(p));
    glVertex3f(p.x, p.y, p.z);
}
inline void emitNormal(Vector4 n) {  // w is not passed
    TOOLKIT_CHECK(checkFinite(n));
    glNormal3f(n.x, n.y, n.z);
}
inline void emitColor(Color3 c) { glColor3f(c.r, c.g, c.b); }

// One primitive: glBegin(mode), first(), each(i) for i = 0 .. count-1 in
// order, glEnd(). For count <= 0 the primitive holds what first() issues only.
// The loop makes two calls per pass (see docs/performance.md).
template <class First, class Each>
inline void emitPrimitive(GLenum mode, First first, int count, Each each) {
    glBegin(mode);
    first();
    int i = 0;
    for (; i + 1 < count; i += 2) {
        each(i);
        each(i + 1);
    }
    if (i < count) each(i);
    glEnd();
}

// The same for at most 8 elements, the corners of a mesh polygon (the caller
// has checked count <= 8): the loop is unrolled, so drawing a mesh enters no
// loop per polygon.
template <class First, class Each>
inline void emitCorners(GLenum mode, First first, int count, Each each) {
    glBegin(mode);
    first();
#pragma GCC unroll 8
    for (int i = 0; i < 8 && i < count; ++i) each(i);
    glEnd();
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
