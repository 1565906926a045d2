#include "draw/polygons.h"

#include "draw/checks.h"
#include "draw/emit.h"

// The colour forms call glColor3f directly rather than through setColor: the
// same call, without a call and a trip of the colour through memory per vertex.

void fillPolygon(const Point3* points, int count, Color3 color) {
    TOOLKIT_COUNTED_OPERATION(count);
    emitColor(color);
    emitPrimitive(GL_POLYGON, points, count);
}

void fillPolygon(const Point3* points, const Color3* colors, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    glBegin(GL_POLYGON);
    forEachIndex(count, [points, colors](int i) {
        emitColor(colors[i]);
        emitVertex(points[i]);
    });
    glEnd();
}

void fillPolygon(const Point3* points, int count, Vector4 normal) {
    TOOLKIT_COUNTED_OPERATION(count);
    glBegin(GL_POLYGON);
    emitNormal(normal);
    emitVertices(points, count);
    glEnd();
}

void fillPolygon(const Point3* points, const Vector4* normals, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    glBegin(GL_POLYGON);
    forEachIndex(count, [points, normals](int i) {
        emitNormal(normals[i]);
        emitVertex(points[i]);
    });
    glEnd();
}
