// The mesh drawing operations on records whose every field read comes from the
// input: polygon counts of any int32, corner counts of any int32, any int16
// indices, any float bits. A polygon whose count is above PolygonMaxIndices or
// whose used index is outside 0 .. MeshMaxVertices-1 must be skipped; nothing
// at or beyond polygonCount, nor past the polygon array, may be read.
//
// Input: form (u8: flat, smooth faceted, smooth shaded), polygonCount (i32),
// vertexCount (i32), the number of distinct polygons (u8, 1 + n % 16), then
// each polygon as count (i32), 8 indices (i16), normal (4 x f32); the rest is
// a pool of floats cycled over every vertex and vertex normal. The polygons in
// use repeat the distinct ones in turn.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

#include <quorvane/draw/mesh.h>

#include "fail.h"
#include "guarded_mesh.h"
#include "input.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

constexpr int MaxDistinct = 16;

FlatMesh* const flat = guardedMesh<FlatMesh>();
SmoothMesh* const smooth = guardedMesh<SmoothMesh>();

bool drawable(const MeshPolygon& p) {
    if (p.count > PolygonMaxIndices) return false;
    for (int k = 0; k < p.count; ++k)
        if (p.indices[k] < 0 || p.indices[k] >= MeshMaxVertices) return false;
    return true;
}

// Makes polygons[inUse ..] unreadable; they belong to no polygon in use.
void poisonUnused(MeshPolygon* polygons, int inUse) {
    ASAN_UNPOISON_MEMORY_REGION(polygons, sizeof(MeshPolygon) * MeshMaxPolygons);
    ASAN_POISON_MEMORY_REGION(polygons + inUse, sizeof(MeshPolygon) * (MeshMaxPolygons - inUse));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int form = in.u8() % 3;
    const std::int32_t polygonCount = in.i32();
    const std::int32_t vertexCount = in.i32();
    const int distinct = 1 + in.u8() % MaxDistinct;
    MeshPolygon polygons[MaxDistinct];
    for (int d = 0; d < distinct; ++d) {
        polygons[d].count = in.i32();
        for (auto& index : polygons[d].indices) index = in.i16();
        polygons[d].normal = Vector4{in.f32(), in.f32(), in.f32(), in.f32()};
    }
    FloatPool pool(in);

    const int inUse = polygonCount < 0 ? 0 : polygonCount > MeshMaxPolygons ? MeshMaxPolygons : polygonCount;
    const bool shaded = form == 2;
    Point3* vertices = form == 0 ? flat->vertices : smooth->vertices;
    MeshPolygon* meshPolygons = form == 0 ? flat->polygons : smooth->polygons;
    if (form == 0) {
        flat->vertexCount = vertexCount;
        flat->polygonCount = polygonCount;
    } else {
        smooth->vertexCount = vertexCount;
        smooth->polygonCount = polygonCount;
    }
    for (int v = 0; v < MeshMaxVertices; ++v) vertices[v] = Point3{pool.next(), pool.next(), pool.next()};
    if (form != 0)
        for (auto& n : smooth->normals) n = Vector4{pool.next(), pool.next(), pool.next(), pool.next()};
    poisonUnused(meshPolygons, inUse);
    for (int p = 0; p < inUse; ++p) meshPolygons[p] = polygons[p % distinct];

    // What must be drawn: each drawable polygon in use, in order.
    CallTrace expected;
    for (int p = 0; p < inUse; ++p) {
        const MeshPolygon& polygon = polygons[p % distinct];
        if (!drawable(polygon)) continue;
        expected.begin(GL_POLYGON);
        if (!shaded) expected.normal(polygon.normal.x, polygon.normal.y, polygon.normal.z);
        for (int k = 0; k < polygon.count; ++k) {
            const int i = polygon.indices[k];
            if (shaded) expected.normal(smooth->normals[i].x, smooth->normals[i].y, smooth->normals[i].z);
            expected.vertex(vertices[i].x, vertices[i].y, vertices[i].z);
        }
        expected.end();
    }

    resetStandIn(GlMode::Trace);
    switch (form) {
    case 0: drawFlatMesh(flat); break;
    case 1: drawSmoothMeshFaceted(smooth); break;
    default: drawSmoothMeshShaded(smooth); break;
    }
    if (glState.inPrimitive) fuzzFail("a mesh left a primitive open");
    if (glTrace.hash != expected.hash) fuzzFail("the mesh drew other polygons than its drawable ones");
    return 0;
}
