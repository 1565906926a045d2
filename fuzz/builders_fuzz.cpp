// The mesh builders on any parameters: sizes of any float bits, slices and
// stacks of any int32. A call must build exactly what the guide says or,
// with parameters out of range, nothing: counts 0 and not one array entry
// written. Everything past the documented counts is poisoned before the call,
// so a write there is reported; what is built must be sound (corners in
// range, finite coordinates, unit outward normals) and draw without fault.
//
// Input: builder (u8: sphere, box, cylinder), form (u8: flat, smooth), caps
// (u8, low bit), fold (u8: low bit folds slices and stacks into
// -4199 .. 4199, so the counts that fit come up often), three sizes (f32),
// slices (i32), stacks (i32).
#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <GL/gl.h>

#include <quorvane/draw/mesh.h>
#include <quorvane/draw/mesh_builders.h>

#include "fail.h"
#include "guarded_mesh.h"
#include "input.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

FlatMesh* const flat = guardedMesh<FlatMesh>();
SmoothMesh* const smooth = guardedMesh<SmoothMesh>();

// What the guide says a call makes: the counts, or nothing (built false).
struct Expected {
    bool built;
    long long vertices, polygons;
};

bool sizeOk(float size) { return std::isfinite(size) && size >= 0; }

Expected expected(int builder, bool smoothForm, bool caps, const float size[3], int slices, int stacks) {
    long long vertices = 0, polygons = 0;
    switch (builder) {
    case 0:
        if (!sizeOk(size[0]) || slices < 3 || stacks < 2) return {false, 0, 0};
        vertices = static_cast<long long>(slices) * (stacks - 1) + 2;
        polygons = static_cast<long long>(slices) * stacks;
        break;
    case 1:
        if (!sizeOk(size[0]) || !sizeOk(size[1]) || !sizeOk(size[2])) return {false, 0, 0};
        vertices = smoothForm ? 24 : 8;
        polygons = 6;
        break;
    default:
        if (!sizeOk(size[0]) || !sizeOk(size[1]) || slices < 3) return {false, 0, 0};
        vertices = 2LL * slices + (caps ? (smoothForm ? 2LL * slices + 2 : 2) : 0);
        polygons = (caps ? 3LL : 1LL) * slices;
        break;
    }
    if (vertices > MeshMaxVertices || polygons > MeshMaxPolygons) return {false, 0, 0};
    return {true, vertices, polygons};
}

// Makes every entry from `from` on unwritable (and readable again before it).
template <typename T>
void poisonFrom(T* array, int size, long long from) {
    ASAN_UNPOISON_MEMORY_REGION(array, sizeof(T) * size);
    if (from < size) ASAN_POISON_MEMORY_REGION(array + from, sizeof(T) * (size - from));
}

bool finite(Point3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void checkUnitNormal(Vector4 n, const char* what) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || n.w != 1.0f) fuzzFail(what);
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    if (std::fabs(length - 1) > 1e-5) fuzzFail(what);
}

template <typename Mesh>
void checkBuilt(const Mesh& mesh, const Expected& e) {
    if (mesh.vertexCount != e.vertices || mesh.polygonCount != e.polygons) fuzzFail("counts other than the guide's");
    for (int i = 0; i < mesh.vertexCount; ++i)
        if (!finite(mesh.vertices[i])) fuzzFail("a vertex not finite");
    for (int p = 0; p < mesh.polygonCount; ++p) {
        const MeshPolygon& polygon = mesh.polygons[p];
        if (polygon.count != 3 && polygon.count != 4) fuzzFail("a polygon of neither 3 nor 4 corners");
        double cx = 0, cy = 0, cz = 0;
        for (int k = 0; k < PolygonMaxIndices; ++k) {
            const int i = polygon.indices[k];
            if (k >= polygon.count) {
                if (i != 0) fuzzFail("an unused index slot not 0");
                continue;
            }
            if (i < 0 || i >= mesh.vertexCount) fuzzFail("a corner outside the vertices built");
            cx += mesh.vertices[i].x;
            cy += mesh.vertices[i].y;
            cz += mesh.vertices[i].z;
        }
        checkUnitNormal(polygon.normal, "a face normal not of unit length");
        // Every shape surrounds the origin: an outward face leans away from it
        // (a shape of size 0 has its corners at the origin).
        if (polygon.normal.x * cx + polygon.normal.y * cy + polygon.normal.z * cz < 0) fuzzFail("a face turned inward");
    }
}

void checkVertexNormals(const SmoothMesh& mesh) {
    for (int i = 0; i < mesh.vertexCount; ++i) checkUnitNormal(mesh.normals[i], "a vertex normal not of unit length");
}
void checkVertexNormals(const FlatMesh&) {}

template <typename Mesh>
bool build(Mesh* mesh, int builder, bool caps, const float size[3], int slices, int stacks) {
    switch (builder) {
    case 0: return buildSphere(mesh, size[0], slices, stacks);
    case 1: return buildBox(mesh, size[0], size[1], size[2]);
    default: return buildCylinder(mesh, size[0], size[1], slices, caps);
    }
}

void drawBuilt(FlatMesh* mesh) { drawFlatMesh(mesh); }
void drawBuilt(SmoothMesh* mesh) {
    drawSmoothMeshFaceted(mesh);
    drawSmoothMeshShaded(mesh);
}

template <typename Mesh>
void run(Mesh* mesh, int builder, bool smoothForm, bool caps, const float size[3], int slices, int stacks) {
    const Expected e = expected(builder, smoothForm, caps, size, slices, stacks);
    // Out of range, no entry may be written; in range, none past the counts.
    poisonFrom(mesh->vertices, MeshMaxVertices, e.vertices);
    poisonFrom(mesh->polygons, MeshMaxPolygons, e.polygons);
    if constexpr (std::is_same_v<Mesh, SmoothMesh>) poisonFrom(mesh->normals, MeshMaxVertices, e.vertices);
    mesh->vertexCount = 7;
    mesh->polygonCount = 7;
    const bool built = build(mesh, builder, caps, size, slices, stacks);
    if (built != e.built) fuzzFail(built ? "built what the guide says is out of range" : "refused what the guide says fits");
    if (!built) {
        if (mesh->vertexCount != 0 || mesh->polygonCount != 0) fuzzFail("a refusal left counts other than 0");
        return;
    }
    checkBuilt(*mesh, e);
    checkVertexNormals(*mesh);
    resetStandIn(GlMode::Trace);
    drawBuilt(mesh);
    if (glState.inPrimitive) fuzzFail("a built mesh left a primitive open");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int builder = in.u8() % 3;
    const bool smoothForm = in.u8() & 1;
    const bool caps = in.u8() & 1;
    const bool fold = in.u8() & 1;
    const float sizes[3] = {in.f32(), in.f32(), in.f32()};
    int slices = in.i32(), stacks = in.i32();
    if (fold) {
        slices %= 4200;
        stacks %= 4200;
    }
    if (smoothForm)
        run(smooth, builder, true, caps, sizes, slices, stacks);
    else
        run(flat, builder, false, caps, sizes, slices, stacks);
    return 0;
}
