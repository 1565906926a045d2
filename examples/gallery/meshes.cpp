#include "meshes.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <quorvane/geom/types.h>

using namespace quorvane;

namespace {

Vector4 toVector(Point3 p) { return makeVector4(p.x, p.y, p.z); }

// Appends a polygon over the given vertices; its normal is the normalised cross
// product of its first two edges, so it points out of the counter-clockwise side.
template <typename Mesh>
void addFace(Mesh* mesh, std::initializer_list<int> corners) {
    MeshPolygon& polygon = mesh->polygons[mesh->polygonCount++];
    polygon.count = 0;
    for (int index : corners) polygon.indices[polygon.count++] = static_cast<std::int16_t>(index);
    const Vector4 a = toVector(mesh->vertices[polygon.indices[0]]);
    const Vector4 b = toVector(mesh->vertices[polygon.indices[1]]);
    const Vector4 c = toVector(mesh->vertices[polygon.indices[2]]);
    polygon.normal = normalize(cross(subtract(b, a), subtract(c, a)));
    // Both shapes surround the origin, so an outward face has its normal along its
    // first corner; an inward one would vanish under back-face culling.
    if (dot(polygon.normal, a) <= 0) {
        std::fprintf(stderr, "gallery: polygon %d is wound inward\n", mesh->polygonCount - 1);
        std::abort();
    }
}

}  // namespace

void buildCube(FlatMesh* mesh, float half) {
    // Corner i has x, y, z positive where bits 0, 1, 2 of i are set.
    mesh->vertexCount = 8;
    for (int i = 0; i < 8; ++i) {
        mesh->vertices[i] = makePoint3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    }
    mesh->polygonCount = 0;
    addFace(mesh, {5, 1, 3, 7});  // +X
    addFace(mesh, {0, 4, 6, 2});  // -X
    addFace(mesh, {6, 7, 3, 2});  // +Y
    addFace(mesh, {0, 1, 5, 4});  // -Y
    addFace(mesh, {4, 5, 7, 6});  // +Z
    addFace(mesh, {1, 0, 2, 3});  // -Z
}

void buildSphere(SmoothMesh* mesh, float radius, int slices, int stacks) {
    const float pi = 3.14159265f;
    // Vertex 0 is the north pole, then stacks - 1 rings of slices vertices, then the south pole.
    int n = 0;
    mesh->vertices[n++] = makePoint3(0, radius, 0);
    for (int ring = 1; ring < stacks; ++ring) {
        const float down = pi * static_cast<float>(ring) / static_cast<float>(stacks);
        for (int s = 0; s < slices; ++s) {
            const float around = 2 * pi * static_cast<float>(s) / static_cast<float>(slices);
            const Vector4 out = transform(multiply(rotationY(around), rotationZ(down)), makeVector4(0, radius, 0));
            mesh->vertices[n++] = makePoint3(out.x, out.y, out.z);
        }
    }
    const int south = n;
    mesh->vertices[n++] = makePoint3(0, -radius, 0);
    mesh->vertexCount = n;
    for (int i = 0; i < n; ++i) mesh->normals[i] = normalize(toVector(mesh->vertices[i]));

    auto at = [slices](int ring, int s) { return 1 + (ring - 1) * slices + s % slices; };
    mesh->polygonCount = 0;
    for (int s = 0; s < slices; ++s) {
        addFace(mesh, {0, at(1, s), at(1, s + 1)});
        for (int ring = 1; ring + 1 < stacks; ++ring) {
            addFace(mesh, {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1), at(ring, s + 1)});
        }
        addFace(mesh, {south, at(stacks - 1, s + 1), at(stacks - 1, s)});
    }
}
