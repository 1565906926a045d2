#include "draw/mesh.h"

#include "draw/polygons.h"

namespace {

// Room for one polygon's corners; more than PolygonMaxIndices.
constexpr int ScratchSize = 32;
static_assert(PolygonMaxIndices <= ScratchSize, "a polygon must fit the scratch lists");

// Polygons at or beyond the array's end are never read, whatever polygonCount says.
int polygonsInUse(std::int32_t polygonCount) {
    return polygonCount < MeshMaxPolygons ? polygonCount : MeshMaxPolygons;
}

// A polygon is drawable when its corners fit and every index used names a vertex slot.
bool drawable(const MeshPolygon& polygon) {
    if (polygon.count > PolygonMaxIndices) return false;
    for (int k = 0; k < polygon.count; ++k) {
        if (polygon.indices[k] < 0 || polygon.indices[k] >= MeshMaxVertices) return false;
    }
    return true;
}

void gather(const Point3* vertices, const MeshPolygon& polygon, Point3* points) {
    for (int k = 0; k < polygon.count; ++k) points[k] = vertices[polygon.indices[k]];
}

void gather(const Vector4* normals, const MeshPolygon& polygon, Vector4* list) {
    for (int k = 0; k < polygon.count; ++k) list[k] = normals[polygon.indices[k]];
}

void drawFaceted(const Point3* vertices, const MeshPolygon* polygons, std::int32_t polygonCount) {
    Point3 points[ScratchSize];
    for (int p = 0; p < polygonsInUse(polygonCount); ++p) {
        if (!drawable(polygons[p])) continue;
        gather(vertices, polygons[p], points);
        fillPolygon(points, polygons[p].count, polygons[p].normal);
    }
}

}  // namespace

void drawFlatMesh(const FlatMesh* mesh) { drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount); }

void drawSmoothMeshFaceted(const SmoothMesh* mesh) {
    drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount);
}

void drawSmoothMeshShaded(const SmoothMesh* mesh) {
    Point3 points[ScratchSize];
    Vector4 normals[ScratchSize];
    for (int p = 0; p < polygonsInUse(mesh->polygonCount); ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        if (!drawable(polygon)) continue;
        gather(mesh->vertices, polygon, points);
        gather(mesh->normals, polygon, normals);
        fillPolygon(points, normals, polygon.count);
    }
}
