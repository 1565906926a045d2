#include <quorvane/draw/mesh.h>

#include <cstring>

#include "draw/checks.h"
#include "draw/emit.h"

namespace quorvane {

namespace {

// The polygons drawn: none for a negative polygonCount, and never one at or
// beyond the array's end, whatever polygonCount says.
int polygonsInUse(std::int32_t polygonCount) {
    if (polygonCount < 0) return 0;
    return polygonCount < MeshMaxPolygons ? polygonCount : MeshMaxPolygons;
}

static_assert(MeshMaxVertices <= 32768 && (MeshMaxVertices & (MeshMaxVertices - 1)) == 0,
              "slot numbers must be exactly the 16-bit values without the bits above them");
static_assert(sizeof(MeshPolygon::indices) == 16, "the indices are read as two 8-byte words");

// For each count 0..8, the bits no slot number has (as an unsigned 16-bit
// value a negative index has the top one), in each index lane the count uses:
// lanes 0-3 and 4-7, each four read as one 8-byte word.
struct OutsideBits {
    std::uint16_t low[PolygonMaxIndices + 1][4], high[PolygonMaxIndices + 1][4];
};
constexpr OutsideBits makeOutsideBits() {
    OutsideBits t{};
    const auto outside = static_cast<std::uint16_t>(~(MeshMaxVertices - 1));
    for (int count = 0; count <= PolygonMaxIndices; ++count)
        for (int k = 0; k < count; ++k) (k < 4 ? t.low[count][k] : t.high[count][k - 4]) = outside;
    return t;
}
constexpr OutsideBits outsideBits = makeOutsideBits();

// Whether the first count indices (count 0..8) all name a vertex slot: the
// record's eight indices against the bits for the count, with no branch per
// corner. Kept for the rows draw/drawFlatMesh and draw/drawSmoothMeshShaded
// (goal 1.05 of the hand loop, docs/performance.md): a loop over the corners
// measured 1.15-1.24 at -O2 and 1.03-1.06 at -O3.
bool indicesInRange(const MeshPolygon& polygon, unsigned count) {
    std::uint64_t index[2], low, high;
    std::memcpy(index, polygon.indices, sizeof index);
    std::memcpy(&low, outsideBits.low[count], sizeof low);
    std::memcpy(&high, outsideBits.high[count], sizeof high);
    return ((index[0] & low) | (index[1] & high)) == 0;
}

// A polygon is skipped when its count is above PolygonMaxIndices or an index
// it uses names no vertex slot. A negative count uses no index and draws an
// empty polygon, as a loop up to it would.
bool skipped(const MeshPolygon& polygon, int count) {
    if (static_cast<unsigned>(count) <= static_cast<unsigned>(PolygonMaxIndices))
        return !indicesInRange(polygon, static_cast<unsigned>(count));
    return count > 0;
}

// Each drawable polygon is one filled polygon whose corners go straight from
// the shared arrays to OpenGL: the calls and values of gathering them into a
// local list and filling that. Drawing large meshes is this loop, so it does
// nothing a hand-written glBegin/glVertex loop would not, apart from the check.
void drawFaceted(const Point3* vertices, const MeshPolygon* polygons, std::int32_t polygonCount) {
    TOOLKIT_CHECK(detail::checkPolygonCount(polygonCount));
    const MeshPolygon* const end = polygons + polygonsInUse(polygonCount);
    for (const MeshPolygon* next = polygons; next < end; ++next) {
        const MeshPolygon& polygon = *next;
        const int count = polygon.count;
        if (skipped(polygon, count)) {
            TOOLKIT_CHECK(detail::reportSkippedPolygon(static_cast<int>(next - polygons), polygon));
            continue;
        }
        emitCorners(
            GL_POLYGON, [&polygon] { emitNormal(polygon.normal); }, count,
            [vertices, &polygon](int k) { emitVertex(vertices[polygon.indices[k]]); });
    }
}

// A null mesh draws nothing (reported with checks) instead of being read.
bool noMesh(const void* mesh) {
    if (mesh != nullptr) return false;
    TOOLKIT_CHECK(detail::reportNullMesh());
    return true;
}

}  // namespace

void drawFlatMesh(const FlatMesh* mesh) {
    TOOLKIT_OPERATION();
    if (noMesh(mesh)) return;
    drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount);
}

void drawSmoothMeshFaceted(const SmoothMesh* mesh) {
    TOOLKIT_OPERATION();
    if (noMesh(mesh)) return;
    drawFaceted(mesh->vertices, mesh->polygons, mesh->polygonCount);
}

void drawSmoothMeshShaded(const SmoothMesh* mesh) {
    TOOLKIT_OPERATION();
    if (noMesh(mesh)) return;
    TOOLKIT_CHECK(detail::checkPolygonCount(mesh->polygonCount));
    const Point3* vertices = mesh->vertices;
    const Vector4* normals = mesh->normals;
    const MeshPolygon* const end = mesh->polygons + polygonsInUse(mesh->polygonCount);
    for (const MeshPolygon* next = mesh->polygons; next < end; ++next) {
        const MeshPolygon& polygon = *next;
        const int count = polygon.count;
        if (skipped(polygon, count)) {
            TOOLKIT_CHECK(detail::reportSkippedPolygon(static_cast<int>(next - mesh->polygons), polygon));
            continue;
        }
        const std::int16_t* indices = polygon.indices;
        // The index read once: the GL calls between could change memory the
        // compiler cannot see, so a second read is a second load.
        emitCorners(GL_POLYGON, [] {}, count, [vertices, normals, indices](int k) {
            const int i = indices[k];
            emitNormal(normals[i]);
            emitVertex(vertices[i]);
        });
    }
}

}  // namespace quorvane
