// The mesh builders: exact contents for small shapes, the documented counts
// for larger ones, closed surfaces wound counter-clockwise from outside with
// outward unit normals, the smooth and flat forms drawing alike when faceted,
// and parameters out of range building nothing (reported with checks).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <quorvane/draw/draw.h>

#include "draw/checks.h"
#include "geom_expect.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

// Builds boxes, spheres and cylinders in both mesh forms and checks them at three depths: exact
// vertices and corner lists for small shapes, general surface properties over a table of shapes,
// and refusals for bad parameters. Each shape in the table carries a build function per form and
// its expected counts, so one loop can build, count and inspect it. Records are reused between
// shapes, so a build is asserted before its result is read. The checks on printed messages depend
// on a memory of mistakes already reported, which they reset before and after.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// ---- helpers ----

struct Vec {
    // The checks calculate in double, so their own rounding stays far below that of the float
    // meshes they measure.
    double x, y, z;
};
Vec vec(Point3 p) { return {p.x, p.y, p.z}; }
// Drops w, so tests that care about a normal's w = 1 check it separately.
Vec vec(Vector4 v) { return {v.x, v.y, v.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dotOf(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec crossOf(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec a) { return std::sqrt(dotOf(a, a)); }
std::string text(Vec a) {
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + ")";
}

// The tolerance applies to each component on its own, not to the distance between the points.
void expectNear(Vec got, Vec want, double tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Takes the corners by value because it pads its copy to the full index array. The count is
// asserted first, while the list still has its own length.
void expectPolygon(const MeshPolygon& polygon, std::vector<int> corners, const std::string& what) {
    ASSERT_EQ(polygon.count, static_cast<int>(corners.size())) << what;
    corners.resize(PolygonMaxIndices, 0);  // unused slots are written 0
    for (int k = 0; k < PolygonMaxIndices; ++k) EXPECT_EQ(polygon.indices[k], corners[k]) << what << " corner " << k;
}

// Fresh records on the heap, every byte set to `fill` (0xFF: every float NaN,
// every index -1), so nothing a builder leaves unwritten looks right by chance.
template <class Mesh>
std::unique_ptr<Mesh> record(unsigned char fill = 0xFF) {
    auto mesh = std::make_unique<Mesh>();
    // The bytes are overwritten after construction, so Mesh has to stay a plain record that
    // tolerates a raw byte fill.
    std::memset(static_cast<void*>(mesh.get()), fill, sizeof(Mesh));
    return mesh;
}

// ---- exact contents for small shapes ----

// The box's faces in order +X, -X, +Y, -Y, +Z, -Z, as corner numbers (corner
// i at +x, +y, +z where bits 0, 1, 2 of i are set).
const std::vector<std::vector<int>> BoxFaces = {{5, 1, 3, 7}, {0, 4, 6, 2}, {6, 7, 3, 2},
                                                {0, 1, 5, 4}, {4, 5, 7, 6}, {1, 0, 2, 3}};
const Vector4 BoxNormals[6] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

// The half sizes belong to the 2 by 4 by 6 box of the two tests below. Corner 5 is binary 101, so
// x and z are positive and y is negative: (1, -2, 3).
Point3 boxCorner(int i) { return Point3{i & 1 ? 1.0f : -1.0f, i & 2 ? 2.0f : -2.0f, i & 4 ? 3.0f : -3.0f}; }

TEST(BuildBox, FlatFormHasEightCornersAndSixFaces) {
    auto mesh = record<FlatMesh>();
    ASSERT_TRUE(buildBox(mesh.get(), 2, 4, 6));
    ASSERT_EQ(mesh->vertexCount, 8);
    ASSERT_EQ(mesh->polygonCount, 6);
    for (int i = 0; i < 8; ++i) expectPoint(mesh->vertices[i], boxCorner(i), "corner " + std::to_string(i));
    for (int f = 0; f < 6; ++f) {
        // The flat form shares its eight corners between faces, so its index lists are the corner
        // numbers themselves.
        expectPolygon(mesh->polygons[f], BoxFaces[f], "face " + std::to_string(f));
        expectVector(mesh->polygons[f].normal, BoxNormals[f], "face " + std::to_string(f));
    }
}

TEST(BuildBox, SmoothFormHasFourVerticesPerFaceWithTheFaceNormal) {
    auto mesh = record<SmoothMesh>();
    ASSERT_TRUE(buildBox(mesh.get(), 2, 4, 6));
    ASSERT_EQ(mesh->vertexCount, 24);
    ASSERT_EQ(mesh->polygonCount, 6);
    for (int f = 0; f < 6; ++f) {
        const std::string face = "face " + std::to_string(f);
        // No vertex is shared between faces, since one vertex has one normal. Face f owns vertices
        // 4f to 4f + 3, so face 2 uses 8, 9, 10 and 11.
        expectPolygon(mesh->polygons[f], {4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3}, face);
        expectVector(mesh->polygons[f].normal, BoxNormals[f], face);
        for (int k = 0; k < 4; ++k) {
            expectPoint(mesh->vertices[4 * f + k], boxCorner(BoxFaces[f][k]), face + " corner " + std::to_string(k));
            expectVector(mesh->normals[4 * f + k], BoxNormals[f], face + " corner " + std::to_string(k));
        }
    }
}

// Four slices and two stacks make an octahedron: the poles and four points on
// the equator, on +Z, +X, -Z and -X.
const Vec OctahedronPoints[6] = {{0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, -2, 0}};

template <class Mesh>
void expectOctahedron(const Mesh& mesh) {
    // The first four faces meet at the north pole, vertex 0, and the last four at the south pole,
    // vertex 5; the fourth of each group wraps back to vertex 1. In face 0, 1, 2 the cross product
    // of the edges from vertex 0 is (4, 4, 4), which points outward.
    const std::vector<std::vector<int>> faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                                 {1, 5, 2}, {2, 5, 3}, {3, 5, 4}, {4, 5, 1}};
    ASSERT_EQ(mesh.vertexCount, 6);
    ASSERT_EQ(mesh.polygonCount, 8);
    // The equator is only near its ideal place, because the sine and cosine of a pi rounded to
    // float miss 0 by a little.
    for (int i = 0; i < 6; ++i) expectNear(vec(mesh.vertices[i]), OctahedronPoints[i], 2e-6, "vertex " + std::to_string(i));
    // The poles are exact.
    expectPoint(mesh.vertices[0], {0, 2, 0}, "north pole");
    expectPoint(mesh.vertices[5], {0, -2, 0}, "south pole");
    for (int p = 0; p < 8; ++p) {
        const std::string what = "face " + std::to_string(p);
        expectPolygon(mesh.polygons[p], faces[p], what);
        // Each face's normal points through the middle of its three corners.
        const Vec middle = OctahedronPoints[faces[p][0]] + OctahedronPoints[faces[p][1]] + OctahedronPoints[faces[p][2]];
        // Dividing by the length makes the average's factor of 1/3 unnecessary. For face 0 the sum
        // is (2, 2, 2), which gives about 0.577 in each component.
        expectNear(vec(mesh.polygons[p].normal), (1 / length(middle)) * middle, 1e-6, what);
        EXPECT_EQ(mesh.polygons[p].normal.w, 1.0f) << what;
    }
}

TEST(BuildSphere, FourSlicesAndTwoStacksMakeAnOctahedron) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    ASSERT_TRUE(buildSphere(flat.get(), 2, 4, 2));
    ASSERT_TRUE(buildSphere(smooth.get(), 2, 4, 2));
    {
        // The inner braces end the trace with its block, so a failure names only the form being
        // checked.
        SCOPED_TRACE("FlatMesh");
        expectOctahedron(*flat);
    }
    {
        SCOPED_TRACE("SmoothMesh");
        expectOctahedron(*smooth);
    }
    for (int i = 0; i < 6; ++i) {
        // With a radius of 2, half the position is the unit vector from the centre.
        expectNear(vec(smooth->normals[i]), 0.5 * OctahedronPoints[i], 1e-6, "vertex normal " + std::to_string(i));
        EXPECT_EQ(smooth->normals[i].w, 1.0f);
    }
}

TEST(BuildCylinder, FourSlicesWithCaps) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(flat.get(), 2, 6, 4, true));
    ASSERT_TRUE(buildCylinder(smooth.get(), 2, 6, 4, true));
    // Slice 0 on +Z, then +X, -Z, -X; the top rim at y = 3, the bottom at -3.
    const Vec rim[4] = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}};
    const Vec up{0, 3, 0};
    // The slices are 90 degrees apart and a side's normal points midway between its two rim
    // points, at 45 degrees, so both horizontal components are sqrt(0.5).
    const double h = std::sqrt(0.5);
    const Vec sides[4] = {{h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {-h, 0, h}};

    // Two rims of four and two centres make 10 vertices; four sides and four triangles per cap
    // make 12 polygons.
    ASSERT_EQ(flat->vertexCount, 10);
    ASSERT_EQ(flat->polygonCount, 12);
    for (int j = 0; j < 4; ++j) {
        expectNear(vec(flat->vertices[j]), rim[j] + up, 1e-6, "top rim " + std::to_string(j));
        expectNear(vec(flat->vertices[4 + j]), rim[j] - up, 1e-6, "bottom rim " + std::to_string(j));
    }
    expectPoint(flat->vertices[8], {0, 3, 0}, "top centre");
    expectPoint(flat->vertices[9], {0, -3, 0}, "bottom centre");
    for (int j = 0; j < 4; ++j) {
        const int next = (j + 1) % 4;
        const std::string what = "slice " + std::to_string(j);
        // A side goes down its own edge, along the bottom to the next slice and back up, which is
        // counter-clockwise from outside.
        expectPolygon(flat->polygons[j], {j, 4 + j, 4 + next, next}, what + " side");
        expectNear(vec(flat->polygons[j].normal), sides[j], 1e-6, what + " side");
        expectPolygon(flat->polygons[4 + j], {8, j, next}, what + " top");
        expectVector(flat->polygons[4 + j].normal, {0, 1, 0, 1}, what + " top");
        // The two rim corners are swapped compared with the top cap, because this face is seen
        // from below; in the top cap's order it would face inward.
        expectPolygon(flat->polygons[8 + j], {9, 4 + next, 4 + j}, what + " bottom");
        expectVector(flat->polygons[8 + j].normal, {0, -1, 0, 1}, what + " bottom");
    }

    // The smooth form: the side's rims with normals out from the axis, then
    // each cap's rim and centre with the cap's normal.
    ASSERT_EQ(smooth->vertexCount, 18);
    ASSERT_EQ(smooth->polygonCount, 12);
    for (int j = 0; j < 4; ++j) {
        const std::string what = "slice " + std::to_string(j);
        const int next = (j + 1) % 4;
        expectNear(vec(smooth->vertices[j]), rim[j] + up, 1e-6, what + " side top");
        expectNear(vec(smooth->vertices[4 + j]), rim[j] - up, 1e-6, what + " side bottom");
        expectNear(vec(smooth->vertices[8 + j]), rim[j] + up, 1e-6, what + " top cap");
        expectNear(vec(smooth->vertices[13 + j]), rim[j] - up, 1e-6, what + " bottom cap");
        // Half a rim point is a unit vector for radius 2, and its y of 0 keeps the side's normal
        // horizontal at both rims.
        expectNear(vec(smooth->normals[j]), 0.5 * rim[j], 1e-6, what + " side top");
        expectNear(vec(smooth->normals[4 + j]), 0.5 * rim[j], 1e-6, what + " side bottom");
        expectVector(smooth->normals[8 + j], {0, 1, 0, 1}, what + " top cap");
        expectVector(smooth->normals[13 + j], {0, -1, 0, 1}, what + " bottom cap");
        expectPolygon(smooth->polygons[j], {j, 4 + j, 4 + next, next}, what + " side");
        expectPolygon(smooth->polygons[4 + j], {12, 8 + j, 8 + next}, what + " top");
        expectPolygon(smooth->polygons[8 + j], {17, 13 + next, 13 + j}, what + " bottom");
        // Face normals are compared exactly between the two forms, which have to agree to the last
        // digit and not merely within a tolerance.
        for (int p : {j, 4 + j, 8 + j}) expectVector(smooth->polygons[p].normal, flat->polygons[p].normal, what);
    }
    expectPoint(smooth->vertices[12], {0, 3, 0}, "top centre");
    expectPoint(smooth->vertices[17], {0, -3, 0}, "bottom centre");
    expectVector(smooth->normals[12], {0, 1, 0, 1}, "top centre");
    expectVector(smooth->normals[17], {0, -1, 0, 1}, "bottom centre");
}

TEST(BuildCylinder, WithoutCapsOnlyTheSide) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(flat.get(), 1, 1, 5, false));
    ASSERT_TRUE(buildCylinder(smooth.get(), 1, 1, 5, false));
    EXPECT_EQ(flat->vertexCount, 10);
    EXPECT_EQ(smooth->vertexCount, 10);
    EXPECT_EQ(flat->polygonCount, 5);
    EXPECT_EQ(smooth->polygonCount, 5);
    // With five slices the top rim is 0 to 4 and the bottom rim 5 to 9, so slice 4 joins 4 and 9
    // to 5 and 0. Without the wrap it would name corners 10 and 5.
    expectPolygon(flat->polygons[4], {4, 9, 5, 0}, "the last side wraps to slice 0");
    expectPolygon(smooth->polygons[4], {4, 9, 5, 0}, "the last side wraps to slice 0");
}

// The float steps are fixed, so every platform gets the same bits: pi rounded
// to float, each angle a float product and quotient, its sine and cosine in
// double rounded to float, and the products below in this order.
TEST(MeshBuilders, VerticesFollowTheFloatSteps) {
    const float pi = 3.14159265f;
    auto sphere = record<SmoothMesh>();
    ASSERT_TRUE(buildSphere(sphere.get(), 150, 16, 12));
    // Covers the first and last rings between the poles and one in the middle.
    for (int ring : {1, 5, 11}) {
        for (int slice : {0, 3, 15}) {
            // The product comes before the quotient. Dividing first, or folding the constants
            // together, may round differently and fail the exact comparison.
            const float theta = pi * static_cast<float>(ring) / 12.0f;
            const float phi = 2.0f * pi * static_cast<float>(slice) / 16.0f;
            const Point3 unit{floatSin(theta) * floatSin(phi), floatCos(theta), floatSin(theta) * floatCos(phi)};
            // The north pole takes index 0 and each ring takes 16 after it, so ring 5, slice 3 is
            // 1 + 4*16 + 3 = 68.
            const int i = 1 + (ring - 1) * 16 + slice;
            const std::string what = "sphere ring " + std::to_string(ring) + " slice " + std::to_string(slice);
            expectPoint(sphere->vertices[i], {150 * unit.x, 150 * unit.y, 150 * unit.z}, what);
            // The normal is the unit point itself, not the scaled position normalised again, which
            // could round differently.
            expectVector(sphere->normals[i], {unit.x, unit.y, unit.z, 1}, what);
        }
    }
    auto cylinder = record<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(cylinder.get(), 60, 7, 9, true));
    for (int slice : {1, 4, 8}) {
        const float phi = 2.0f * pi * static_cast<float>(slice) / 9.0f;
        // The angle midway between this slice and the next: (2*slice + 1) half steps of pi/9, so
        // 3*pi/9 for slice 1. Averaging the two slice angles instead could round differently.
        const float middle = pi * static_cast<float>(2 * slice + 1) / 9.0f;
        const std::string what = "cylinder slice " + std::to_string(slice);
        expectPoint(cylinder->vertices[slice], {60 * floatSin(phi), 3.5f, 60 * floatCos(phi)}, what);
        expectVector(cylinder->normals[slice], {floatSin(phi), 0, floatCos(phi), 1}, what);
        expectVector(cylinder->polygons[slice].normal, {floatSin(middle), 0, floatCos(middle), 1}, what);
    }
}

// ---- every shape: counts, closed outward surfaces, normals ----

enum class Shape { Sphere, Box, Cylinder };

// One shape to build in either form, with the counts expected of it. The build functions hold
// their own copies of the parameters, so an entry can be kept and used after the helper that made
// it has returned.
struct Built {
    std::string name;
    Shape shape;
    float radius;  // sphere and cylinder
    bool closed;   // false for a cylinder without caps
    std::function<bool(FlatMesh*)> flat;
    std::function<bool(SmoothMesh*)> smooth;
    int flatVertices, smoothVertices, polygons;  // as docs/toolkit.md gives them
};

// Each of the stacks - 1 rings between the poles has one vertex per slice, and the poles add two;
// each stack has one polygon per slice. For 16 slices and 12 stacks that is 16*11 + 2 = 178
// vertices and 192 polygons, the same in both forms.
Built sphere(float radius, int slices, int stacks) {
    return {"buildSphere(" + std::to_string(radius) + ", " + std::to_string(slices) + ", " + std::to_string(stacks) + ")",
            Shape::Sphere, radius, true,
            [=](FlatMesh* m) { return buildSphere(m, radius, slices, stacks); },
            [=](SmoothMesh* m) { return buildSphere(m, radius, slices, stacks); },
            slices * (stacks - 1) + 2, slices * (stacks - 1) + 2, slices * stacks};
}

// The radius is left 0, as no check reads it for a box. The smooth form has 24 vertices against 8,
// because each face brings its own four corners.
Built box(float width, float height, float depth) {
    return {"buildBox(" + std::to_string(width) + ", " + std::to_string(height) + ", " + std::to_string(depth) + ")",
            Shape::Box, 0, true,
            [=](FlatMesh* m) { return buildBox(m, width, height, depth); },
            [=](SmoothMesh* m) { return buildBox(m, width, height, depth); },
            8, 24, 6};
}

// Caps add two centres to the flat form, but two further rims and the centres to the smooth one.
// For 24 slices with caps that is 50 flat vertices, 98 smooth ones and 72 polygons; without caps
// both have 48 vertices and 24 polygons.
Built cylinder(float radius, float height, int slices, bool caps) {
    return {"buildCylinder(" + std::to_string(radius) + ", " + std::to_string(height) + ", " + std::to_string(slices) +
                (caps ? ", caps)" : ", no caps)"),
            Shape::Cylinder, radius, caps,
            [=](FlatMesh* m) { return buildCylinder(m, radius, height, slices, caps); },
            [=](SmoothMesh* m) { return buildCylinder(m, radius, height, slices, caps); },
            2 * slices + (caps ? 2 : 0), 2 * slices + (caps ? 2 * slices + 2 : 0), caps ? 3 * slices : slices};
}

// Mixes ordinary shapes with extreme ones: very small and very large sizes, long thin slivers, and
// counts at the limit. Spheres of 8190 by 2 and of 90 by 92 both make exactly 8192 vertices, and
// so does the open tube of 4096 slices. All sizes are above 0, which the checks below need because
// they divide by lengths.
std::vector<Built> shapes() {
    return {
        sphere(1, 3, 2),       sphere(150, 16, 12),  sphere(0.001f, 7, 3),  sphere(2e6f, 100, 50),
        sphere(5, 8190, 2),    sphere(5, 3, 2730),   sphere(10, 90, 92),    box(1, 1, 1),
        box(200, 50, 0.25f),   box(1e-3f, 3e4f, 7),  cylinder(1, 2, 3, true), cylinder(60, 200, 24, true),
        cylinder(60, 200, 24, false), cylinder(0.5f, 1e4f, 2047, true),  cylinder(3, 1, 5, true),
        cylinder(3, 1, 4096, false),
    };
}

// Checks one built mesh: the corners of every polygon in range, each polygon
// planar enough, wound counter-clockwise seen from the side its face normal
// points to, that side the outside (away from the centre), unit normals; for
// a closed shape every edge met once in each direction (by position: the
// smooth forms repeat corners), for the tube only the two rims open.
template <class Mesh>
void expectSoundSurface(const Built& b, const Mesh& mesh) {
    // Counts directed edges, keyed by the coordinates of the start and then the end. Positions
    // must match exactly to count as the same point, so a seam whose two copies differ by one
    // rounding would show up as open edges. Zeros of either sign compare equal and share a key.
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    double scale = 0;  // the largest coordinate: float rounding is relative to it
    for (int i = 0; i < mesh.vertexCount; ++i)
        for (float c : {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z}) scale = std::max(scale, std::fabs(double(c)));
    for (int p = 0; p < mesh.polygonCount; ++p) {
        const MeshPolygon& polygon = mesh.polygons[p];
        const std::string what = "polygon " + std::to_string(p);
        // Asserted before the count is used as a divisor and as the bound on the indices.
        ASSERT_TRUE(polygon.count == 3 || polygon.count == 4) << what;
        Vec centre{0, 0, 0}, newell{0, 0, 0};
        for (int k = 0; k < polygon.count; ++k) {
            const int i = polygon.indices[k], next = polygon.indices[(k + 1) % polygon.count];
            ASSERT_TRUE(i >= 0 && i < mesh.vertexCount) << what << " corner " << k;
            const Vec a = vec(mesh.vertices[i]), c = vec(mesh.vertices[next]);
            centre = centre + (1.0 / polygon.count) * a;
            // Summing the cross products of neighbouring corners gives the winding's normal with
            // twice the area as its length, without picking out one triangle of a quad. For the
            // unit square (0,0), (1,0), (1,1), (0,1) at z = 0 the z parts are 0, 1, 1 and 0, so
            // the sum is 2.
            newell = newell + crossOf(a, c);
            const Point3 pa = mesh.vertices[i], pc = mesh.vertices[next];
            ++edges[{pa.x, pa.y, pa.z, pc.x, pc.y, pc.z}];
        }
        for (int k = polygon.count; k < PolygonMaxIndices; ++k) EXPECT_EQ(polygon.indices[k], 0) << what;
        const Vec n = vec(polygon.normal);
        EXPECT_NEAR(length(n), 1.0, 1e-6) << what;
        EXPECT_EQ(polygon.normal.w, 1.0f) << what;
        // The winding's normal (Newell's) along the face normal, both outward.
        const Vec winding = (1 / length(newell)) * newell;
        // A cosine of 0.99999 allows about a quarter of a degree between the two directions. A
        // reversed winding would give about -1.
        EXPECT_GT(dotOf(winding, n), 0.99999) << what << ": wound " << text(winding) << ", normal " << text(n);
        // Works because the shapes are convex and centred on the origin, so the middle of a face
        // also serves as the direction away from the centre.
        EXPECT_GT(dotOf(centre, n), 0) << what << " faces inward";
        // Every corner in the face's plane: the normal within 0.06 degrees of
        // it (float rounding tilts that of a sliver by up to about 0.001 degrees),
        // and the corners off it by no more than their own rounding.
        for (int k = 0; k < polygon.count; ++k) {
            const Vec offset = vec(mesh.vertices[polygon.indices[k]]) - centre;
            EXPECT_LE(std::fabs(dotOf(offset, n)), 1e-3 * length(offset) + 1e-6 * scale) << what << " not planar";
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto& [ax, ay, az, bx, by, bz] = edge;
        const auto back = edges.find({bx, by, bz, ax, ay, az});
        // A missing reverse counts as 0. One that occurs twice makes the edge open as well, since
        // only exactly 1 closes it.
        const int reverse = back == edges.end() ? 0 : back->second;
        EXPECT_EQ(count, 1) << "an edge used twice in one direction";
        if (reverse != 1) ++open;
    }
    const int expectedOpen = b.closed ? 0 : 2 * (mesh.polygonCount);  // a tube: both rims, one edge per side each
    EXPECT_EQ(open, expectedOpen) << "edges without their reverse";
}

TEST(MeshBuilders, CountsAndSurfacesOfEveryShape) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    for (const Built& b : shapes()) {
        SCOPED_TRACE(b.name);
        // Asserted because the record still holds the previous shape; after a refused build the
        // checks below would be measuring a mesh that was not built.
        ASSERT_TRUE(b.flat(flat.get()));
        ASSERT_TRUE(b.smooth(smooth.get()));
        EXPECT_EQ(flat->vertexCount, b.flatVertices);
        EXPECT_EQ(smooth->vertexCount, b.smoothVertices);
        EXPECT_EQ(flat->polygonCount, b.polygons);
        EXPECT_EQ(smooth->polygonCount, b.polygons);
        // Checks the table's own figures: the larger of the two vertex counts and the polygon
        // count have to fit the arrays.
        EXPECT_LE(b.smoothVertices, MeshMaxVertices);
        EXPECT_LE(b.polygons, MeshMaxPolygons);
        {
            SCOPED_TRACE("FlatMesh");
            expectSoundSurface(b, *flat);
        }
        {
            SCOPED_TRACE("SmoothMesh");
            expectSoundSurface(b, *smooth);
        }
    }
}

// The vertex normals: unit, and the surface's own normal there - out from the
// centre on a sphere, out from the axis on a cylinder's side - except where
// faces meet at a sharp edge, whose vertices each carry their face's normal.
TEST(MeshBuilders, VertexNormalsAreTheSurfaceNormals) {
    // Goes through the polygons rather than the vertex list, because a vertex's expected normal
    // depends on the face it belongs to. A vertex shared by several polygons is simply checked
    // several times.
    auto mesh = record<SmoothMesh>();
    for (const Built& b : shapes()) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.smooth(mesh.get()));
        for (int p = 0; p < mesh->polygonCount; ++p) {
            const MeshPolygon& polygon = mesh->polygons[p];
            // A cylinder's caps are told from its side by the face normal: y is exactly 0 on the
            // side and 1 or -1 on the caps.
            const bool flatFace = b.shape == Shape::Box || (b.shape == Shape::Cylinder && polygon.normal.y != 0);
            for (int k = 0; k < polygon.count; ++k) {
                const int i = polygon.indices[k];
                const Vector4 n = mesh->normals[i];
                const std::string what = "polygon " + std::to_string(p) + " vertex " + std::to_string(i);
                EXPECT_NEAR(length(vec(n)), 1.0, 1e-6) << what;
                EXPECT_EQ(n.w, 1.0f) << what;
                if (flatFace) {
                    // Exact, because each corner of a flat face is expected to carry the very same
                    // normal as the face.
                    expectVector(n, polygon.normal, what);
                    continue;
                }
                const Vec at = vec(mesh->vertices[i]);
                // On a cylinder the height is dropped, leaving the direction straight out from the
                // axis; on a sphere the position itself is that direction.
                const Vec out = b.shape == Shape::Sphere ? at : Vec{at.x, 0, at.z};
                expectNear(vec(n), (1 / length(out)) * out, 2e-6, what);
            }
        }
    }
}

// drawSmoothMeshFaceted of the smooth form makes the very calls drawFlatMesh
// makes of the flat form.
TEST(MeshBuilders, SmoothFormDrawnFacetedIsTheFlatForm) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    for (const Built& b : {sphere(150, 16, 12), box(2, 3, 4), cylinder(60, 200, 24, true), cylinder(1, 2, 3, false)}) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.flat(flat.get()));
        ASSERT_TRUE(b.smooth(smooth.get()));
        resetStandIn();
        drawFlatMesh(flat.get());
        // Copied, because the reset that follows starts the record afresh for the second drawing.
        const std::vector<GlCall> flatCalls = glCalls;
        resetStandIn();
        drawSmoothMeshFaceted(smooth.get());
        EXPECT_EQ(describeDifference(flatCalls, glCalls), "");
        size_t calls = 0;  // glBegin, glNormal3f, a glVertex3f per corner, glEnd
        // Each polygon adds 3 calls and one per corner, so a box makes 6*(3 + 4) = 42. Without
        // this count, two drawings that both issued nothing would pass as alike.
        for (int p = 0; p < flat->polygonCount; ++p) calls += 3 + flat->polygons[p].count;
        EXPECT_EQ(flatCalls.size(), calls);
    }
}

// Whatever the record held before, the builder writes the same.
TEST(MeshBuilders, TheResultDoesNotDependOnTheRecordBefore) {
    for (const Built& b : shapes()) {
        SCOPED_TRACE(b.name);
        // The two records start with different bytes throughout, so an entry the builder counts
        // but leaves unwritten differs between them.
        auto zeroed = record<SmoothMesh>(0x00), garbage = record<SmoothMesh>(0xA5);
        ASSERT_TRUE(b.smooth(zeroed.get()));
        ASSERT_TRUE(b.smooth(garbage.get()));
        const int n = zeroed->vertexCount, p = zeroed->polygonCount;
        EXPECT_EQ(garbage->vertexCount, n);
        EXPECT_EQ(garbage->polygonCount, p);
        // Only the entries in use are compared, since the rest may still hold the fill. Comparing
        // bytes is stricter than ==, as it also tells 0 from -0.
        EXPECT_EQ(std::memcmp(zeroed->vertices, garbage->vertices, n * sizeof(Point3)), 0);
        EXPECT_EQ(std::memcmp(zeroed->normals, garbage->normals, n * sizeof(Vector4)), 0);
        // The comparison takes in the unused index slots of a triangle, so builders have to write
        // those too.
        EXPECT_EQ(std::memcmp(zeroed->polygons, garbage->polygons, p * sizeof(MeshPolygon)), 0);
    }
}

// ---- parameters out of range ----

struct Refused {
    const char* what;
    // The same bad parameters are given to both forms, and each has to refuse them.
    std::function<bool(FlatMesh*)> flat;
    std::function<bool(SmoothMesh*)> smooth;
    // Compared with the line the flat form prints. Where the line goes on to name the form, the
    // text here stops just before that name.
    const char* message;  // the line the checks print (the start of it)
};

const std::vector<Refused>& refusedCases() {
    // Static, so the reference returned stays valid and the table is built once. The counts in the
    // messages can be worked out: 8191 slices and 2 stacks make 8191 + 2 = 8193 vertices. The
    // INT_MAX cases need a count wider than 32 bits: a capped flat cylinder would have
    // 2*2147483647 + 2 = 4294967296 vertices, which wraps to 0 in 32 bits and would pass a limit
    // check.
    static const std::vector<Refused> cases = {
        {"sphere: 2 slices", [](FlatMesh* m) { return buildSphere(m, 1, 2, 5); },
         [](SmoothMesh* m) { return buildSphere(m, 1, 2, 5); },
         "quorvane: buildSphere was given 2 slices, fewer than 3, so nothing was built (vertexCount and polygonCount "
         "0). A sphere needs at least 3 slices and 2 stacks"},
        {"sphere: 1 stack", [](FlatMesh* m) { return buildSphere(m, 1, 8, 1); },
         [](SmoothMesh* m) { return buildSphere(m, 1, 8, 1); },
         "quorvane: buildSphere was given 1 stacks, fewer than 2, so nothing was built"},
        {"sphere: negative slices", [](FlatMesh* m) { return buildSphere(m, 1, -8, 4); },
         [](SmoothMesh* m) { return buildSphere(m, 1, -8, 4); },
         "quorvane: buildSphere was given -8 slices, fewer than 3"},
        {"sphere: INT_MIN stacks", [](FlatMesh* m) { return buildSphere(m, 1, 8, INT_MIN); },
         [](SmoothMesh* m) { return buildSphere(m, 1, 8, INT_MIN); },
         "quorvane: buildSphere was given -2147483648 stacks, fewer than 2"},
        {"sphere: one vertex too many", [](FlatMesh* m) { return buildSphere(m, 1, 8191, 2); },
         [](SmoothMesh* m) { return buildSphere(m, 1, 8191, 2); },
         "quorvane: buildSphere was given 8191 slices and 2 stacks, which make 8193 vertices, more than "
         "MeshMaxVertices (8192), so nothing was built (vertexCount and polygonCount 0). Use fewer slices or stacks"},
        {"sphere: INT_MAX slices and stacks", [](FlatMesh* m) { return buildSphere(m, 1, INT_MAX, INT_MAX); },
         [](SmoothMesh* m) { return buildSphere(m, 1, INT_MAX, INT_MAX); },
         "quorvane: buildSphere was given 2147483647 slices and 2147483647 stacks, which make 4611686011984936964 "
         "vertices, more than MeshMaxVertices (8192)"},
        {"sphere: negative radius", [](FlatMesh* m) { return buildSphere(m, -1, 8, 4); },
         [](SmoothMesh* m) { return buildSphere(m, -1, 8, 4); },
         "quorvane: buildSphere was given the radius -1, not a finite number of 0 or more, so nothing was built "
         "(vertexCount and polygonCount 0). Sizes are world units"},
        {"sphere: NaN radius", [](FlatMesh* m) { return buildSphere(m, NaN, 8, 4); },
         [](SmoothMesh* m) { return buildSphere(m, NaN, 8, 4); }, "quorvane: buildSphere was given the radius nan,"},
        {"sphere: infinite radius", [](FlatMesh* m) { return buildSphere(m, Inf, 8, 4); },
         [](SmoothMesh* m) { return buildSphere(m, Inf, 8, 4); }, "quorvane: buildSphere was given the radius inf,"},
        {"box: negative width", [](FlatMesh* m) { return buildBox(m, -2, 1, 1); },
         [](SmoothMesh* m) { return buildBox(m, -2, 1, 1); }, "quorvane: buildBox was given the width -2,"},
        {"box: NaN height", [](FlatMesh* m) { return buildBox(m, 2, NaN, 1); },
         [](SmoothMesh* m) { return buildBox(m, 2, NaN, 1); }, "quorvane: buildBox was given the height nan,"},
        {"box: infinite depth", [](FlatMesh* m) { return buildBox(m, 2, 1, -Inf); },
         [](SmoothMesh* m) { return buildBox(m, 2, 1, -Inf); }, "quorvane: buildBox was given the depth -inf,"},
        {"cylinder: 2 slices", [](FlatMesh* m) { return buildCylinder(m, 1, 1, 2, true); },
         [](SmoothMesh* m) { return buildCylinder(m, 1, 1, 2, true); },
         "quorvane: buildCylinder was given 2 slices, fewer than 3,"},
        {"cylinder: negative height", [](FlatMesh* m) { return buildCylinder(m, 1, -1, 8, true); },
         [](SmoothMesh* m) { return buildCylinder(m, 1, -1, 8, true); },
         "quorvane: buildCylinder was given the height -1,"},
        {"cylinder: NaN radius", [](FlatMesh* m) { return buildCylinder(m, NaN, 1, 8, false); },
         [](SmoothMesh* m) { return buildCylinder(m, NaN, 1, 8, false); },
         "quorvane: buildCylinder was given the radius nan,"},
        {"cylinder: too many slices without caps", [](FlatMesh* m) { return buildCylinder(m, 1, 1, 4097, false); },
         [](SmoothMesh* m) { return buildCylinder(m, 1, 1, 4097, false); },
         "quorvane: buildCylinder was given 4097 slices without caps for a "},
        {"cylinder: INT_MAX slices", [](FlatMesh* m) { return buildCylinder(m, 1, 1, INT_MAX, true); },
         [](SmoothMesh* m) { return buildCylinder(m, 1, 1, INT_MAX, true); },
         "quorvane: buildCylinder was given 2147483647 slices with caps for a "},
    };
    return cases;
}

// Builds nothing: the counts 0, false returned, every array as it was.
template <class Mesh>
void expectNothingBuilt(const std::function<bool(Mesh*)>& build) {
    // Two records with the same fill: one goes to the builder, the other remembers what it looked
    // like before.
    auto mesh = record<Mesh>(0x5A);
    auto before = record<Mesh>(0x5A);
    EXPECT_FALSE(build(mesh.get()));
    EXPECT_EQ(mesh->vertexCount, 0);
    EXPECT_EQ(mesh->polygonCount, 0);
    // The counts are the one permitted change, so they are put back to the fill before the whole
    // records are compared.
    mesh->vertexCount = before->vertexCount;
    mesh->polygonCount = before->polygonCount;
    EXPECT_EQ(std::memcmp(static_cast<void*>(mesh.get()), static_cast<void*>(before.get()), sizeof(Mesh)), 0)
        << "the arrays were written";
}

TEST(MeshBuilders, ParametersOutOfRangeBuildNothing) {
    for (const Refused& r : refusedCases()) {
        SCOPED_TRACE(r.what);
        // The mesh type is deduced from the std::function stored in the case; a bare lambda would
        // not match the parameter, and the type would have to be written out.
        expectNothingBuilt(r.flat);
        expectNothingBuilt(r.smooth);
    }
}

// Where the two forms differ: the capped cylinder's smooth form holds twice
// the rims, so it reaches MeshMaxVertices at about half the slices.
TEST(MeshBuilders, TheLimitsOfEachForm) {
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    // The flat form needs 2*4095 + 2 = 8192 vertices, exactly the limit; one more slice makes
    // 8194.
    EXPECT_TRUE(buildCylinder(flat.get(), 1, 1, 4095, true));
    EXPECT_EQ(flat->vertexCount, MeshMaxVertices);
    EXPECT_FALSE(buildCylinder(flat.get(), 1, 1, 4096, true));
    // The smooth form needs 4*2047 + 2 = 8190 vertices, and one more slice makes 8194, so with
    // caps it can never land on 8192 itself.
    EXPECT_TRUE(buildCylinder(smooth.get(), 1, 1, 2047, true));
    EXPECT_EQ(smooth->vertexCount, 8190);
    EXPECT_FALSE(buildCylinder(smooth.get(), 1, 1, 2048, true));
    // Without caps the smooth form has only its two rims, 2*4096 = 8192, and reaches as far as the
    // flat form does.
    EXPECT_TRUE(buildCylinder(smooth.get(), 1, 1, 4096, false));
    EXPECT_EQ(smooth->vertexCount, MeshMaxVertices);
    EXPECT_TRUE(buildSphere(smooth.get(), 1, 8190, 2));
    EXPECT_EQ(smooth->vertexCount, MeshMaxVertices);
    EXPECT_FALSE(buildSphere(smooth.get(), 1, 4096, 3));  // 8194 vertices
}

// Sizes of 0 are allowed: the shape collapses, its normals stay unit and outward.
TEST(MeshBuilders, SizesOfZeroBuildWithUnitNormals) {
    auto mesh = record<SmoothMesh>();
    // With a radius of 0 all the positions coincide, so a normal derived from them would have no
    // direction. Unit normals here mean they come from the angles instead.
    ASSERT_TRUE(buildSphere(mesh.get(), 0, 6, 4));
    for (int p = 0; p < mesh->polygonCount; ++p) EXPECT_NEAR(length(vec(mesh->polygons[p].normal)), 1.0, 1e-6);
    for (int i = 0; i < mesh->vertexCount; ++i) {
        // Compared with ==, so a coordinate of -0, which 0 times a negative sine gives, is
        // accepted.
        expectPoint(mesh->vertices[i], {0, 0, 0}, "vertex " + std::to_string(i));
        EXPECT_NEAR(length(vec(mesh->normals[i])), 1.0, 1e-6);
    }
    ASSERT_TRUE(buildBox(mesh.get(), 0, 0, 0));
    EXPECT_EQ(mesh->polygonCount, 6);
    ASSERT_TRUE(buildCylinder(mesh.get(), 0, 0, 3, true));
    // Three sides and three triangles for each cap, none dropped although they have no area.
    EXPECT_EQ(mesh->polygonCount, 9);
}

TEST(MeshBuilders, ANullMeshBuildsNothing) {
    // The cast picks the overload; a bare nullptr would fit both mesh types and be ambiguous.
    EXPECT_FALSE(buildSphere(static_cast<FlatMesh*>(nullptr), 1, 8, 4));
    EXPECT_FALSE(buildSphere(static_cast<SmoothMesh*>(nullptr), 1, 8, 4));
    EXPECT_FALSE(buildBox(static_cast<FlatMesh*>(nullptr), 1, 1, 1));
    EXPECT_FALSE(buildBox(static_cast<SmoothMesh*>(nullptr), 1, 1, 1));
    EXPECT_FALSE(buildCylinder(static_cast<FlatMesh*>(nullptr), 1, 1, 8, true));
    EXPECT_FALSE(buildCylinder(static_cast<SmoothMesh*>(nullptr), 1, 1, 8, true));
}

#if QUORVANE_CHECKS

// Runs the function with stderr captured and returns what it printed, one entry per line without
// the newline. Calls must not be nested, because Google Test keeps one stderr capture at a time. A
// function that prints nothing gives an empty vector.
std::vector<std::string> stderrLines(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    const std::string text = testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Text after the last newline is not in the returned lines, so it is reported here instead of
    // being lost.
    EXPECT_EQ(line, "") << "output not ended by a newline";
    return lines;
}

// Starts with the space that separates it from the sentence before and has no full stop at its
// end, since it is matched as the very end of a line.
const char* const Section = " See docs/toolkit.md#a-mesh-builder-that-built-nothing";

// Each case: one line naming the builder, what it was given, and the section;
// nothing for the same kind of mistake again; and the count at the end.
TEST(MeshBuilderChecks, EachRefusalIsReportedOnce) {
    for (const Refused& r : refusedCases()) {
        SCOPED_TRACE(r.what);
        // Needed for every case: several share a kind of mistake, such as the spheres with too few
        // slices, and the later ones would stay silent if the earlier were still remembered.
        detail::resetMistakes();
        auto flat = record<FlatMesh>();
        auto smooth = record<SmoothMesh>();
        const auto first = stderrLines([&] { r.flat(flat.get()); });
        ASSERT_EQ(first.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the line begins with the message.
        EXPECT_EQ(first[0].rfind(r.message, 0), 0u) << first[0];
        EXPECT_NE(first[0].find(Section), std::string::npos) << first[0];
        // The position found must be the line's length less the section's, which means that
        // nothing follows the section.
        EXPECT_EQ(first[0].find(Section), first[0].size() - std::strlen(Section)) << first[0];
        // The other form makes the same kind of mistake, so the memory of mistakes is shared
        // between the two overloads.
        EXPECT_EQ(stderrLines([&] { r.smooth(smooth.get()); }), std::vector<std::string>{});
    }
    // Leaves nothing remembered, so tests that run later in the same process see their first
    // mistake reported.
    detail::resetMistakes();
}

TEST(MeshBuilderChecks, TheFormIsNamedWhereTheLimitsDiffer) {
    detail::resetMistakes();
    auto smooth = record<SmoothMesh>();
    // 4*2048 + 2 = 8194 vertices are too many for the smooth form, while the flat form would need
    // only 2*2048 + 2 = 4098. The message therefore has to say which form was asked for.
    const auto lines = stderrLines([&] { buildCylinder(smooth.get(), 1, 1, 2048, true); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("quorvane: buildCylinder was given 2048 slices with caps for a SmoothMesh, which make "
                             "8194 vertices, more than MeshMaxVertices (8192), so nothing was built",
                             0),
              0u)
        << lines[0];
    detail::resetMistakes();
}

TEST(MeshBuilderChecks, ANullMeshIsReported) {
    detail::resetMistakes();
    const auto lines = stderrLines([] { buildBox(static_cast<SmoothMesh*>(nullptr), 1, 1, 1); });
    ASSERT_EQ(lines.size(), 1u);
    // The whole line is compared, including the example call, which has to name the builder that
    // was used.
    EXPECT_EQ(lines[0],
              "quorvane: buildBox was given a null mesh pointer, so nothing was built. Pass the address of a mesh "
              "record, static or on the heap, as in buildBox(&myMesh, ...). See "
              "docs/toolkit.md#a-mesh-builder-that-built-nothing");
    detail::resetMistakes();
}

TEST(MeshBuilderChecks, ParametersInRangeReportNothing) {
    detail::resetMistakes();
    auto flat = record<FlatMesh>();
    auto smooth = record<SmoothMesh>();
    // All the shapes run inside one capture after a single reset, so a report from any of them
    // would make the result non-empty.
    EXPECT_EQ(stderrLines([&] {
                  for (const Built& b : shapes()) {
                      b.flat(flat.get());
                      b.smooth(smooth.get());
                  }
                  // The smallest counts allowed, together with a radius of 0.
                  buildSphere(smooth.get(), 0, 3, 2);
                  // -0.0f is not less than 0, so a check for negative sizes has to let it through.
                  buildBox(flat.get(), 0, -0.0f, 0);
              }),
              std::vector<std::string>{});
}

#endif

}  // namespace
