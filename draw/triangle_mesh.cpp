// Triangle meshes: the shapes with texture coordinates, the records made
// into triangles, and drawing a mesh as it is each frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <quorvane/draw/model.h>
#include <quorvane/geom/angles.h>
#include <quorvane/geom/fmath.h>
#include <quorvane/geom/vector.h>

#include "draw/checks.h"
#include "draw/emit.h"
#include "draw/mesh_data.h"
#include "draw/textures.h"

namespace quorvane {

namespace detail {

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

// Returns the first fault found, worded to follow "it" or "its" in a report, or an empty string
// for a mesh that can be drawn. The array sizes are settled before the indices, and the indices
// before the values. Empty normals, texCoords and colors pass, since drawTriangles does without
// them.
std::string meshFault(const TriangleMesh& mesh) {
    const std::size_t n = mesh.positions.size();
    if (n > std::numeric_limits<std::uint32_t>::max()) return "it has more vertices than 32-bit indices reach";
    if (!mesh.normals.empty() && mesh.normals.size() != n)
        return "it has " + std::to_string(mesh.normals.size()) + " normals for " + std::to_string(n) + " positions";
    if (!mesh.texCoords.empty() && mesh.texCoords.size() != n)
        return "it has " + std::to_string(mesh.texCoords.size()) + " texture coordinates for " + std::to_string(n) +
               " positions";
    if (!mesh.colors.empty() && mesh.colors.size() != n)
        return "it has " + std::to_string(mesh.colors.size()) + " colours for " + std::to_string(n) + " positions";
    if (mesh.indices.size() % 3 != 0)
        return "it has " + std::to_string(mesh.indices.size()) + " indices, not three for each triangle";
    // As each non-empty array has n entries by now, an index below n is in range for all of them.
    // drawTriangles and sharedNormals rely on this and test no index themselves. With no
    // positions, even index 0 is refused.
    for (std::size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= n)
            return "its index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) +
                   ", and there are " + std::to_string(n) + " positions";
    for (std::size_t i = 0; i < n; ++i) {
        const Point3 p = mesh.positions[i];
        if (!finite(p.x) || !finite(p.y) || !finite(p.z))
            return "its position " + std::to_string(i) + " has a NaN or infinite coordinate";
    }
    // Only x, y and z are looked at, and a normal's length is not: one of length 0 or 5 passes.
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
        const Vector4 v = mesh.normals[i];
        if (!finite(v.x) || !finite(v.y) || !finite(v.z))
            return "its normal " + std::to_string(i) + " has a NaN or infinite coordinate";
    }
    // Values outside 0 to 1 pass, here and for the colours below; they need only be finite.
    for (std::size_t i = 0; i < mesh.texCoords.size(); ++i)
        if (!finite(mesh.texCoords[i].x) || !finite(mesh.texCoords[i].y))
            return "its texture coordinate " + std::to_string(i) + " is NaN or infinite";
    for (std::size_t i = 0; i < mesh.colors.size(); ++i) {
        const Color3 c = mesh.colors[i];
        if (!finite(c.r) || !finite(c.g) || !finite(c.b))
            return "its colour " + std::to_string(i) + " has a NaN or infinite channel";
    }
    return "";
}

// The cross product of the edges a to b and a to c. It points to the side from which a, b, c run
// counter-clockwise, and its length is twice the triangle's area: (0, 0, 0), (1, 0, 0), (0, 1, 0)
// give (0, 0, 1). Working in double keeps products of large floats from overflowing.
Normal triangleNormal(Point3 a, Point3 b, Point3 c) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return Normal{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

Vector4 unitNormal(Normal n) {
    // Scaled first by its largest part, so that no square overflows.
    const double largest = std::max(std::max(std::fabs(n.x), std::fabs(n.y)), std::fabs(n.z));
    // A zero sum, from triangles without area or normals that cancel out, gives a zero vector
    // instead of a division by 0. Written as !(largest > 0), the test also holds when largest is
    // NaN.
    if (!(largest > 0) || !std::isfinite(largest)) return Vector4{0, 0, 0, 1};
    // (0, 3, 4) becomes (0, 0.75, 1), whose length is 1.25, and so (0, 0.6, 0.8). One part is now
    // 1 or -1, so the length cannot be 0.
    const double x = n.x / largest, y = n.y / largest, z = n.z / largest;
    const double length = std::sqrt(x * x + y * y + z * z);
    return Vector4{static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length), 1};
}

// Gives each vertex the direction of the sum of its triangles' normals. They are added before
// being made unit length, so a triangle counts in proportion to its area. Vertices are told apart
// by index, not by place: two at the same point are not blended, and an edge between them stays
// sharp.
std::vector<Vector4> sharedNormals(const TriangleMesh& mesh) {
    std::vector<Normal> sums(mesh.positions.size());
    const auto& p = mesh.positions;
    // Comparing t + 2 with the size, rather than t with the size minus 2, keeps the unsigned
    // arithmetic from wrapping when there are no indices.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Normal n = triangleNormal(p[a], p[b], p[c]);
        for (std::uint32_t corner : {a, b, c}) sums[corner] = sums[corner] + n;
    }
    std::vector<Vector4> normals(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) normals[i] = unitNormal(sums[i]);
    return normals;
}

Bounds3 boundsOf(const std::vector<Point3>& points) {
    if (points.empty()) return Bounds3{};
    // Starting from a real point, not from zeros, keeps the origin out of the box: the single
    // point (5, 5, 5) gives a min and a max of (5, 5, 5).
    Bounds3 b{points[0], points[0]};
    for (const Point3& p : points) {
        b.min = Point3{std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = Point3{std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

}  // namespace detail

namespace {

// NaN fails the first comparison. A size of 0 passes, so it gives a flattened mesh rather than an
// empty one.
bool drawableSize(float size) { return size >= 0 && std::isfinite(size); }

void addTriangle(TriangleMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// A mesh polygon the drawing calls draw: count within 0 .. 8, every index
// used naming a vertex slot.
bool drawable(const MeshPolygon& polygon) {
    // Tested before the loop, which reads that many entries of indices.
    if (polygon.count > PolygonMaxIndices) return false;
    for (int k = 0; k < polygon.count; ++k)
        if (polygon.indices[k] < 0 || polygon.indices[k] >= MeshMaxVertices) return false;
    return true;
}

// Clamps the record's own count to 0 .. MeshMaxPolygons, so that a wrong one cannot lead the loops
// past the polygons.
int polygonsInUse(std::int32_t polygonCount) {
    return polygonCount < 0 ? 0 : std::min<std::int32_t>(polygonCount, MeshMaxPolygons);
}

}  // namespace

// Builds the vertices row by row from north to south, then joins the rows by index. There are 2 *
// slices + (stacks - 1) * (slices + 1) vertices and 2 * slices * (stacks - 1) triangles: 4 slices
// and 2 stacks make 13 and 8. A size or count out of range gives an empty mesh.
TriangleMesh makeSphereMesh(float radius, int slices, int stacks) {
    TriangleMesh mesh;
    if (!drawableSize(radius) || slices < 3 || stacks < 2) return mesh;
    // Angles as float steps from pi, their sines and cosines in double rounded
    // to float, as the builders take them: the same bits everywhere.
    const float slicesF = static_cast<float>(slices), stacksF = static_cast<float>(stacks);
    // Adds the vertex of row r (0 the north pole, stacks the south) at u across the map: u = 0.5
    // faces +Z, u = 0.75 faces +X. The normal is found first and the position scaled from it, so
    // the normal keeps its unit length even for radius 0.
    auto vertex = [&](int r, float u) {
        const float polar = Pi * static_cast<float>(r) / stacksF;  // from the north pole
        const float around = 2.0f * Pi * u - Pi;                    // from -Z toward -X, +Z, +X
        const float across = floatSin(polar);
        const Vector4 n{across * floatSin(around), floatCos(polar), across * floatCos(around), 1};
        mesh.positions.push_back(Point3{radius * n.x, radius * n.y, radius * n.z});
        mesh.normals.push_back(n);
        mesh.texCoords.push_back(Point2{u, 1.0f - static_cast<float>(r) / stacksF});
    };
    // The north pole once per slice, in the middle of its slice of the map;
    // then the rings, slices + 1 each; then the south pole once per slice.
    for (int j = 0; j < slices; ++j) vertex(0, (static_cast<float>(j) + 0.5f) / slicesF);
    // The extra vertex closes each ring where it began, but with u = 1 instead of 0. Sharing one
    // vertex there would squeeze the whole picture backwards into the last slice.
    for (int r = 1; r < stacks; ++r)
        for (int j = 0; j <= slices; ++j) vertex(r, static_cast<float>(j) / slicesF);
    for (int j = 0; j < slices; ++j) vertex(stacks, (static_cast<float>(j) + 0.5f) / slicesF);
    const auto s = static_cast<std::uint32_t>(slices);
    // Index of vertex j of ring r, for r from 1 to stacks - 1, after the s north pole vertices.
    // With 4 slices, ring(1, 0) is 4, ring(1, 4) is 8 and ring(2, 0) is 9. It must follow the
    // order in which the vertices were added above.
    auto ring = [&](int r, int j) { return s + static_cast<std::uint32_t>(r - 1) * (s + 1) + static_cast<std::uint32_t>(j); };
    const std::uint32_t south = s + static_cast<std::uint32_t>(stacks - 1) * (s + 1);
    // Counter-clockwise seen from outside: down the west side, along the
    // bottom eastward, up the east side.
    for (int j = 0; j < slices; ++j) addTriangle(mesh, static_cast<std::uint32_t>(j), ring(1, j), ring(1, j + 1));
    // Two triangles for each four-sided patch between neighbouring rings. With 2 stacks there is
    // one ring, so this adds nothing and the two caps meet.
    for (int r = 1; r + 1 < stacks; ++r)
        for (int j = 0; j < slices; ++j) {
            addTriangle(mesh, ring(r, j), ring(r + 1, j), ring(r + 1, j + 1));
            addTriangle(mesh, ring(r, j), ring(r + 1, j + 1), ring(r, j + 1));
        }
    for (int j = 0; j < slices; ++j)
        addTriangle(mesh, ring(stacks - 1, j), south + static_cast<std::uint32_t>(j), ring(stacks - 1, j + 1));
    return mesh;
}

// Centred on the origin, with 24 vertices rather than 8: a corner belongs to three faces, each
// needing its own normal and texture coordinate there.
TriangleMesh makeBoxMesh(float width, float height, float depth) {
    TriangleMesh mesh;
    if (!drawableSize(width) || !drawableSize(height) || !drawableSize(depth)) return mesh;
    const float x = width / 2, y = height / 2, z = depth / 2;
    // Each face's corners from its bottom-left, counter-clockwise seen from
    // outside; the picture upright on the sides, its top toward -Z on the
    // top face and toward +Z on the bottom face.
    struct Face {
        Vector4 normal;
        Point3 corners[4];
    };
    // The normals are written out, not computed from the corners, so they hold even when a size of
    // 0 leaves a face without area.
    const Face faces[6] = {
        {{1, 0, 0, 1}, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}},
        {{-1, 0, 0, 1}, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}},
        {{0, 1, 0, 1}, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}},
        {{0, -1, 0, 1}, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}},
        {{0, 0, 1, 1}, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
        {{0, 0, -1, 1}, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}},
    };
    const Point2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Face& face : faces) {
        // Taken before the four corners are added, so it is the index of the first: the second
        // face starts at 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(face.corners[k]);
            mesh.normals.push_back(face.normal);
            mesh.texCoords.push_back(corners[k]);
        }
        addTriangle(mesh, first, first + 1, first + 2);
        addTriangle(mesh, first, first + 2, first + 3);
    }
    return mesh;
}

// Each polygon gets its own copies of its vertices, all with the polygon's normal, so neighbours
// share nothing and edges look sharp. Polygons that cannot be drawn or have under three corners
// are skipped, the rest kept.
TriangleMesh makeTriangleMesh(const FlatMesh* flat) {
    TriangleMesh mesh;
    if (flat == nullptr) return mesh;
    const int polygons = polygonsInUse(flat->polygonCount);
    for (int p = 0; p < polygons; ++p) {
        const MeshPolygon& polygon = flat->polygons[p];
        if (!drawable(polygon) || polygon.count < 3) continue;
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int k = 0; k < polygon.count; ++k) {
            mesh.positions.push_back(flat->vertices[polygon.indices[k]]);
            mesh.normals.push_back(polygon.normal);
        }
        // A fan from the first corner, in the polygon's own winding: five corners give 0 1 2, 0 2
        // 3 and 0 3 4, counted from first.
        for (int k = 1; k + 1 < polygon.count; ++k)
            addTriangle(mesh, first, first + static_cast<std::uint32_t>(k), first + static_cast<std::uint32_t>(k + 1));
    }
    return mesh;
}

// Unlike the flat version, this keeps the record's vertex numbers, so polygons that meet share
// vertices and their normals.
TriangleMesh makeTriangleMesh(const SmoothMesh* smooth) {
    TriangleMesh mesh;
    if (smooth == nullptr) return mesh;
    const int polygons = polygonsInUse(smooth->polygonCount);
    int used = 0;  // vertices 0 .. used - 1 are kept, as the polygons share them
    for (int p = 0; p < polygons; ++p) {
        const MeshPolygon& polygon = smooth->polygons[p];
        if (!drawable(polygon) || polygon.count < 3) continue;
        // Polygons on 0, 1, 2 and 2, 3, 7 make used 8: slots 4 to 6 are copied too, so that no
        // index needs renumbering.
        for (int k = 0; k < polygon.count; ++k) used = std::max(used, polygon.indices[k] + 1);
        const auto corner = [&](int k) { return static_cast<std::uint32_t>(polygon.indices[k]); };
        for (int k = 1; k + 1 < polygon.count; ++k) addTriangle(mesh, corner(0), corner(k), corner(k + 1));
    }
    mesh.positions.assign(smooth->vertices, smooth->vertices + used);
    mesh.normals.assign(smooth->normals, smooth->normals + used);
    return mesh;
}

namespace {

void drawTriangles(const TriangleMesh& mesh, GLuint texture) {
    const std::string fault = detail::meshFault(mesh);
    if (!fault.empty()) {
        TOOLKIT_CHECK(detail::reportMistake("a triangle mesh that breaks its rules",
                                            "drawTriangleMesh was given a mesh that draws nothing: " + fault,
                                            "Look where the mesh is filled.", "a-triangle-mesh-that-draws-nothing"));
        // Leaves before any OpenGL state is touched, and outside the check macro, so a faulty mesh
        // is not drawn whether or not it is reported.
        return;
    }
    std::vector<Vector4> made;
    // Worked out anew at each draw when the mesh brings no normals. made is declared outside the
    // if because the reference below may refer to it until the last vertex.
    if (mesh.normals.empty()) made = detail::sharedNormals(mesh);
    const std::vector<Vector4>& normals = mesh.normals.empty() ? made : mesh.normals;
    const bool textured = texture != 0 && !mesh.texCoords.empty();
    // The texture wins: the mesh's own colours are used only when no texture is laid on.
    const bool colored = !mesh.colors.empty() && !textured;
    const detail::Capability frontFaces(GL_CULL_FACE, true);
    const detail::ColorKept kept;
    // Optional, so that texturing is switched on only when needed yet lasts past the if, until the
    // triangles are drawn. The guards then undo their changes in reverse order.
    std::optional<detail::TextureOn> on;
    if (textured) {
        on.emplace(texture, GL_MODULATE);
        emitColor(Color3{1, 1, 1});  // the picture's own colours, lit like the surface
    }
    emitPrimitiveAround(GL_TRIANGLES, [&] {
        for (const std::uint32_t i : mesh.indices) {
            // Normal, texture coordinate and colour go before the position, because OpenGL gives a
            // vertex the values current when it is issued.
            emitNormal(normals[i]);
            if (textured) emitTexCoord(mesh.texCoords[i].x, mesh.texCoords[i].y);
            if (colored) emitColor(mesh.colors[i]);
            emitVertex(mesh.positions[i]);
        }
    });
}

}  // namespace

void drawTriangleMesh(const TriangleMesh& mesh) {
    TOOLKIT_OPERATION();
    drawTriangles(mesh, 0);
}

void drawTriangleMesh(const TriangleMesh& mesh, const Image& texture) {
    TOOLKIT_OPERATION();
    bool opaque = true;
    // An image that draws nothing gives texture 0, and the mesh is then drawn untextured, in its
    // own colours if it has them.
    drawTriangles(mesh, detail::imageTexture(texture, opaque));
}

Point3 boundsCentre(const Bounds3& b) {
    return Point3{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
}

// Half the box's diagonal, as long as dot leaves out the w of 1 set here: a box 2 by 4 by 4 has
// halves 1, 2 and 2, so 3. The sphere reaches the box's corners, so it may be larger than the
// points need.
float boundsRadius(const Bounds3& b) {
    const Vector4 half{(b.max.x - b.min.x) / 2, (b.max.y - b.min.y) / 2, (b.max.z - b.min.z) / 2, 1};
    return floatSqrt(dot(half, half));
}

}  // namespace quorvane
