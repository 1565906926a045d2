// Triangle meshes and models at the call level: the shapes made with
// texture coordinates (closed, wound outward, the picture where it belongs),
// the records made into triangles, and a model's one upload and its draw
// from the vertex buffer, which must draw exactly what the same mesh drawn
// as it is draws, leaving the state as it found it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <quorvane/draw/mesh_builders.h>
#include <quorvane/draw/model.h>
#include <quorvane/geom/types.h>

#include "content_files.h"
#include "draw/content_state.h"

using namespace quorvane;

namespace {

class Models : public ContentTest {};

// Only x, y and z count. The vectors here carry 1 in w, so counting it would make the unit normal
// {0, 0, 1, 1} come out as the square root of 2. Widening to double before multiplying keeps the
// squares from being rounded to float.
double length(Vector4 v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

// Each triangle's normal from its winding points away from the shape's
// middle; every edge is shared by exactly two triangles run opposite ways.
void expectClosedAndOutward(const TriangleMesh& mesh) {
    // Edges are keyed by coordinates and not by index, so vertices repeated for their own normals
    // or texture coordinates still meet as one point. The match is exact: copies that differ by
    // rounding count as different points and show up as gaps.
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    const auto key = [](Point3 a, Point3 b) { return std::make_tuple(a.x, a.y, a.z, b.x, b.y, b.z); };
    // Reads three indices at a time with no bounds check, so the mesh must hold whole triangles
    // whose indices lie within its positions.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Point3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                     c = mesh.positions[mesh.indices[t + 2]];
        const Vector4 n = cross(subtract(b, a), subtract(c, a));
        // The triangle's own centre serves as the outward direction. That holds only for a shape
        // around the origin whose faces all look away from it, as the sphere and the box do.
        const Vector4 middle{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3, 1};
        EXPECT_GT(dot(n, middle), 0) << "triangle " << t / 3 << " is wound inward";
        // Edges are directed: triangle a, b, c adds ab, bc and ca, and the neighbour across ab
        // must add ba. If one of the two were wound the wrong way, both would add ab, giving a
        // count of 2 and no ba.
        ++edges[key(a, b)], ++edges[key(b, c)], ++edges[key(c, a)];
    }
    for (const auto& [edge, count] : edges) {
        const auto [ax, ay, az, bx, by, bz] = edge;
        EXPECT_EQ(count, 1) << "an edge is run the same way twice";
        EXPECT_EQ(edges.count(std::make_tuple(bx, by, bz, ax, ay, az)), 1u)
            << "an edge with no triangle across it: a gap at (" << ax << ", " << ay << ", " << az << ")";
    }
}

TEST_F(Models, TheSphereIsClosedWoundOutwardWithItsMapAround) {
    const TriangleMesh sphere = makeSphereMesh(100, 8, 4);
    // 8 at each pole, 3 rings of 9.
    EXPECT_EQ(sphere.positions.size(), 8u + 3 * 9 + 8);
    // 8 triangles at each pole and 2 * 8 in each of the two bands between the 3 rings: 16 + 32 =
    // 48 triangles, 144 indices.
    EXPECT_EQ(sphere.indices.size(), 3u * (2 * 8 * 3));
    ASSERT_EQ(sphere.normals.size(), sphere.positions.size());
    ASSERT_EQ(sphere.texCoords.size(), sphere.positions.size());
    for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
        const Point3 p = sphere.positions[i];
        const Vector4 n = sphere.normals[i];
        EXPECT_NEAR(length(n), 1, 1e-6);
        EXPECT_NEAR(p.x, 100 * n.x, 1e-4);
        EXPECT_NEAR(p.y, 100 * n.y, 1e-4);
        EXPECT_NEAR(p.z, 100 * n.z, 1e-4);
        // v from the south pole (0) to the north (1); u around from -Z.
        const Point2 uv = sphere.texCoords[i];
        // The clamp keeps a normal whose y rounds to just over 1 from making asin return NaN. The
        // equator, n.y = 0, gives v = 0.5; the north pole, asin(1) = pi / 2, gives 1.
        EXPECT_NEAR(uv.y, 0.5 + std::asin(std::clamp<double>(n.y, -1, 1)) / 3.141592653589793, 1e-6);
        // At a pole x and z are about 0, so atan2 tells no direction, and the pole's copies may
        // each carry a different u. Only the rings between are checked.
        if (std::fabs(n.y) < 0.999) {
            const double around = std::atan2(n.x, n.z);  // 0 at +Z, pi / 2 at +X
            // The point at +X has around = pi / 2, so u = 0.5 + 0.25 = 0.75.
            const double u = 0.5 + around / (2 * 3.141592653589793);
            // At -Z the sign of a tiny x decides whether atan2 gives pi or -pi, so the computed u
            // may be 1 where the vertex has 0. Then apart is 1, and 1 - apart, which is 0, is the
            // distance that counts.
            const double apart = std::fabs(uv.x - u);  // the seam: u = 0 and u = 1 are the same place
            EXPECT_LT(std::min(apart, 1 - apart), 1e-6) << "vertex " << i;
        }
    }
    // The map's middle faces +Z, and its left quarter -X.
    const auto at = [&](float u, float v) {
        // The first match is returned. The quarters asked for below exist because 8 slices put
        // vertices at every eighth of u and 4 stacks put a ring at v = 0.5; other counts could
        // leave at() without a vertex.
        for (std::size_t i = 0; i < sphere.positions.size(); ++i)
            if (std::fabs(sphere.texCoords[i].x - u) < 1e-6 && std::fabs(sphere.texCoords[i].y - v) < 1e-6)
                return sphere.positions[i];
        // ASSERT_ macros return without a value and so cannot be used in a lambda that returns a
        // point; the failure is recorded and the origin handed back.
        ADD_FAILURE() << "no vertex at (" << u << ", " << v << ")";
        return Point3{};
    };
    EXPECT_NEAR(at(0.5f, 0.5f).z, 100, 1e-4);
    EXPECT_NEAR(at(0.25f, 0.5f).x, -100, 1e-4);
    EXPECT_NEAR(at(0.75f, 0.5f).x, 100, 1e-4);
    // The seam: u = 0 and u = 1 at the same place.
    EXPECT_NEAR(at(0, 0.5f).z, -100, 1e-4);
    EXPECT_NEAR(at(1, 0.5f).z, -100, 1e-4);
    // Closed once the seam's and the poles' copies are taken as one point.
    TriangleMesh welded = sphere;
    // Sines and cosines that should be 0 leave traces that differ between copies of one point, and
    // the edge keys need exact equality. The tolerance is far below the spacing of the vertices,
    // so no two distinct points fall together.
    for (Point3& p : welded.positions) {
        if (std::fabs(p.x) < 1e-4f) p.x = 0;
        if (std::fabs(p.z) < 1e-4f) p.z = 0;
    }
    expectClosedAndOutward(welded);
}

TEST_F(Models, TheBoxHasThePictureUprightOnEachSideSeenFromOutside) {
    // Three different sizes, so that a side built along the wrong axis cannot pass. The half-sizes
    // 10, 20 and 30 are the divisors used below.
    const TriangleMesh box = makeBoxMesh(20, 40, 60);
    // Each side has four corners of its own, since a corner shared by three sides needs three
    // normals: 6 * 4 = 24 vertices, and 6 * 2 triangles make 36 indices.
    ASSERT_EQ(box.positions.size(), 24u);
    ASSERT_EQ(box.indices.size(), 36u);
    for (std::size_t face = 0; face < 6; ++face) {
        const Vector4 n = box.normals[4 * face];
        for (std::size_t k = 0; k < 4; ++k) {
            const Point3 p = box.positions[4 * face + k];
            // Dividing by the half-sizes turns each corner into plus or minus 1 on each axis, and
            // the axis-aligned normal picks out one of them. On the +X side, (10, -20, 30) becomes
            // (1, -1, 1), whose product with (1, 0, 0) is exactly 1.
            const Point2 uv = box.texCoords[4 * face + k];
            // On the face the normal points out of, at the half-size along it.
            EXPECT_EQ(dot(n, Vector4{p.x / 10, p.y / 20, p.z / 30, 1}), 1) << "face " << face;
            // u to the right as the face is seen from outside, v up the picture.
            const Vector4 up = n.y != 0 ? Vector4{0, 0, -n.y, 1} : Vector4{0, 1, 0, 1};
            // For the side facing +Z, up is +Y and the cross product gives +X, which is to the
            // right for someone looking at it from +Z. On the top, up is -Z, and right is +X
            // again.
            const Vector4 right = cross(up, n);
            const Vector4 where{p.x, p.y, p.z, 1};
            // The two sides must agree in both directions: a corner lies to the right exactly when
            // its u is 1. No corner lies on the middle line, so the sign is never in doubt.
            EXPECT_EQ(dot(right, where) > 0, uv.x == 1) << "face " << face << " corner " << k;
            EXPECT_EQ(dot(up, where) > 0, uv.y == 1) << "face " << face << " corner " << k;
        }
    }
    // No welding is needed here: the copies of a corner have exactly equal coordinates.
    expectClosedAndOutward(box);
    // A size or count no shape can be made from gives an empty mesh: a negative side, a NaN
    // radius, 2 slices, or 1 stack.
    EXPECT_TRUE(makeBoxMesh(1, -1, 1).positions.empty());
    EXPECT_TRUE(makeSphereMesh(NAN, 8, 4).positions.empty());
    EXPECT_TRUE(makeSphereMesh(1, 2, 4).positions.empty());
    EXPECT_TRUE(makeSphereMesh(1, 3, 1).positions.empty());
}

// The vertices (and normals) an immediate primitive and an array draw gave, in order.
struct Drawn {
    std::vector<Point3> vertices;
    std::vector<Vector4> normals;
    std::vector<Color3> colors;
    std::vector<Point2> texCoords;
};
Drawn of(const Primitive& p) { return Drawn{p.vertices, p.normals, p.colors, p.texCoords}; }
void expectSame(const Drawn& a, const Drawn& b) {
    // A failed ASSERT leaves only this function, and the caller carries on. The size checks come
    // first because the loops index b by a's sizes.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.normals.size(), b.normals.size());
    ASSERT_EQ(a.colors.size(), b.colors.size());
    ASSERT_EQ(a.texCoords.size(), b.texCoords.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        // Bits are compared and not values, so even 0 against -0 fails: both ways of drawing must
        // send the very same floats.
        EXPECT_EQ(std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(Point3)), 0) << "vertex " << i;
        // Expects a normal for every vertex, as the loop runs over the vertices. Three floats are
        // compared, leaving out w.
        EXPECT_EQ(std::memcmp(&a.normals[i], &b.normals[i], 3 * sizeof(float)), 0) << "normal " << i;
    }
    for (std::size_t i = 0; i < a.colors.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.colors[i], &b.colors[i], sizeof(Color3)), 0) << "colour " << i;
    for (std::size_t i = 0; i < a.texCoords.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.texCoords[i], &b.texCoords[i], sizeof(Point2)), 0) << "texture coordinate " << i;
}

// A mesh the drawing calls read every array of: positions, normals, colours.
TriangleMesh coloredTetrahedron() {
    TriangleMesh mesh;
    mesh.positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    mesh.normals = {{-1, -1, -1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    mesh.colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    // Each face is wound outward: 0, 2, 1 lies in the plane z = 0 and faces -Z. The tests that
    // break this mesh count on its 4 positions and 12 indices.
    mesh.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return mesh;
}

TEST_F(Models, MakingAModelTouchesNoGlAndItsFirstDrawUploadsItOnce) {
    const TriangleMesh mesh = coloredTetrahedron();
    // Nothing is sent to OpenGL here; the upload waits for the first draw.
    const Model model = makeModel(mesh);
    EXPECT_NE(model.id, 0u);
    EXPECT_EQ(model.vertexCount, 4);
    EXPECT_EQ(model.triangleCount, 4);
    EXPECT_TRUE(glCalls.empty());
    drawModel(model);
    drawModel(model);
    // Two draws but only two uploads, the vertices and then the indices, so the second draw reuses
    // both buffers. args[1] is the size in bytes: 4 * 9 * 4 = 144 and 12 * 4 = 48.
    const auto data = callsNamed("glBufferData");
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].args[1], 4 * 9 * sizeof(float)) << "position, normal and colour: 9 floats a vertex";
    EXPECT_EQ(data[1].args[1], 12 * sizeof(std::uint32_t));
    EXPECT_EQ(callsNamed("glDrawElements").size(), 2u);
    EXPECT_TRUE(quorvane::detail::content.models.at(0).arrays.vertices.empty()) << "the library keeps no copy";
}

TEST_F(Models, AModelDrawsWhatTheSameMeshDrawnAsItIsDraws) {
    const TriangleMesh sphere = makeSphereMesh(50, 12, 6);
    // With its normals cleared, this mesh makes both paths work out normals themselves, and these
    // must agree to the bit as well.
    TriangleMesh noNormals = coloredTetrahedron();
    noNormals.normals.clear();
    for (const std::string version : {"2.1 stand-in", "1.1 stand-in"})
        for (const TriangleMesh* mesh : {&sphere, static_cast<const TriangleMesh*>(&noNormals)}) {
            SCOPED_TRACE(version + (mesh == &sphere ? ", the sphere" : ", a mesh with no normals"));
            quorvane::detail::resetViewer();
            resetStandIn();
            glState.version = version;
            drawTriangleMesh(*mesh);
            const auto immediate = recordedPrimitives();
            ASSERT_EQ(immediate.size(), 1u);
            EXPECT_EQ(immediate[0].mode, unsigned(GL_TRIANGLES));
            resetStandIn();
            glState.version = version;
            drawModel(makeModel(*mesh));
            ASSERT_EQ(drawnArrays.size(), 1u);
            EXPECT_EQ(drawnArrays[0].mode, unsigned(GL_TRIANGLES));
            expectSame(of(immediate[0]), of(drawnArrays[0]));
            // The first character of the version string decides: 2.1 has vertex buffers, one for
            // vertices and one for indices, while 1.1 has none and draws from client memory.
            const bool buffers = version[0] == '2';
            EXPECT_EQ(callsNamed("glGenBuffers").size(), buffers ? 2u : 0u)
                << "vertex buffers where the context has them, client arrays where not";
        }
}

TEST_F(Models, NormalsAreMadeWhereTheMeshHasNone) {
    // A flat square of two triangles and one triangle standing up at its
    // edge: the shared corners get the mean of their triangles' normals,
    // each triangle counting by its area.
    TriangleMesh mesh;
    mesh.positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 2, 3, 0, 1, 4};
    drawModel(makeModel(mesh));
    ASSERT_EQ(drawnArrays.size(), 1u);
    std::map<int, Vector4> normalAt;
    // The recorded draw lists one normal per index, so entry k belongs to vertex indices[k]. A
    // shared vertex is written several times, each time with the same normal.
    for (std::size_t k = 0; k < mesh.indices.size(); ++k) normalAt[int(mesh.indices[k])] = drawnArrays[0].normals[k];
    // The square's area weighs 2 (each half), the upright triangle's 1: (0, -1, 0) * 1 + (0, 0, 1) * 2 at corner 1.
    const double s = std::sqrt(5.0);
    EXPECT_NEAR(normalAt[1].y, -1 / s, 1e-6);
    EXPECT_NEAR(normalAt[1].z, 2 / s, 1e-6);
    EXPECT_NEAR(normalAt[2].z, 1, 1e-6);
    EXPECT_NEAR(normalAt[4].y, -1, 1e-6);
    // Corner 0 is in all three: (0, 0, 2 + 2) + (0, -1 * 1, 0) ... made unit.
    EXPECT_NEAR(normalAt[0].y, -1 / std::sqrt(17.0), 1e-6);
    // The cross products show the weighting, as their lengths are twice the areas: (0, 0, 4) twice
    // and (0, -2, 0) add up to (0, -2, 8), the direction of (0, -1, 4). Counting each triangle
    // alike would give (0, -1, 2) instead.
    EXPECT_NEAR(normalAt[0].z, 4 / std::sqrt(17.0), 1e-6);
}

struct State {
    bool cull, texturing, vertexArray, normalArray, colorArray, texCoordArray;
    unsigned arrayBuffer, elementBuffer, texture;
    std::vector<float> color;
};
State now() {
    return State{glIsEnabled(GL_CULL_FACE) == GL_TRUE, glIsEnabled(GL_TEXTURE_2D) == GL_TRUE,
                 glState.vertexArray.on, glState.normalArray.on, glState.colorArray.on, glState.texCoordArray.on,
                 glState.arrayBuffer, glState.elementBuffer, glState.boundTexture,
                 std::vector<float>(glState.color, glState.color + 4)};
}
// Filled by atDraw and read once the draw has returned. It keeps the values of the latest draw
// until another one replaces them.
State during;
void atDraw(const GlCall& call) {
    // Covers both paths: drawModel ends in glDrawElements, drawTriangleMesh starts with glBegin.
    // The state is read straight from glState, so no OpenGL call is made from inside the hook.
    if (call.name == "glDrawElements" || call.name == "glBegin")
        during = State{std::count(glState.enabled.begin(), glState.enabled.end(), GLenum(GL_CULL_FACE)) == 1,
                       std::count(glState.enabled.begin(), glState.enabled.end(), GLenum(GL_TEXTURE_2D)) == 1,
                       glState.vertexArray.on, glState.normalArray.on, glState.colorArray.on, glState.texCoordArray.on,
                       glState.arrayBuffer, glState.elementBuffer, glState.boundTexture,
                       std::vector<float>(glState.color, glState.color + 4)};
}

TEST_F(Models, DrawnFrontFacesOnlyInTheirOwnColoursOrTheCurrentOneLeavingTheStateAsItWas) {
    TriangleMesh plain = coloredTetrahedron();
    plain.colors.clear();
    const Model colored = makeModel(coloredTetrahedron()), current = makeModel(plain);
    // Culling is tried both ways because drawModel must turn it on for its draw and then put back
    // what it found, not simply turn it off.
    for (bool culling : {false, true})
        for (const Model* model : {&colored, &current}) {
            SCOPED_TRACE(std::string(culling ? "culling on" : "culling off") +
                         (model == &colored ? ", colours of its own" : ", in the current colour"));
            if (culling) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glColor3f(0.25f, 0.5f, 0.75f);
            const State before = now();
            // The hook is in place only around the draw, so the queries made by now() are not seen
            // by it.
            onEachCall(atDraw);
            drawModel(*model);
            onEachCall(nullptr);
            EXPECT_TRUE(during.cull) << "the faces turned away are not drawn";
            EXPECT_TRUE(during.vertexArray && during.normalArray);
            EXPECT_EQ(during.colorArray, model == &colored);
            EXPECT_NE(during.arrayBuffer, 0u);
            EXPECT_NE(during.elementBuffer, 0u);
            if (model == &current) {
                // Checked only for the model without colours, which takes this colour for every
                // vertex. With a colour array on, OpenGL does not use the current colour.
                EXPECT_EQ(during.color, before.color);
            }
            const State after = now();
            EXPECT_EQ(after.cull, before.cull);
            EXPECT_FALSE(after.vertexArray || after.normalArray || after.colorArray || after.texCoordArray);
            EXPECT_EQ(after.arrayBuffer, 0u);
            EXPECT_EQ(after.elementBuffer, 0u);
            // After a draw with the colour array on, OpenGL leaves the current colour undefined,
            // so drawModel has to set it again.
            EXPECT_EQ(after.color, before.color) << "the current colour is as it was";
        }
    ASSERT_GE(drawnArrays.size(), 1u);
    // The draws of all four rounds pile up here. The first is the coloured model with culling off:
    // 4 triangles, 12 corners, a colour for each.
    EXPECT_EQ(drawnArrays[0].colors.size(), 12u);
}

TEST_F(Models, ATexturedModelShowsThePicturesOwnColoursLit) {
    const std::vector<Rgba> red(4, Rgba{255, 0, 0, 255});
    const Image picture = loadImage(writePng("red.png", 2, 2, red).c_str());
    const TriangleMesh box = makeBoxMesh(10, 10, 10);
    const Model model = makeModel(box);
    // A colour other than white, because GL_MODULATE multiplies the picture by it: left in force,
    // this one would show red at a quarter of its strength.
    glColor3f(0.25f, 0.5f, 0.75f);
    onEachCall(atDraw);
    drawModel(model, picture);
    onEachCall(nullptr);
    EXPECT_TRUE(during.texturing);
    EXPECT_NE(during.texture, 0u);
    EXPECT_TRUE(during.texCoordArray);
    EXPECT_EQ(during.color, (std::vector<float>{1, 1, 1, 1})) << "white, so the picture shows as it is where lit";
    EXPECT_EQ(glState.textureEnvMode, GL_MODULATE);
    const State after = now();
    EXPECT_FALSE(after.texturing);
    EXPECT_EQ(after.texture, 0u);
    // glColor3f sets alpha to 1, hence the fourth value.
    EXPECT_EQ(after.color, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    ASSERT_EQ(drawnArrays.size(), 1u);
    std::vector<Point2> expected;
    // The recorded draw has one entry per index, so the box's 24 coordinates are spread out to 36
    // in index order before comparing.
    for (std::uint32_t i : box.indices) expected.push_back(box.texCoords[i]);
    ASSERT_EQ(drawnArrays[0].texCoords.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(drawnArrays[0].texCoords[k].x, expected[k].x);
        EXPECT_EQ(drawnArrays[0].texCoords[k].y, expected[k].y);
    }
    // Immediate, the same.
    glCalls.clear();
    onEachCall(atDraw);
    drawTriangleMesh(box, picture);
    onEachCall(nullptr);
    EXPECT_TRUE(during.texturing);
    EXPECT_EQ(recordedPrimitives().at(0).texCoords.size(), expected.size());
}

TEST_F(Models, AMeshThatBreaksTheRulesMakesAModelThatDrawsNothing) {
    struct Case {
        const char* why;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*change)(TriangleMesh&);
    };
    // Each case breaks a single rule of a fresh tetrahedron, and its text is the exact middle of
    // the message expected. Numbers count from 0: with 4 positions the highest index allowed is 3,
    // so 4 is the first one refused.
    const Case cases[] = {
        {"its index 5 is 4, and there are 4 positions", [](TriangleMesh& m) { m.indices[5] = 4; }},
        {"it has 3 normals for 4 positions", [](TriangleMesh& m) { m.normals.pop_back(); }},
        {"it has 5 colours for 4 positions", [](TriangleMesh& m) { m.colors.push_back({}); }},
        {"it has 2 texture coordinates for 4 positions", [](TriangleMesh& m) { m.texCoords = {{0, 0}, {1, 1}}; }},
        {"it has 11 indices, not three for each triangle", [](TriangleMesh& m) { m.indices.pop_back(); }},
        {"its position 2 has a NaN or infinite coordinate", [](TriangleMesh& m) { m.positions[2].y = NAN; }},
        {"its normal 1 has a NaN or infinite coordinate", [](TriangleMesh& m) { m.normals[1].z = INFINITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TriangleMesh mesh = coloredTetrahedron();
        c.change(mesh);
        // Only makeModel is captured, so nothing the draws below might print gets into the
        // comparison.
        testing::internal::CaptureStderr();
        const Model model = makeModel(mesh);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(model.id, 0u);
        EXPECT_EQ(model.triangleCount, 0);
        EXPECT_EQ(said, std::string("quorvane: makeModel was given a mesh that breaks its rules: ") + c.why +
                            "; the model draws nothing\n");
        drawModel(model);
        // The same broken mesh drawn directly must make no OpenGL call either; the check after the
        // loop covers both ways for all the cases.
        drawTriangleMesh(mesh);
    }
    EXPECT_TRUE(glCalls.empty());
}

TEST_F(Models, TheRecordsMadeIntoTrianglesDrawWhatTheirPolygonsDraw) {
    // Static storage keeps the records off the stack and starts them zeroed.
    static FlatMesh flat;
    static SmoothMesh smooth;
    ASSERT_TRUE(buildCylinder(&flat, 40, 80, 7, true));
    ASSERT_TRUE(buildSphere(&smooth, 60, 9, 5));
    flat.polygons[2].indices[1] = 9000;  // skipped by drawFlatMesh, left out here
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form == 0 ? "FlatMesh" : "SmoothMesh");
        resetStandIn();
        if (form == 0) drawFlatMesh(&flat);
        else drawSmoothMeshShaded(&smooth);
        // Each polygon as the fan OpenGL fills it with, its corner's normal current at each.
        Drawn expected;
        for (const Primitive& polygon : recordedPrimitives()) {
            std::vector<Vector4> normals = polygon.normals;
            // A polygon with one normal set that normal once for all its corners, so it is
            // repeated to give each corner its own entry.
            if (normals.size() == 1) normals.assign(polygon.vertices.size(), normals[0]);
            // A quad gives 0, 1, 2 and then 0, 2, 3. Writing k + 1 < size, and not k < size - 1,
            // keeps an empty polygon from wrapping round to a huge count.
            for (std::size_t k = 1; k + 1 < polygon.vertices.size(); ++k)
                for (std::size_t corner : {std::size_t(0), k, k + 1}) {
                    expected.vertices.push_back(polygon.vertices[corner]);
                    expected.normals.push_back(normals[corner]);
                }
        }
        resetStandIn();
        drawModel(makeModel(form == 0 ? makeTriangleMesh(&flat) : makeTriangleMesh(&smooth)));
        ASSERT_EQ(drawnArrays.size(), 1u);
        // The expected record holds no colours or texture coordinates, so the model must send none
        // either.
        expectSame(expected, of(drawnArrays[0]));
        // Cylinder: 7 sides of two triangles and 14 triangles in the ends, less the two of the
        // polygon spoiled above, make 26, or 78 vertices. Sphere: 9 triangles at each pole and 18
        // in each of the three bands between make 72, or 216 vertices.
        EXPECT_EQ(expected.vertices.size(), form == 0 ? 3u * (7 * 2 + 14 - 2) : 3u * (2 * 9 * 4));
    }
}

TEST_F(Models, BoundsAndTheirCentreAndRadius) {
    TriangleMesh mesh;
    // The lowest x, y and z come from three different vertices, so the bounds must be taken axis
    // by axis.
    mesh.positions = {{-1, 2, 3}, {5, -4, 3}, {1, 2, -9}};
    mesh.indices = {0, 1, 2};
    const Model model = makeModel(mesh);
    EXPECT_EQ(model.bounds.min.x, -1);
    EXPECT_EQ(model.bounds.min.y, -4);
    EXPECT_EQ(model.bounds.min.z, -9);
    EXPECT_EQ(model.bounds.max.x, 5);
    EXPECT_EQ(model.bounds.max.y, 2);
    EXPECT_EQ(model.bounds.max.z, 3);
    const Point3 centre = boundsCentre(model.bounds);
    EXPECT_EQ(centre.x, 2);
    EXPECT_EQ(centre.y, -1);
    EXPECT_EQ(centre.z, -3);
    // Half the box's diagonal: its half-sizes are 3, 3 and 6, so the radius is the square root of
    // 54, about 7.35.
    EXPECT_FLOAT_EQ(boundsRadius(model.bounds), std::sqrt(9.0f + 9 + 36));
}

TEST_F(Models, UnloadedModelsAndTheirCopiesDrawNothing) {
    Model model = makeModel(coloredTetrahedron());
    // The copy keeps the old id and counts after the unload, which clears only the model passed to
    // it.
    const Model copy = model;
    drawModel(model);
    unloadModel(model);
    EXPECT_EQ(model.id, 0u);
    EXPECT_EQ(model.triangleCount, 0);
    EXPECT_EQ(callsNamed("glDeleteBuffers").size(), 1u);
    EXPECT_TRUE(glState.buffers.empty()) << "both buffers let go";
    const Model other = makeModel(coloredTetrahedron());
    // An id is not handed out again at once; if it were, the stale copy would draw this newer
    // model.
    EXPECT_NE(other.id, copy.id);
    // Clears the calls made so far, so the final check sees only the two draws below: one with a
    // stale id, one with id 0.
    resetStandIn();
    drawModel(copy);
    drawModel(model);
    EXPECT_TRUE(glCalls.empty());
}

}  // namespace
