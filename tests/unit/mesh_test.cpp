// Polygon meshes: the record layout, the three drawing forms, and polygons that
// break the record's limits being skipped without reading outside it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <quorvane/draw/draw.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

// ---- the records: capacities, field types and field order ----

static_assert(MeshMaxVertices == 8192, "vertex capacity");
static_assert(PolygonMaxIndices == 8, "indices per polygon");

// offsetof is only sure to work on standard-layout types, so this check has to hold for the field
// order checks below to mean anything.
static_assert(std::is_standard_layout_v<MeshPolygon>, "plain record");
static_assert(std::is_same_v<decltype(MeshPolygon::count), std::int32_t>, "count is int32");
// A signed 16-bit index runs from -32768 to 32767 while the vertex slots end at 8191, so a record
// can hold indices that name no vertex. The skipping tests below are built on those values.
static_assert(std::is_same_v<decltype(MeshPolygon::indices), std::int16_t[8]>, "indices are signed int16[8]");
static_assert(std::is_same_v<decltype(MeshPolygon::normal), Vector4>, "face normal");
// The order is compared with <, not with exact offsets, so padding between fields is allowed.
static_assert(offsetof(MeshPolygon, count) < offsetof(MeshPolygon, indices), "field order");
static_assert(offsetof(MeshPolygon, indices) < offsetof(MeshPolygon, normal), "field order");

static_assert(std::is_standard_layout_v<FlatMesh>, "plain record");
static_assert(std::is_same_v<decltype(FlatMesh::vertexCount), std::int32_t>, "vertexCount is int32");
static_assert(std::is_same_v<decltype(FlatMesh::vertices), Point3[8192]>, "vertices");
static_assert(std::is_same_v<decltype(FlatMesh::polygonCount), std::int32_t>, "polygonCount is int32");
static_assert(std::is_same_v<decltype(FlatMesh::polygons), MeshPolygon[MeshMaxPolygons]>, "polygons");
static_assert(offsetof(FlatMesh, vertexCount) < offsetof(FlatMesh, vertices), "field order");
static_assert(offsetof(FlatMesh, vertices) < offsetof(FlatMesh, polygonCount), "field order");
static_assert(offsetof(FlatMesh, polygonCount) < offsetof(FlatMesh, polygons), "field order");

static_assert(std::is_standard_layout_v<SmoothMesh>, "plain record");
static_assert(std::is_same_v<decltype(SmoothMesh::vertexCount), std::int32_t>, "vertexCount is int32");
static_assert(std::is_same_v<decltype(SmoothMesh::vertices), Point3[8192]>, "vertices");
// Normals are parallel to the vertices: one index from a polygon picks both the position and its
// normal.
static_assert(std::is_same_v<decltype(SmoothMesh::normals), Vector4[8192]>, "vertex normals");
static_assert(std::is_same_v<decltype(SmoothMesh::polygonCount), std::int32_t>, "polygonCount is int32");
static_assert(std::is_same_v<decltype(SmoothMesh::polygons), MeshPolygon[MeshMaxPolygons]>, "polygons");
static_assert(offsetof(SmoothMesh, vertexCount) < offsetof(SmoothMesh, vertices), "field order");
static_assert(offsetof(SmoothMesh, vertices) < offsetof(SmoothMesh, normals), "field order");
static_assert(offsetof(SmoothMesh, normals) < offsetof(SmoothMesh, polygonCount), "field order");
static_assert(offsetof(SmoothMesh, polygonCount) < offsetof(SmoothMesh, polygons), "field order");

// A triangulated surface can have about twice as many faces as vertices.
static_assert(MeshMaxPolygons >= 2 * MeshMaxVertices, "polygon capacity");

// ---- helpers ----

enum class Form { Flat, SmoothFaceted, SmoothShaded };
const Form allForms[] = {Form::Flat, Form::SmoothFaceted, Form::SmoothShaded};

// Labels failure messages with the function under test. The return after the switch covers a value
// that is none of the enumerators.
const char* name(Form form) {
    switch (form) {
        case Form::Flat: return "drawFlatMesh";
        case Form::SmoothFaceted: return "drawSmoothMeshFaceted";
        case Form::SmoothShaded: return "drawSmoothMeshShaded";
    }
    return "?";
}

// Both overloads widen floats to double, which is exact, so the recorded arguments can be compared
// with ==. The Vector4 one drops w, because glNormal3f takes three numbers.
std::vector<double> args(Point3 p) { return {p.x, p.y, p.z}; }
std::vector<double> args(Vector4 n) { return {n.x, n.y, n.z}; }

// The count is given apart from the index list so that a test can make the two disagree, as with
// count 9 and eight indices. The list itself must hold at most 8 entries, since k is not checked
// here. Slots past the end of the list keep what an earlier call wrote.
template <class Mesh>
void setPolygon(Mesh& mesh, int p, int count, const std::vector<int>& indices, Vector4 normal) {
    MeshPolygon& polygon = mesh.polygons[p];
    polygon.count = count;
    int k = 0;
    for (int index : indices) polygon.indices[k++] = std::int16_t(index);
    polygon.normal = normal;
}

// The same contents in both records, so every form draws the same polygons.
struct Meshes {
    // Far too big for the stack.
    std::unique_ptr<FlatMesh> flat = std::make_unique<FlatMesh>();
    // make_unique value-initialises both records, so a polygon no test has touched has count 0.
    // The test of the count beyond the array relies on this.
    std::unique_ptr<SmoothMesh> smooth = std::make_unique<SmoothMesh>();

    // The flat record has no vertex normals, so the normal goes to the smooth one only.
    void setVertex(int i, Point3 p, Vector4 vertexNormal) {
        flat->vertices[i] = p;
        smooth->vertices[i] = p;
        smooth->normals[i] = vertexNormal;
    }
    // This member hides the free template of the same name, hence the :: in the calls; without it
    // they would look up the member and not compile.
    void setPolygon(int p, int count, const std::vector<int>& indices, Vector4 normal) {
        ::setPolygon(*flat, p, count, indices, normal);
        ::setPolygon(*smooth, p, count, indices, normal);
    }
    // Sets the stated count alone and leaves the entries as they are, so it may be negative or
    // larger than the array.
    void setPolygonCount(int n) {
        flat->polygonCount = n;
        smooth->polygonCount = n;
    }
    void draw(Form form) const {
        switch (form) {
            case Form::Flat: drawFlatMesh(flat.get()); break;
            case Form::SmoothFaceted: drawSmoothMeshFaceted(smooth.get()); break;
            case Form::SmoothShaded: drawSmoothMeshShaded(smooth.get()); break;
        }
    }
};

// Checks the recorded calls are exactly the given polygons of the mesh, in
// order, each one filled polygon: faceted forms put the face normal first,
// the shaded form puts each corner's vertex normal before it.
void expectDrawn(Form form, const Meshes& meshes, const std::vector<int>& polygons) {
    SCOPED_TRACE(name(form));
    EXPECT_TRUE(callsNamed("glColor3f").empty()) << "meshes take the current colour";
    // The smooth record serves as the reference for the flat form too: it has the same vertices
    // and polygons, and the vertex normals besides.
    const SmoothMesh& mesh = *meshes.smooth;
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
    // Names and arguments grow in step, so values[i] belongs to names[i].
    auto add = [&](const char* n, std::vector<double> a) {
        names.push_back(n);
        values.push_back(std::move(a));
    };
    for (int p : polygons) {
        const MeshPolygon& polygon = mesh.polygons[p];
        add("glBegin", {GL_POLYGON});
        if (form != Form::SmoothShaded) add("glNormal3f", args(polygon.normal));
        // With a zero or negative count the loop does not run. What is expected then is glBegin,
        // the face normal and glEnd, or just glBegin and glEnd for the shaded form.
        for (int k = 0; k < polygon.count; ++k) {
            // Not checked against the slots, so callers may list only polygons whose used indices
            // lie in 0 to 8191.
            const int index = polygon.indices[k];
            if (form == Form::SmoothShaded) add("glNormal3f", args(mesh.normals[index]));
            add("glVertex3f", args(mesh.vertices[index]));
        }
        add("glEnd", {});
    }
    // This must be an ASSERT: it returns when the lists differ in length, and the loop below would
    // otherwise index past the end of glCalls.
    ASSERT_EQ(callNames(), names);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(glCalls[i].args, values[i]) << "call " << i;
}

class Mesh : public ::testing::Test {
protected:
    void SetUp() override {
        resetStandIn();
        // Vertex i sits at (+-1, +-2, +-3) by its bits; its normal differs from
        // it and from every face normal, and carries a w that must not matter.
        for (int i = 0; i < 8; ++i) {
            // Vertex 5 has bits 0 and 2 set, so it sits at (1, -2, 3) with the normal (0.5, -0.5,
            // 0.375).
            const float x = i & 1 ? 1 : -1, y = i & 2 ? 2 : -2, z = i & 4 ? 3 : -3;
            meshes.setVertex(i, {x, y, z}, {x * 0.5f, y * 0.25f, z * 0.125f, 9});
        }
        // One more named vertex in the last slot.
        meshes.setVertex(MeshMaxVertices - 1, {7, 8, 9}, {0.7f, 0.8f, 0.9f, 0});
    }

    // Corners run counter-clockwise seen from outside, matching the outward normals. The normals'
    // w differs from face to face to show that it has no effect.
    void makeCube() {
        meshes.setPolygon(0, 4, {0, 4, 6, 2}, {-1, 0, 0, 0});
        meshes.setPolygon(1, 4, {1, 3, 7, 5}, {1, 0, 0, 5});
        meshes.setPolygon(2, 4, {0, 1, 5, 4}, {0, -1, 0, 1});
        meshes.setPolygon(3, 4, {2, 6, 7, 3}, {0, 1, 0, -1});
        meshes.setPolygon(4, 4, {0, 2, 3, 1}, {0, 0, -1, 1});
        meshes.setPolygon(5, 4, {4, 5, 7, 6}, {0, 0, 1, 1});
        meshes.setPolygonCount(6);
    }

    Meshes meshes;
};

// ---- tests ----

TEST_F(Mesh, CubeDrawsSixQuadrilaterals) {
    makeCube();
    for (Form form : allForms) {
        resetStandIn();
        meshes.draw(form);
        expectDrawn(form, meshes, {0, 1, 2, 3, 4, 5});
        const auto prims = recordedPrimitives();
        ASSERT_EQ(prims.size(), 6u);
        for (const auto& prim : prims) {
            EXPECT_EQ(prim.mode, unsigned(GL_POLYGON));
            EXPECT_EQ(prim.vertices.size(), 4u);
            EXPECT_EQ(prim.normals.size(), form == Form::SmoothShaded ? 4u : 1u);
        }
    }
}

TEST_F(Mesh, NoPolygonsDrawNothing) {
    makeCube();
    // The six cube entries stay filled in, so a form that ignored the count would be caught
    // drawing them.
    for (int polygonCount : {0, -1, INT_MIN}) {
        meshes.setPolygonCount(polygonCount);
        for (Form form : allForms) {
            resetStandIn();
            meshes.draw(form);
            EXPECT_TRUE(glCalls.empty()) << name(form) << " polygonCount " << polygonCount;
        }
    }
}

// A null mesh is not read: nothing is drawn (with checks, it is reported too).
TEST_F(Mesh, ANullMeshDrawsNothing) {
    const std::function<void()> calls[] = {
        [] { drawFlatMesh(nullptr); },
        [] { drawSmoothMeshFaceted(nullptr); },
        [] { drawSmoothMeshShaded(nullptr); },
    };
    for (const auto& call : calls) {
        resetStandIn();
        call();
        EXPECT_TRUE(glCalls.empty());
    }
}

TEST_F(Mesh, CornerlessPolygonIssuesAnEmptyPrimitive) {
    // Zero and negative counts alike: faceted forms still carry the face normal.
    for (int count : {0, -1, INT_MIN}) {
        meshes.setPolygon(0, 3, {0, 1, 2}, {0, 0, 1, 1});
        // None of these indices names a vertex, yet the polygon is still expected as an empty
        // primitive: with no corners in use, no index is checked.
        meshes.setPolygon(1, count, {-1, 8192, 32767}, {0.5f, 0.25f, 2, 1});
        meshes.setPolygon(2, 3, {3, 4, 5}, {0, 1, 0, 1});
        meshes.setPolygonCount(3);
        for (Form form : allForms) {
            SCOPED_TRACE(count);
            resetStandIn();
            meshes.draw(form);
            expectDrawn(form, meshes, {0, 1, 2});
        }
    }
}

TEST_F(Mesh, PolygonsBreakingTheLimitsAreSkippedAndTheRestDrawn) {
    struct Case {
        const char* what;
        int count;
        // Each reference binds to a temporary made in the braces below, and aggregate
        // initialisation keeps it alive as long as the array. Giving Case a constructor would end
        // that and leave the references dangling.
        const std::vector<int>& indices;
        bool drawn;
    };
    // The cases sit on both sides of each limit: count 8 against 9, index 8191 against 8192. 16384
    // is there because its bit 13 is clear: a test for a negative sign or the 8192 bit alone would
    // let it through, and masking it to the slots would give vertex 0.
    const Case cases[] = {
        {"all eight corners", 8, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"last vertex slot", 3, {0, 8191, 1}, true},
        {"unused indices are not checked", 3, {0, 1, 2, -1, 8192, -32768, 32767, -1}, true},
        {"count 9", 9, {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"count 32", 32, {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"count INT_MAX", INT_MAX, {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"index -1", 3, {0, -1, 2}, false},
        {"index -32768", 3, {-32768, 1, 2}, false},
        {"index 8192", 3, {0, 1, 8192}, false},
        {"index 32767", 3, {32767, 1, 2}, false},
        {"bad index in the last used corner", 8, {0, 1, 2, 3, 4, 5, 6, -1}, false},
        {"bad fifth corner", 5, {0, 1, 2, 3, 8192, 5, 6, 7}, false},
        {"unused fifth to eighth indices", 4, {0, 1, 2, 3, -1, 8192, -32768, 16384}, true},
        {"index 16384 (a bit above the slots)", 6, {0, 1, 2, 3, 4, 16384}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The neighbours are valid, so a skipped polygon shows that drawing goes on after it.
        meshes.setPolygon(0, 3, {0, 1, 2}, {0, 0, 1, 1});
        meshes.setPolygon(1, c.count, c.indices, {0.5f, 0.25f, 2, 1});
        meshes.setPolygon(2, 4, {3, 4, 5, 6}, {0, 1, 0, 1});
        meshes.setPolygonCount(3);
        for (Form form : allForms) {
            resetStandIn();
            meshes.draw(form);
            // A skipped polygon leaves no call at all, not even glBegin, unlike a cornerless one.
            expectDrawn(form, meshes, c.drawn ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 2});
        }
    }
}

// Reading past the polygon array would leave the heap block (the sanitizer
// build reports that); the drawing stops at the last entry instead.
TEST_F(Mesh, PolygonCountBeyondTheArrayStopsAtItsEnd) {
    // Every entry is a cornerless polygon except the last, a triangle.
    meshes.setPolygon(MeshMaxPolygons - 1, 3, {0, 8191, 1}, {1, 2, 3, 4});
    for (int polygonCount : {MeshMaxPolygons + 1, INT_MAX}) {
        meshes.setPolygonCount(polygonCount);
        for (Form form : allForms) {
            SCOPED_TRACE(std::string(name(form)) + " polygonCount " + std::to_string(polygonCount));
            resetStandIn();
            meshes.draw(form);
            size_t begins = 0;
            // Cornerless entries also issue a glBegin, so the number of them tells how many
            // entries were visited.
            for (const auto& call : glCalls) begins += call.name == "glBegin";
            EXPECT_EQ(begins, size_t(MeshMaxPolygons));
            const auto vertices = recordedVertices();
            ASSERT_EQ(vertices.size(), 3u);  // only the last entry has corners
            // The second corner is index 8191, the last slot, which SetUp put at (7, 8, 9).
            EXPECT_EQ(vertices[1].x, 7.0f);
            if (form != Form::SmoothShaded) {
                // The triangle ends the recording with its face normal, three vertices and glEnd,
                // so the normal is fifth from the end. In the shaded form that place holds a
                // vertex normal instead.
                EXPECT_EQ(glCalls[glCalls.size() - 5].args, (std::vector<double>{1, 2, 3}));
            }
        }
    }
}

}  // namespace
