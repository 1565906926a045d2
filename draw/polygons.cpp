#include <quorvane/draw/polygons.h>

#include "draw/checks.h"
#include "draw/emit.h"

namespace quorvane {

void fillPolygon(const Point3* points, int count, Color3 color) {
    TOOLKIT_COUNTED_OPERATION(count);
    emitColor(color);
    emitPrimitive(GL_POLYGON, points, count);
}

void fillPolygon(const Point3* points, const Color3* colors, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    // The colour goes before its vertex because OpenGL gives a vertex the colour current at that
    // moment.
    emitPrimitive(GL_POLYGON, count, [points, colors](int i) {
        emitColor(colors[i]);
        emitVertex(points[i]);
    });
}

void fillPolygon(const Point3* points, int count, Vector4 normal) {
    TOOLKIT_COUNTED_OPERATION(count);
    // The normal taken by reference: a copy in the lambda was split into
    // floats, one kept on the stack across glBegin (docs/performance.md).
    emitPrimitive(GL_POLYGON, [&normal] { emitNormal(normal); }, count, [points](int i) { emitVertex(points[i]); });
}

void fillPolygon(const Point3* points, const Vector4* normals, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    emitPrimitive(GL_POLYGON, count, [points, normals](int i) {
        emitNormal(normals[i]);
        emitVertex(points[i]);
    });
}

}  // namespace quorvane
