// The one-call solids, as the triangles OpenGL makes of their primitives:
// each filled shape is closed (every edge shared by exactly two triangles,
// run the opposite ways, so no gap and no face turned round), wound outward,
// of the area of the true shape, its vertices on the surface with the
// surface's normal; drawCube is its twelve edges. Around each fill culling is
// on, and afterwards as the scene had it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <quorvane/draw/solids.h>
#include <quorvane/geom/types.h>

#include "geom_expect.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

using Names = std::vector<std::string>;

// ---- the triangles of what was drawn --------------------------------------

struct Vertex {
    Point3 p;
    Vector4 n;  // the normal current at the vertex
};
struct Triangle {
    Vertex a, b, c;
};

// The triangles OpenGL makes of each primitive, in its own winding (every
// other triangle of a strip turned back, so all share the first's).
std::vector<Triangle> drawnTriangles() {
    std::vector<Triangle> out;
    std::vector<Vertex> open;
    unsigned mode = 0;
    Vector4 normal{0, 0, 1, 0};
    for (const GlCall& call : glCalls) {
        const auto& a = call.args;
        if (call.name == "glNormal3f") normal = Vector4{float(a[0]), float(a[1]), float(a[2]), 0};
        if (call.name == "glBegin") mode = unsigned(a[0]), open.clear();
        if (call.name == "glVertex3f") open.push_back(Vertex{Point3{float(a[0]), float(a[1]), float(a[2])}, normal});
        if (call.name != "glEnd") continue;
        const std::size_t n = open.size();
        if (mode == GL_TRIANGLES)
            for (std::size_t i = 0; i + 2 < n; i += 3) out.push_back({open[i], open[i + 1], open[i + 2]});
        if (mode == GL_QUADS)
            for (std::size_t i = 0; i + 3 < n; i += 4) {
                out.push_back({open[i], open[i + 1], open[i + 2]});
                out.push_back({open[i], open[i + 2], open[i + 3]});
            }
        if (mode == GL_TRIANGLE_STRIP)
            for (std::size_t i = 0; i + 2 < n; ++i)
                out.push_back(i % 2 == 0 ? Triangle{open[i], open[i + 1], open[i + 2]}
                                         : Triangle{open[i + 1], open[i], open[i + 2]});
        if (mode == GL_TRIANGLE_FAN || mode == GL_POLYGON)
            for (std::size_t i = 1; i + 1 < n; ++i) out.push_back({open[0], open[i], open[i + 1]});
    }
    return out;
}

struct D3 {
    double x, y, z;
};
D3 d(Point3 p) { return {p.x, p.y, p.z}; }
D3 minus(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 crossOf(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dotOf(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(D3 a) { return std::sqrt(dotOf(a, a)); }

// ---- the shapes ------------------------------------------------------------

const Color3 Tint{0.25f, 0.5f, 0.75f};

struct Solid {
    const char* what;
    std::function<void()> draw;
    D3 middle;                            // inside the shape, for "outward"
    double area;                          // the true shape's
    double areaTolerance;                 // the flat pieces' shortfall, relative
    std::function<void(const Vertex&)> onSurface;  // expectations for one vertex
};

constexpr double Tau = 6.283185307179586;

std::vector<Solid> solids() {
    const Point3 c{10, -20, 30};
    return {
        {"fillCube", [c] { fillCube(c, 40, Tint); }, d(c), 6 * 40.0 * 40, 1e-6,
         [c](const Vertex& v) {
             // On a face: one coordinate 20 from the centre, the normal along it.
             const D3 off = minus(d(v.p), d(c));
             const double k[3] = {off.x, off.y, off.z}, n[3] = {v.n.x, v.n.y, v.n.z};
             int axis = -1;
             for (int i = 0; i < 3; ++i)
                 if (n[i] != 0) axis = i;
             ASSERT_NE(axis, -1);
             EXPECT_EQ(std::fabs(n[axis]), 1.0);
             EXPECT_EQ(k[axis], 20 * n[axis]);
             for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(k[i]), 20.0);
         }},
        {"fillSphere", [c] { fillSphere(c, 50, Tint); }, d(c), 2 * Tau * 50 * 50, 0.02,
         [c](const Vertex& v) {
             const D3 off = minus(d(v.p), d(c));
             EXPECT_NEAR(length(off), 50, 5e-5);
             const D3 n{v.n.x, v.n.y, v.n.z};
             EXPECT_NEAR(length(n), 1, 1e-6);
             EXPECT_GT(dotOf(n, off) / length(off), 1 - 1e-6) << "the normal points out through the vertex";
         }},
        {"fillCylinder", [c] { fillCylinder(c, 25, 60, Tint); }, {c.x, c.y + 30.0, c.z},
         Tau * 25 * 60 + Tau * 25 * 25, 0.01,
         [c](const Vertex& v) {
             const D3 off = minus(d(v.p), d(c));
             EXPECT_TRUE(off.y == 0 || off.y == 60) << off.y;
             const double r = std::hypot(off.x, off.z);
             if (v.n.y == 0) {  // the side: on the round, the normal straight out
                 EXPECT_NEAR(r, 25, 2e-5);
                 EXPECT_NEAR(std::hypot(v.n.x, v.n.z), 1, 1e-6);
                 EXPECT_GT((off.x * v.n.x + off.z * v.n.z) / r, 1 - 1e-6);
             } else {  // an end: its centre or its rim, the normal along the axis away from the other end
                 EXPECT_EQ(v.n.y, off.y == 0 ? -1 : 1);
                 EXPECT_TRUE(r == 0 || std::fabs(r - 25) < 2e-5) << r;
             }
         }},
    };
}

TEST(Solids, EachIsClosedAndWoundOutwardWithTheTrueShapesArea) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.what);
        resetStandIn();
        s.draw();
        const auto triangles = drawnTriangles();
        ASSERT_FALSE(triangles.empty());
        double area = 0;
        // Each directed edge once, and its reverse once: then every edge
        // joins two triangles that agree on which side is out.
        std::map<std::tuple<float, float, float, float, float, float>, int> edges;
        for (const Triangle& t : triangles) {
            const D3 normal = crossOf(minus(d(t.b.p), d(t.a.p)), minus(d(t.c.p), d(t.a.p)));
            ASSERT_GT(length(normal), 1e-3) << "a triangle with no area";
            area += length(normal) / 2;
            const D3 centroid{(t.a.p.x + t.b.p.x + t.c.p.x) / 3.0, (t.a.p.y + t.b.p.y + t.c.p.y) / 3.0,
                              (t.a.p.z + t.b.p.z + t.c.p.z) / 3.0};
            EXPECT_GT(dotOf(normal, minus(centroid, s.middle)), 0) << "a triangle wound inward";
            for (auto [p, q] : {std::pair{t.a.p, t.b.p}, std::pair{t.b.p, t.c.p}, std::pair{t.c.p, t.a.p}})
                ++edges[{p.x, p.y, p.z, q.x, q.y, q.z}];
            for (const Vertex* v : {&t.a, &t.b, &t.c}) s.onSurface(*v);
            if (HasFailure()) return;
        }
        for (const auto& [edge, times] : edges) {
            auto [px, py, pz, qx, qy, qz] = edge;
            const auto back = edges.find({qx, qy, qz, px, py, pz});
            ASSERT_EQ(times, 1) << "an edge run the same way twice";
            ASSERT_TRUE(back != edges.end()) << "an edge of one triangle only: a gap";
            ASSERT_EQ(back->second, 1);
        }
        EXPECT_NEAR(area / s.area, 1, s.areaTolerance) << "area " << area << " against " << s.area;
        EXPECT_LE(area, s.area * (1 + 1e-6)) << "flat pieces within the round surface";
    }
}

// Corners and poles land on exact float values: centre +- size / 2, centre + radius.
TEST(Solids, CornersAndPolesAreExact) {
    const Point3 c{1.5f, -2.25f, 100};
    resetStandIn();
    fillCube(c, 3, Tint);
    for (const Point3& v : recordedVertices()) {
        EXPECT_TRUE(v.x == 3.0f || v.x == 0.0f) << v.x;
        EXPECT_TRUE(v.y == -0.75f || v.y == -3.75f) << v.y;
        EXPECT_TRUE(v.z == 101.5f || v.z == 98.5f) << v.z;
    }
    resetStandIn();
    fillSphere(c, 8, Tint);
    const auto fans = recordedPrimitives();
    expectPoint(fans.front().vertices[0], Point3{1.5f, 5.75f, 100}, "north pole");
    expectPoint(fans.back().vertices[0], Point3{1.5f, -10.25f, 100}, "south pole");
    EXPECT_EQ(fans.size(), unsigned(SphereStacks));
}

TEST(Solids, DrawCubeIsItsTwelveEdgesEachWithANormalOutAcrossIt) {
    const Point3 c{5, 6, -7};
    resetStandIn();
    drawCube(c, 10, Tint);
    const auto primitives = recordedPrimitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, unsigned(GL_LINES));
    ASSERT_EQ(primitives[0].vertices.size(), 24u);
    ASSERT_EQ(primitives[0].normals.size(), 12u);
    std::map<std::tuple<float, float, float, float, float, float>, int> seen;
    for (int e = 0; e < 12; ++e) {
        const Point3 a = primitives[0].vertices[2 * e], b = primitives[0].vertices[2 * e + 1];
        const Vector4 n = primitives[0].normals[e];
        const D3 along = minus(d(b), d(a));
        // Along one axis, 10 long, between two corners.
        EXPECT_EQ(length(along), 10.0);
        EXPECT_EQ((along.x != 0) + (along.y != 0) + (along.z != 0), 1);
        for (Point3 p : {a, b}) {
            EXPECT_EQ(std::fabs(p.x - c.x), 5.0f);
            EXPECT_EQ(std::fabs(p.y - c.y), 5.0f);
            EXPECT_EQ(std::fabs(p.z - c.z), 5.0f);
        }
        const D3 middle{(a.x + b.x) / 2.0 - c.x, (a.y + b.y) / 2.0 - c.y, (a.z + b.z) / 2.0 - c.z};
        const D3 normal{n.x, n.y, n.z};
        EXPECT_NEAR(length(normal), 1, 1e-7);
        EXPECT_EQ(dotOf(normal, along), 0) << "across the edge";
        EXPECT_NEAR(dotOf(normal, middle) / length(middle), 1, 1e-7) << "straight out from the centre";
        ++seen[{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.y, b.y),
                std::max(a.z, b.z)}];
    }
    EXPECT_EQ(seen.size(), 12u) << "an edge drawn twice";
}

bool cullingOn() {
    return std::find(glState.enabled.begin(), glState.enabled.end(), GL_CULL_FACE) != glState.enabled.end();
}

// The colour first (it stays current); culling on around the fills only
// while they draw, and left alone where the scene had it on.
TEST(Solids, EachSetsItsColourAndCullsOnlyWhileItDraws) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.what);
        resetStandIn();
        s.draw();
        const Names names = callNames();
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(names[0], "glColor3f");
        EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.25, 0.5, 0.75}));
        EXPECT_EQ(names[1], "glEnable");
        EXPECT_EQ(glCalls[1].args[0], double(GL_CULL_FACE));
        EXPECT_EQ(names.back(), "glDisable");
        EXPECT_EQ(glCalls.back().args[0], double(GL_CULL_FACE));
        EXPECT_FALSE(cullingOn());

        resetStandIn();
        glEnable(GL_CULL_FACE);
        glCalls.clear();
        s.draw();
        EXPECT_EQ(callsNamed("glEnable").size() + callsNamed("glDisable").size(), 0u);
        EXPECT_TRUE(cullingOn());
    }
    resetStandIn();
    drawCube(Point3{0, 0, 0}, 1, Tint);
    EXPECT_EQ(callsNamed("glEnable").size(), 0u) << "lines are not culled";
}

// A size negative, NaN or infinite draws nothing, but the colour is set as
// by every call given one; a size of 0 draws its primitives.
TEST(Solids, ASizeOutOfRangeDrawsNothingButSetsTheColour) {
    const Point3 c{0, 0, 0};
    const std::vector<std::pair<const char*, std::function<void(float)>>> shapes = {
        {"fillCube", [c](float v) { fillCube(c, v, Tint); }},
        {"drawCube", [c](float v) { drawCube(c, v, Tint); }},
        {"fillSphere", [c](float v) { fillSphere(c, v, Tint); }},
        {"fillCylinder radius", [c](float v) { fillCylinder(c, v, 10, Tint); }},
        {"fillCylinder height", [c](float v) { fillCylinder(c, 10, v, Tint); }},
    };
    for (const auto& [what, draw] : shapes) {
        for (float bad : {-1.0f, -0.0001f, NAN, INFINITY, -INFINITY}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(bad));
            resetStandIn();
            draw(bad);
            EXPECT_EQ(callNames(), Names{"glColor3f"});
        }
        resetStandIn();
        draw(0);
        EXPECT_FALSE(recordedPrimitives().empty()) << what << ": size 0";
    }
}

}  // namespace
