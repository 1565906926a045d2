/*
 * Fills a caller's mesh record with a sphere, a box or a cylinder centred on the origin. Each
 * builder checks all its parameters before it writes any geometry: a null mesh returns false at
 * once, and a parameter out of range leaves both counts 0 and returns false. After that come the
 * vertices, the polygons with their face normals, and the counts that make them visible to
 * drawing. The sphere is one template for both records, while the box and the cylinder lay out
 * their vertices separately, because a SmoothMesh needs a vertex repeated wherever faces meet at a
 * sharp edge.
 */
#include <quorvane/draw/mesh_builders.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <quorvane/geom/types.h>

#include "draw/checks.h"

namespace quorvane {

namespace {

// pi rounded to float; every angle is a float step from it, and its sine and
// cosine are taken in double and rounded back (floatSin, floatCos), so a
// builder gives the same bits everywhere.
constexpr float Pi = 3.14159265f;

// ---- the friendly checks' reports ------------------------------------------

#if QUORVANE_CHECKS

constexpr const char* BuiltNothing = ", so nothing was built (vertexCount and polygonCount 0)";
constexpr const char* Anchor = "a-mesh-builder-that-built-nothing";

// Uses %g so that small values stay readable: std::to_string would write 1e-9 as 0.000000. The
// longest %g result fits well within the 32 characters.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Leaves out BuiltNothing, since without a record there are no counts that could have been set to
// 0.
void reportNullMeshGiven(const char* builder) {
    detail::reportMistake("a mesh builder given a null mesh",
                          std::string(builder) + " was given a null mesh pointer, so nothing was built",
                          std::string("Pass the address of a mesh record, static or on the heap, as in ") + builder +
                              "(&myMesh, ...).",
                          Anchor);
}

void reportSize(const char* builder, const char* what, float value) {
    detail::reportMistake("a mesh builder given a size out of range",
                          std::string(builder) + " was given the " + what + " " + number(value) +
                              ", not a finite number of 0 or more" + BuiltNothing,
                          "Sizes are world units, 0 or more; a NaN or an infinity often comes from a division by "
                          "zero or a variable never set.",
                          Anchor);
}

// The advice repeats the minimums that sphere() and cylinderInRange() pass to atLeast, so change
// them together.
void reportTooFew(const char* builder, const char* what, int given, int minimum) {
    detail::reportMistake("a mesh builder given too few slices or stacks",
                          std::string(builder) + " was given " + std::to_string(given) + " " + what +
                              ", fewer than " + std::to_string(minimum) + BuiltNothing,
                          "A sphere needs at least 3 slices and 2 stacks, a cylinder at least 3 slices.", Anchor);
}

// The limit's name is chosen by comparing its value with MeshMaxVertices, which works only while
// the two limits differ (8192 and 16384).
void reportTooMany(const char* builder, const std::string& given, long long count, const char* what, int limit) {
    detail::reportMistake("a mesh builder given more than a mesh holds",
                          std::string(builder) + " was given " + given + ", which make " + std::to_string(count) +
                              " " + what + ", more than " + (limit == MeshMaxVertices ? "MeshMaxVertices" : "MeshMaxPolygons") +
                              " (" + std::to_string(limit) + ")" + BuiltNothing,
                          "Use fewer slices or stacks: docs/toolkit.md gives the counts each builder makes.", Anchor);
}

// Overloads chosen by the record's type alone; the pointer is not read.
const char* formName(const FlatMesh*) { return "FlatMesh"; }
const char* formName(const SmoothMesh*) { return "SmoothMesh"; }

#endif

// ---- checking the parameters ----------------------------------------------

// Sizes are finite and not negative.
bool sizeInRange([[maybe_unused]] const char* builder, [[maybe_unused]] const char* what, float value) {
    // The isfinite test is what refuses +infinity, which passes value >= 0. Zero is accepted and
    // gives a mesh collapsed in that dimension.
    if (std::isfinite(value) && value >= 0) return true;
    TOOLKIT_CHECK(reportSize(builder, what, value));
    return false;
}

bool atLeast([[maybe_unused]] const char* builder, [[maybe_unused]] const char* what, int given, int minimum) {
    if (given >= minimum) return true;
    TOOLKIT_CHECK(reportTooFew(builder, what, given, minimum));
    return false;
}

// Whether the counts a call makes fit the record (counted in 64 bits, so no
// int parameter can overflow them). describe() says what the call was given.
template <class Describe>
bool fits([[maybe_unused]] const char* builder, long long vertices, long long polygons,
          [[maybe_unused]] Describe describe) {
    // Both limits are inclusive. A sphere of 128 slices and 64 stacks needs 128 * 63 + 2 = 8066
    // vertices and fits; with 65 stacks it needs 8194 and is refused.
    if (vertices <= MeshMaxVertices && polygons <= MeshMaxPolygons) return true;
#if QUORVANE_CHECKS
    // One report per call: when both counts are too large, only the vertices are named. The
    // description is built only here, so a call that fits makes no strings.
    if (vertices > MeshMaxVertices)
        reportTooMany(builder, describe(), vertices, "vertices", MeshMaxVertices);
    else
        reportTooMany(builder, describe(), polygons, "polygons", MeshMaxPolygons);
#endif
    return false;
}

// Has to come before every other check, because a failure in those ends in buildNothing, which
// writes through the pointer.
template <class Mesh>
bool present(const Mesh* mesh, [[maybe_unused]] const char* builder) {
    if (mesh != nullptr) return true;
    TOOLKIT_CHECK(reportNullMeshGiven(builder));
    return false;
}

// What a builder leaves when its parameters are out of range: an empty mesh,
// the arrays untouched.
template <class Mesh>
bool buildNothing(Mesh* mesh) {
    // Zeroing the counts matters when a record is reused: otherwise the mesh of an earlier build
    // would still be drawn.
    mesh->vertexCount = 0;
    mesh->polygonCount = 0;
    return false;
}

// ---- writing the record -----------------------------------------------------

inline void setVertexNormal(FlatMesh*, int, Vector4) {}
// The overload pair lets sphere() make the same call for both records; only a SmoothMesh has
// somewhere to store the normal.
inline void setVertexNormal(SmoothMesh* mesh, int i, Vector4 normal) { mesh->normals[i] = normal; }

// Polygon p: the given corners (the unused index slots 0) and its face normal.
template <class Mesh>
void setPolygon(Mesh* mesh, int p, Vector4 normal, int count, const int (&corners)[4]) {
    MeshPolygon& polygon = mesh->polygons[p];
    polygon.count = count;
    // The test on k also keeps the read inside corners, which has 4 entries against the polygon's
    // 8 slots. The cast loses nothing, since fits() holds the sphere's and cylinder's indices
    // below 8192 and a box uses at most 24 vertices.
    for (int k = 0; k < PolygonMaxIndices; ++k)
        polygon.indices[k] = static_cast<std::int16_t>(k < count ? corners[k] : 0);
    polygon.normal = normal;
}

template <class Mesh>
void setTriangle(Mesh* mesh, int p, Vector4 normal, int a, int b, int c) {
    // The fourth corner only fills the array; with a count of 3 it is not used.
    setPolygon(mesh, p, normal, 3, {a, b, c, 0});
}

template <class Mesh>
void setQuadrilateral(Mesh* mesh, int p, Vector4 normal, int a, int b, int c, int d) {
    setPolygon(mesh, p, normal, 4, {a, b, c, d});
}

// The unit normal of the plane through a triangle abc or a planar
// quadrilateral abcd wound counter-clockwise from the side it points to: the
// cross product of two edges, or of the two diagonals, normalised.
Vector4 faceNormal(Point3 a, Point3 b, Point3 c) { return normalize(cross(subtract(b, a), subtract(c, a))); }
// For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) the diagonals are (1,1,0) and (-1,1,0);
// their cross product (0,0,2) normalises to +Z, the side from which the corners run
// counter-clockwise.
Vector4 faceNormal(Point3 a, Point3 b, Point3 c, Point3 d) { return normalize(cross(subtract(c, a), subtract(d, b))); }

Point3 scaled(float s, Point3 p) { return Point3{s * p.x, s * p.y, s * p.z}; }

// The angle of slice j of n about Y, from +Z toward +X, and of the half slice after it.
float sliceAngle(int j, int n) { return 2.0f * Pi * static_cast<float>(j) / static_cast<float>(n); }
// With n = 4 and j = 0 this is pi/4, midway between the slice angles 0 and pi/2.
float midSliceAngle(int j, int n) { return Pi * static_cast<float>(2 * j + 1) / static_cast<float>(n); }

// ---- sphere -----------------------------------------------------------------

template <class Mesh>
bool sphere(Mesh* mesh, float radius, int slices, int stacks) {
    const char* builder = "buildSphere";
    if (!present(mesh, builder)) return false;
    // The order matters: each test stops the chain, so a call reports one mistake, and stacks is
    // known to be at least 2 before stacks - 1 is formed. The products are taken in 64 bits.
    if (!sizeInRange(builder, "radius", radius) || !atLeast(builder, "slices", slices, 3) ||
        !atLeast(builder, "stacks", stacks, 2) ||
        !fits(builder, static_cast<long long>(slices) * (stacks - 1) + 2, static_cast<long long>(slices) * stacks,
              [&] { return std::to_string(slices) + " slices and " + std::to_string(stacks) + " stacks"; }))
        return buildNothing(mesh);

    // First the sphere of radius 1, whose points are their own outward
    // normals; the face normals come from it, so they do not depend on the radius.
    const auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + j % slices; };
    // The north pole is vertex 0, then come the stacks - 1 rings, then the south pole. With 4
    // slices and 3 stacks the rings are 1..4 and 5..8 and south is 9, which makes 10 vertices. The
    // j % slices in ring joins the last slice to the first: ring(1, 4) is 1 again.
    const int north = 0, south = ring(stacks, 0);
    mesh->vertices[north] = Point3{0, 1, 0};
    // Only the rings between the poles; theta is measured from +Y. With 2 stacks there is a single
    // ring, on the equator.
    for (int i = 1; i < stacks; ++i) {
        const float theta = Pi * static_cast<float>(i) / static_cast<float>(stacks);
        const float sinTheta = floatSin(theta), cosTheta = floatCos(theta);
        for (int j = 0; j < slices; ++j) {
            const float phi = sliceAngle(j, slices);
            mesh->vertices[ring(i, j)] = Point3{sinTheta * floatSin(phi), cosTheta, sinTheta * floatCos(phi)};
        }
    }
    mesh->vertices[south] = Point3{0, -1, 0};
    const int vertexCount = south + 1;

    // Still the radius 1 points: the faces must be finished before the loop below scales these
    // same vertices. With radius 0 the scaled corners would coincide and give a face normal no
    // direction.
    const Point3* unit = mesh->vertices;
    for (int k = 0; k < stacks; ++k) {
        for (int j = 0; j < slices; ++j) {
            // Polygons run stack by stack from the north pole, so p covers 0 .. slices * stacks -
            // 1 without gaps.
            const int p = k * slices + j;
            // Stacks touching a pole are triangles, because a quadrilateral there would have two
            // corners on the pole. With 2 stacks these two cases cover the whole sphere.
            if (k == 0) {
                const int a = north, b = ring(1, j), c = ring(1, j + 1);
                setTriangle(mesh, p, faceNormal(unit[a], unit[b], unit[c]), a, b, c);
            } else if (k == stacks - 1) {
                const int a = ring(k, j), b = south, c = ring(k, j + 1);
                setTriangle(mesh, p, faceNormal(unit[a], unit[b], unit[c]), a, b, c);
            } else {
                // Down one meridian and back up the next, which is counter-clockwise from outside.
                // Both rings have constant y and the same two angles, so the four corners lie in
                // one plane apart from rounding.
                const int a = ring(k, j), b = ring(k + 1, j), c = ring(k + 1, j + 1), d = ring(k, j + 1);
                setQuadrilateral(mesh, p, faceNormal(unit[a], unit[b], unit[c], unit[d]), a, b, c, d);
            }
        }
    }
    // The direction is copied out first, as the vertex is overwritten by its scaled value; the
    // stored normal keeps length 1 at any radius.
    for (int i = 0; i < vertexCount; ++i) {
        const Point3 direction = mesh->vertices[i];
        setVertexNormal(mesh, i, makeVector4(direction.x, direction.y, direction.z));
        mesh->vertices[i] = scaled(radius, direction);
    }
    mesh->vertexCount = vertexCount;
    mesh->polygonCount = slices * stacks;
    return true;
}

// ---- box --------------------------------------------------------------------

// The faces in order +X, -X, +Y, -Y, +Z, -Z: the corners (corner i at +x,
// +y, +z where bits 0, 1, 2 of i are set), counter-clockwise from outside.
constexpr int BoxFaces[6][4] = {{5, 1, 3, 7}, {0, 4, 6, 2}, {6, 7, 3, 2}, {0, 1, 5, 4}, {4, 5, 7, 6}, {1, 0, 2, 3}};
// Row f goes with row f of BoxFaces: corners 5, 1, 3 and 7 all have bit 0 set, so they lie at +x
// and share the first normal. The fourth component is not passed to OpenGL.
const Vector4 BoxNormals[6] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

// No fits() call is needed: a box takes 8 or 24 vertices and 6 polygons whatever its sizes.
template <class Mesh>
bool boxSizesInRange(Mesh* mesh, float width, float height, float depth) {
    const char* builder = "buildBox";
    if (!present(mesh, builder)) return false;
    if (!sizeInRange(builder, "width", width) || !sizeInRange(builder, "height", height) ||
        !sizeInRange(builder, "depth", depth)) {
        buildNothing(mesh);
        return false;
    }
    return true;
}

Point3 boxCorner(int i, float width, float height, float depth) {
    // Half sizes centre the box on the origin. Corner 5 (bits 0 and 2) of a 2 by 4 by 6 box is (1,
    // -2, 3).
    const float x = 0.5f * width, y = 0.5f * height, z = 0.5f * depth;
    return Point3{i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z};
}

// ---- cylinder ---------------------------------------------------------------

template <class Mesh>
bool cylinderInRange(Mesh* mesh, float radius, float height, int slices, bool caps, long long vertices) {
    // The caller passes the vertex count because the two records store caps differently; the
    // polygon count is the same for both. With caps a FlatMesh takes up to 4095 slices (8192
    // vertices), a SmoothMesh up to 2047 (8190 vertices).
    const char* builder = "buildCylinder";
    if (!present(mesh, builder)) return false;
    if (!sizeInRange(builder, "radius", radius) || !sizeInRange(builder, "height", height) ||
        !atLeast(builder, "slices", slices, 3) || !fits(builder, vertices, (caps ? 3LL : 1LL) * slices, [&] {
#if QUORVANE_CHECKS
            return std::to_string(slices) + " slices " + (caps ? "with" : "without") + " caps for a " + formName(mesh);
#else
            // fits() calls this only when checks are on, so the text goes unused; formName does
            // not exist in this configuration.
            return std::string();
#endif
        })) {
        buildNothing(mesh);
        return false;
    }
    return true;
}

// The side's quadrilaterals, polygons 0 .. slices-1, between the rims whose
// vertex j is top + j and bottom + j; then with caps the top fan (polygons
// slices + j) and the bottom fan (2 * slices + j) about their centres.
template <class Mesh>
void cylinderPolygons(Mesh* mesh, int slices, int top, int bottom, bool caps, int topCap, int topCentre,
                      int bottomCap, int bottomCentre) {
    // The side normal comes from the angle midway along the slice, not from the corners, so it is
    // defined even when the radius or the height is 0. The modulo closes the ring: with 3 slices,
    // slice 2 ends at rim vertex 0.
    for (int j = 0; j < slices; ++j) {
        const float middle = midSliceAngle(j, slices);
        const int next = (j + 1) % slices;
        setQuadrilateral(mesh, j, makeVector4(floatSin(middle), 0, floatCos(middle)), top + j, bottom + j,
                         bottom + next, top + next);
        // Without caps the four cap arguments are not used, so callers may pass positions that
        // hold no vertex.
        if (!caps) continue;
        setTriangle(mesh, slices + j, makeVector4(0, 1, 0), topCentre, topCap + j, topCap + next);
        // The rim corners are swapped compared with the top fan, so that the triangle is
        // counter-clockwise seen from below, matching its -Y normal.
        setTriangle(mesh, 2 * slices + j, makeVector4(0, -1, 0), bottomCentre, bottomCap + next, bottomCap + j);
    }
    // Sets the polygon count only; the caller sets vertexCount, which depends on its own layout.
    mesh->polygonCount = caps ? 3 * slices : slices;
}

}  // namespace

bool buildSphere(FlatMesh* mesh, float radius, int slices, int stacks) {
    return sphere(mesh, radius, slices, stacks);
}

bool buildSphere(SmoothMesh* mesh, float radius, int slices, int stacks) {
    return sphere(mesh, radius, slices, stacks);
}

bool buildBox(FlatMesh* mesh, float width, float height, float depth) {
    if (!boxSizesInRange(mesh, width, height, depth)) return false;
    // Eight vertices are enough here: three faces share each corner, and a FlatMesh keeps its
    // normals per face.
    for (int i = 0; i < 8; ++i) mesh->vertices[i] = boxCorner(i, width, height, depth);
    for (int f = 0; f < 6; ++f) {
        const int* c = BoxFaces[f];
        setQuadrilateral(mesh, f, BoxNormals[f], c[0], c[1], c[2], c[3]);
    }
    mesh->vertexCount = 8;
    mesh->polygonCount = 6;
    return true;
}

bool buildBox(SmoothMesh* mesh, float width, float height, float depth) {
    if (!boxSizesInRange(mesh, width, height, depth)) return false;
    // A vertex holds one normal but a box corner needs three, so each corner is stored once per
    // face. Corner 7, for example, fills slots 3, 9 and 18, with the normals +X, +Y and +Z.
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            mesh->vertices[4 * f + k] = boxCorner(BoxFaces[f][k], width, height, depth);
            mesh->normals[4 * f + k] = BoxNormals[f];
        }
        // The corners were stored in the face's winding order, so four consecutive indices keep it
        // counter-clockwise.
        setQuadrilateral(mesh, f, BoxNormals[f], 4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3);
    }
    mesh->vertexCount = 24;
    mesh->polygonCount = 6;
    return true;
}

bool buildCylinder(FlatMesh* mesh, float radius, float height, int slices, bool caps) {
    if (!cylinderInRange(mesh, radius, height, slices, caps, 2LL * slices + (caps ? 2 : 0))) return false;
    const float y = 0.5f * height;
    // The top rim takes vertices 0 .. slices-1 and the bottom rim the next slices. With 8 slices
    // they are 0..7 and 8..15, and the cap centres are 16 and 17.
    for (int j = 0; j < slices; ++j) {
        const float phi = sliceAngle(j, slices);
        const float x = radius * floatSin(phi), z = radius * floatCos(phi);
        mesh->vertices[j] = Point3{x, y, z};
        mesh->vertices[slices + j] = Point3{x, -y, z};
    }
    // The caps share the rims' vertices.
    const int topCentre = 2 * slices, bottomCentre = 2 * slices + 1;
    if (caps) {
        mesh->vertices[topCentre] = Point3{0, y, 0};
        mesh->vertices[bottomCentre] = Point3{0, -y, 0};
    }
    // The fans start at 0 and slices, the side's own rims.
    cylinderPolygons(mesh, slices, 0, slices, caps, 0, topCentre, slices, bottomCentre);
    mesh->vertexCount = 2 * slices + (caps ? 2 : 0);
    return true;
}

bool buildCylinder(SmoothMesh* mesh, float radius, float height, int slices, bool caps) {
    if (!cylinderInRange(mesh, radius, height, slices, caps, 2LL * slices + (caps ? 2LL * slices + 2 : 0))) return false;
    const float y = 0.5f * height;
    // With 8 slices the side uses 0..15, the top cap's rim 16..23 and its centre 24, the bottom
    // cap's rim 25..32 and its centre 33: 34 vertices, or 4 * 8 + 2. Without caps these positions
    // lie past vertexCount and stay unwritten.
    const int topCap = 2 * slices, topCentre = 3 * slices, bottomCap = 3 * slices + 1, bottomCentre = 4 * slices + 1;
    for (int j = 0; j < slices; ++j) {
        const float phi = sliceAngle(j, slices);
        // Kept apart from the radius because (s, 0, c) is also the side's outward normal, of
        // length 1 up to rounding at any radius.
        const float s = floatSin(phi), c = floatCos(phi);
        const float x = radius * s, z = radius * c;
        const Vector4 out = makeVector4(s, 0, c);
        mesh->vertices[j] = Point3{x, y, z};
        mesh->normals[j] = out;
        mesh->vertices[slices + j] = Point3{x, -y, z};
        mesh->normals[slices + j] = out;
        if (!caps) continue;
        // Each cap's rim again, with the cap's normal: the rim is a sharp edge.
        mesh->vertices[topCap + j] = Point3{x, y, z};
        mesh->normals[topCap + j] = makeVector4(0, 1, 0);
        mesh->vertices[bottomCap + j] = Point3{x, -y, z};
        mesh->normals[bottomCap + j] = makeVector4(0, -1, 0);
    }
    if (caps) {
        mesh->vertices[topCentre] = Point3{0, y, 0};
        mesh->normals[topCentre] = makeVector4(0, 1, 0);
        mesh->vertices[bottomCentre] = Point3{0, -y, 0};
        mesh->normals[bottomCentre] = makeVector4(0, -1, 0);
    }
    // Unlike the flat form, the fans use the repeated rims, so shading does not blend the side
    // into the caps.
    cylinderPolygons(mesh, slices, 0, slices, caps, topCap, topCentre, bottomCap, bottomCentre);
    mesh->vertexCount = caps ? 4 * slices + 2 : 2 * slices;
    return true;
}

}  // namespace quorvane
