// Internal to the toolkit: the few OpenGL calls every drawing operation ends in.
// Each emit* call that takes a mode is one complete glBegin ... glEnd pair.
// Every vertex and normal passes here, so with checks a NaN or infinite
// coordinate is reported here, whichever operation sent it.
#pragma once

#include <GL/gl.h>

#include "draw/checks.h"
#include "geom/values.h"

inline void emitVertex(Point3 p) {
    TOOLKIT_CHECK(checkFinite(p));
    glVertex3f(p.x, p.y, p.z);
}
inline void emitNormal(Vector4 n) {
    TOOLKIT_CHECK(checkFinite(n));
    glNormal3f(n.x, n.y, n.z);
}
inline void emitColor(Color3 c) { glColor3f(c.r, c.g, c.b); }

// Calls each(i) for i = 0 .. count-1 in order; nothing for count <= 0.
// Two calls per pass: the loop's own compare and branch cost half as much per
// vertex, and where the compiler happens to place the loop matters much less.
// (A one-vertex loop that straddled a 32-byte boundary ran up to 20% slower
// than the same loop aligned; this form is as fast as an aligned hand loop.)
template <class Each>
inline void forEachIndex(int count, Each each) {
    int i = 0;
    for (; i + 1 < count; i += 2) {
        each(i);
        each(i + 1);
    }
    if (i < count) each(i);
}

// Emits the vertices of points[0 .. count-1] in order; nothing for count <= 0.
inline void emitVertices(const Point3* points, int count) {
    forEachIndex(count, [points](int i) { emitVertex(points[i]); });
}

// One primitive of the given mode over points[0 .. count-1]; empty for count <= 0.
inline void emitPrimitive(GLenum mode, const Point3* points, int count) {
    glBegin(mode);
    emitVertices(points, count);
    glEnd();
}
