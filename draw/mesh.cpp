#include "draw/mesh.h"

#include "draw/checks.h"
#include "draw/emit.h"

namespace {

// Polygons at or beyond the array's end are never read, whatever polygonCount says.
int polygonsInUse(std::int32_t polygonCount) {
    return polygonCount < MeshMaxPolygons ? polygonCount : MeshMaxPolygons;
}

static_assert(MeshMaxVertices <= 32768, "every slot must be reachable by a non-negative int16 index");

// A polygon is drawable when its corners fit and every index used names a vertex
// slot. As an unsigned 16-bit value a negative index is above any slot too, so
// one comparison per corner covers both ends.
bool drawable(const MeshPolygon& polygon) {
    if (polygon.count > PolygonMaxIndices) return false;
    for (int k = 0; k < polygon.count; ++k) {
        if (static_cast<std::uint16_t>(polygon.indices[k]) >= MeshMaxVertices) return false;
    }
    return true;
}

// Each drawable polygon is one filled polygon whose corners go straight from
// the shared arrays to OpenGL: the calls and values of gathering them into a
// local list and filling that. Drawing large meshes is this loop, so it does
// nothing a hand-written glBegin/glVertex loop would not, apart from the check.
void drawFaceted(const Point3* vertices, const MeshPolygon* polygons, std::int32_t polygonCount) {
    TOOLKIT_CHECK(checkPolygonCount(polygonCount));
    const int inUse = polygonsInUse(polygonCount);
    for (int p = 0; p < inUse; ++p) {
        const MeshPolygon& polygon = polygons[p];
        if (!drawable(polygon)) {
            TOOLKIT_CHECK(reportSkippedPolygon(p, polygon));
            continue;
        }
        emitPrimitive(
            GL_POLYGON, [&polygon] { emitNormal(polygon.normal); }, polygon.count,
            [vertices, &polygon](int k) { emitVertex(vertices[polygon.indices[k]]); });
    }
}

}  // namespace

void drawFlatMesh(const FlatMesh* mesh) {
    TOOLKIT_OPERATION();
    drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount);
}

void drawSmoothMeshFaceted(const SmoothMesh* mesh) {
    TOOLKIT_OPERATION();
    drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount);
}

void drawSmoothMeshShaded(const SmoothMesh* mesh) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(checkPolygonCount(mesh->polygonCount));
    const Point3* vertices = mesh->vertices;
    const Vector4* normals = mesh->normals;
    const int inUse = polygonsInUse(mesh->polygonCount);
    for (int p = 0; p < inUse; ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        if (!drawable(polygon)) {
            TOOLKIT_CHECK(reportSkippedPolygon(p, polygon));
            continue;
        }
        const std::int16_t* indices = polygon.indices;
        emitPrimitive(GL_POLYGON, polygon.count, [vertices, normals, indices](int k) {
            emitNormal(normals[indices[k]]);
            emitVertex(vertices[indices[k]]);
        });
    }
}
