#include <quorvane/draw/solids.h>

#include <cmath>

#include <quorvane/geom/angles.h>
#include <quorvane/geom/fmath.h>
#include <quorvane/geom/vector.h>
#include <quorvane/gl.h>

#include "draw/checks.h"
#include "draw/emit.h"
#include "draw/value_checks.h"

namespace quorvane {

namespace {

// Sizes the shapes can be drawn at: finite, 0 or more.
bool drawable(float size) { return size >= 0 && std::isfinite(size); }

// While one lives, GL_CULL_FACE is on: it is turned on if it was off and off
// again at the end, so a scene's own setting is kept.
class FrontFacesOnly {
public:
    FrontFacesOnly() : wasOn_(glIsEnabled(GL_CULL_FACE) == GL_TRUE) {
        if (!wasOn_) glEnable(GL_CULL_FACE);
    }
    ~FrontFacesOnly() {
        if (!wasOn_) glDisable(GL_CULL_FACE);
    }
    FrontFacesOnly(const FrontFacesOnly&) = delete;
    FrontFacesOnly& operator=(const FrontFacesOnly&) = delete;

private:
    bool wasOn_;
};

// The point at centre + radius * n, with n as its normal: a point of a sphere,
// or of a cylinder's side with y taken apart.
inline Point3 along(Point3 centre, float radius, Vector4 n) {
    return Point3{centre.x + radius * n.x, centre.y + radius * n.y, centre.z + radius * n.z};
}

// The sines and cosines of the slice angles 2 pi j / n (from +Z toward +X),
// j = 0 .. n, the last the same as the first so that a ring closes exactly.
template <int n>
struct Slices {
    float sine[n + 1], cosine[n + 1];
    Slices() {
        for (int j = 0; j < n; ++j) {
            const float angle = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(n);
            sine[j] = floatSin(angle);
            cosine[j] = floatCos(angle);
        }
        sine[n] = sine[0];
        cosine[n] = cosine[0];
    }
};

// ---- cube -------------------------------------------------------------------

// The faces +X, -X, +Y, -Y, +Z, -Z: the corners (corner i at +x, +y, +z where
// bits 0, 1, 2 of i are set) counter-clockwise from outside, and the normals.
constexpr int CubeFaces[6][4] = {{5, 1, 3, 7}, {0, 4, 6, 2}, {6, 7, 3, 2}, {0, 1, 5, 4}, {4, 5, 7, 6}, {1, 0, 2, 3}};
constexpr Vector4 CubeNormals[6] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1},
                                    {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

// The edges, four along each axis: the corners they join and the normal
// between the two faces that meet there, (±1, ±1) / sqrt(2) across the edge.
constexpr float Diagonal = 0.70710678f;
struct Edge {
    int from, to;
    Vector4 normal;
};
constexpr Edge CubeEdges[12] = {
    {0, 1, {0, -Diagonal, -Diagonal, 1}}, {2, 3, {0, Diagonal, -Diagonal, 1}},  // along X
    {4, 5, {0, -Diagonal, Diagonal, 1}},  {6, 7, {0, Diagonal, Diagonal, 1}},
    {0, 2, {-Diagonal, 0, -Diagonal, 1}}, {1, 3, {Diagonal, 0, -Diagonal, 1}},  // along Y
    {4, 6, {-Diagonal, 0, Diagonal, 1}},  {5, 7, {Diagonal, 0, Diagonal, 1}},
    {0, 4, {-Diagonal, -Diagonal, 0, 1}}, {1, 5, {Diagonal, -Diagonal, 0, 1}},  // along Z
    {2, 6, {-Diagonal, Diagonal, 0, 1}},  {3, 7, {Diagonal, Diagonal, 0, 1}},
};

struct CubeCorners {
    Point3 at[8];
    CubeCorners(Point3 centre, float size) {
        const float half = 0.5f * size;
        for (int i = 0; i < 8; ++i) {
            at[i] = Point3{i & 1 ? centre.x + half : centre.x - half, i & 2 ? centre.y + half : centre.y - half,
                           i & 4 ? centre.z + half : centre.z - half};
        }
    }
};

}  // namespace

void fillCube(Point3 centre, float size, Color3 color) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkShape(checkedOperation, centre, "centre", color));
    TOOLKIT_CHECK(detail::checkSize(checkedOperation, "size", size));
    emitColor(color);
    if (!drawable(size)) return;
    const CubeCorners corners(centre, size);
    const FrontFacesOnly culling;
    emitPrimitiveAround(GL_QUADS, [&corners] {
        for (int f = 0; f < 6; ++f) {
            emitNormal(CubeNormals[f]);
            for (int k = 0; k < 4; ++k) emitVertex(corners.at[CubeFaces[f][k]]);
        }
    });
}

void drawCube(Point3 centre, float size, Color3 color) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkShape(checkedOperation, centre, "centre", color));
    TOOLKIT_CHECK(detail::checkSize(checkedOperation, "size", size));
    emitColor(color);
    if (!drawable(size)) return;
    const CubeCorners corners(centre, size);
    emitPrimitive(GL_LINES, 12, [&corners](int e) {
        emitNormal(CubeEdges[e].normal);
        emitVertex(corners.at[CubeEdges[e].from]);
        emitVertex(corners.at[CubeEdges[e].to]);
    });
}

// ---- sphere -----------------------------------------------------------------

// Stack by stack from the north pole (+Y): a fan about each pole, a strip
// between each two rings; every vertex with the unit normal it lies along
// (ring i at the polar angle pi i / stacks, slice j as in Slices).
void fillSphere(Point3 centre, float radius, Color3 color) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkShape(checkedOperation, centre, "centre", color));
    TOOLKIT_CHECK(detail::checkSize(checkedOperation, "radius", radius));
    emitColor(color);
    if (!drawable(radius)) return;
    const Slices<SphereSlices> slices;
    float ringSine[SphereStacks + 1], ringCosine[SphereStacks + 1];
    for (int i = 0; i <= SphereStacks; ++i) {
        const float theta = Pi * static_cast<float>(i) / static_cast<float>(SphereStacks);
        ringSine[i] = floatSin(theta);
        ringCosine[i] = floatCos(theta);
    }
    const auto normal = [&](int i, int j) {
        return makeVector4(ringSine[i] * slices.sine[j], ringCosine[i], ringSine[i] * slices.cosine[j]);
    };
    const auto vertex = [&](Vector4 n) {
        emitNormal(n);
        emitVertex(along(centre, radius, n));
    };
    const FrontFacesOnly culling;
    const Vector4 north = makeVector4(0, 1, 0), south = makeVector4(0, -1, 0);
    emitPrimitive(
        GL_TRIANGLE_FAN, [&] { vertex(north); }, SphereSlices + 1, [&](int j) { vertex(normal(1, j)); });
    for (int i = 1; i + 1 < SphereStacks; ++i) {
        emitPrimitive(GL_TRIANGLE_STRIP, SphereSlices + 1, [&](int j) {
            vertex(normal(i, j));
            vertex(normal(i + 1, j));
        });
    }
    emitPrimitive(
        GL_TRIANGLE_FAN, [&] { vertex(south); }, SphereSlices + 1,
        [&](int k) { vertex(normal(SphereStacks - 1, SphereSlices - k)); });
}

// ---- cylinder ---------------------------------------------------------------

// The side as one strip from slice 0 round to slice 0 again, each vertex with
// the normal straight out from the axis; then the top and the bottom, each a
// fan about its centre with the one normal along the axis.
void fillCylinder(Point3 base, float radius, float height, Color3 color) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkShape(checkedOperation, base, "base", color));
    TOOLKIT_CHECK(detail::checkSize(checkedOperation, "radius", radius));
    TOOLKIT_CHECK(detail::checkSize(checkedOperation, "height", height));
    emitColor(color);
    if (!drawable(radius) || !drawable(height)) return;
    const Slices<CylinderSlices> slices;
    const Point3 top{base.x, base.y + height, base.z};
    const auto out = [&](int j) { return makeVector4(slices.sine[j], 0, slices.cosine[j]); };
    const FrontFacesOnly culling;
    emitPrimitive(GL_TRIANGLE_STRIP, CylinderSlices + 1, [&](int j) {
        const Vector4 n = out(j);
        emitNormal(n);
        emitVertex(along(top, radius, n));
        emitVertex(along(base, radius, n));
    });
    emitPrimitive(
        GL_TRIANGLE_FAN,
        [&] {
            emitNormal(makeVector4(0, 1, 0));
            emitVertex(top);
        },
        CylinderSlices + 1, [&](int j) { emitVertex(along(top, radius, out(j))); });
    emitPrimitive(
        GL_TRIANGLE_FAN,
        [&] {
            emitNormal(makeVector4(0, -1, 0));
            emitVertex(base);
        },
        CylinderSlices + 1, [&](int k) { emitVertex(along(base, radius, out(CylinderSlices - k))); });
}

}  // namespace quorvane
