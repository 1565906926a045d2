// Filled polygons in their four forms: call order, colour and normal timing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

using Names = std::vector<std::string>;

// The count sits in a different place in each form; a swapped signature must not compile.
[[maybe_unused]] void (*const colourForm)(const Point3*, int, Color3) = &fillPolygon;
// Initialising a pointer of an exact function type picks the one overload with that parameter
// list, with no argument conversions to hide a change, so these constants check the signatures
// without being called.
[[maybe_unused]] void (*const coloursForm)(const Point3*, const Color3*, int) = &fillPolygon;
[[maybe_unused]] void (*const normalForm)(const Point3*, int, Vector4) = &fillPolygon;
[[maybe_unused]] void (*const normalsForm)(const Point3*, const Vector4*, int) = &fillPolygon;

// The recording is shared global state, so each test starts by clearing it; tests that loop over
// cases clear it again for each one.
class Polygons : public ::testing::Test {
protected:
    void SetUp() override { resetStandIn(); }

    // Four points, so a form that reads past count shows an extra vertex.
    const Point3 points[4] = {{1, 2, 3}, {-4, 5.5f, 0}, {0.1f, -0.2f, 7}, {99, 99, 99}};
    // The first three differ so that a mixed-up index shows, and the blue at index 2 is the one a
    // three-vertex polygon must leave current.
    const Color3 colors[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}};
    // Index 2 is deliberately not of unit length: it must arrive as 0.25, -1, 3, so scaling it on
    // the way would be noticed. The w values vary because none of them may reach GL.
    const Vector4 normals[4] = {{0, 0, 1, 1}, {0, 1, 0, 0}, {0.25f, -1, 3, 9}, {7, 7, 7, 7}};
};

// These build the argument list a recorded call should hold. Widening float to double is exact, so
// the lists can be compared with plain equality. The Vector4 form leaves out w.
std::vector<double> args(Point3 p) { return {p.x, p.y, p.z}; }
std::vector<double> args(Color3 c) { return {c.r, c.g, c.b}; }
std::vector<double> args(Vector4 n) { return {n.x, n.y, n.z}; }

TEST_F(Polygons, EachFormDrawsExactlyCountVerticesInItsOrder) {
    struct Case {
        const char* form;
        std::function<void()> draw;
        Names calls;
    };
    // The lambdas capture the fixture to reach its arrays, so they need std::function; a plain
    // function pointer cannot hold a capturing lambda.
    const Case cases[] = {
        {"colour", [&] { fillPolygon(points, 3, makeColor3(0.2f, 0.4f, 0.6f)); },
         {"glColor3f", "glBegin", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd"}},
        {"per-vertex colours", [&] { fillPolygon(points, colors, 3); },
         {"glBegin", "glColor3f", "glVertex3f", "glColor3f", "glVertex3f", "glColor3f", "glVertex3f", "glEnd"}},
        {"face normal", [&] { fillPolygon(points, 3, normals[2]); },
         {"glBegin", "glNormal3f", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd"}},
        {"per-vertex normals", [&] { fillPolygon(points, normals, 3); },
         {"glBegin", "glNormal3f", "glVertex3f", "glNormal3f", "glVertex3f", "glNormal3f", "glVertex3f", "glEnd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        resetStandIn();
        c.draw();
        // A mismatch stops the test here, which keeps the indexing of three vertices below within
        // bounds.
        ASSERT_EQ(callNames(), c.calls);
        const auto prims = recordedPrimitives();
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].mode, unsigned(GL_POLYGON));
        const auto vertices = callsNamed("glVertex3f");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(vertices[i].args, args(points[i])) << "vertex " << i;
    }
}

TEST_F(Polygons, ColourFormSetsItsColourBeforeTheBeginEvenWhenEmpty) {
    for (int count : {3, 0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        resetStandIn();
        fillPolygon(points, count, makeColor3(0.2f, 0.4f, 0.6f));
        // Colour, begin and end are the least this form issues, even for INT_MIN, and the check
        // guards the two indexed reads that follow.
        ASSERT_GE(glCalls.size(), 3u);
        EXPECT_EQ(glCalls[0].name, "glColor3f");
        EXPECT_EQ(glCalls[0].args, (std::vector<double>{0.2f, 0.4f, 0.6f}));
        EXPECT_EQ(glCalls[1].name, "glBegin");
        // The sign is tested before the cast, since size_t(-1) would be a huge number: 3 expects
        // three vertices, while 0, -1 and INT_MIN expect none.
        EXPECT_EQ(recordedVertices().size(), count > 0 ? size_t(count) : 0u);
        EXPECT_EQ(callsNamed("glColor3f").size(), 1u);
    }
}

TEST_F(Polygons, PerVertexColoursPrecedeTheirVertexAndLeaveTheLastCurrent) {
    fillPolygon(points, colors, 3);
    const auto prims = recordedPrimitives();
    ASSERT_EQ(prims.size(), 1u);
    ASSERT_EQ(prims[0].colors.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(callsNamed("glColor3f")[i].args, args(colors[i])) << "colour " << i;
    }
    // With a count of 3 the last colour issued is colors[2], blue; grey here would mean the unused
    // fourth entry had been read.
    const Color3 current = currentColor();
    EXPECT_EQ(current.r, 0.0f);
    EXPECT_EQ(current.g, 0.0f);
    EXPECT_EQ(current.b, 1.0f);
}

TEST_F(Polygons, PerVertexColoursWithNoVertexLeaveTheColourAlone) {
    for (int count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        resetStandIn();
        // Set after the reset, so this call is the single glColor3f in the expected list; a colour
        // issued by the polygon itself would appear as a second one.
        setColor(0.3f, 0.3f, 0.3f);
        fillPolygon(points, colors, count);
        EXPECT_EQ(callNames(), (Names{"glColor3f", "glBegin", "glEnd"}));
        EXPECT_EQ(currentColor().r, 0.3f);
    }
}

TEST_F(Polygons, FaceNormalIsIssuedOnceInsideThePrimitiveBeforeTheFirstVertex) {
    struct Case {
        int count;
        Names calls;
    };
    // Unlike a colour or normal given per vertex, the face normal does not depend on the count: it
    // is issued even when no vertex follows.
    const Case cases[] = {
        {3, {"glBegin", "glNormal3f", "glVertex3f", "glVertex3f", "glVertex3f", "glEnd"}},
        {1, {"glBegin", "glNormal3f", "glVertex3f", "glEnd"}},
        {0, {"glBegin", "glNormal3f", "glEnd"}},
        {-1, {"glBegin", "glNormal3f", "glEnd"}},
        {INT_MIN, {"glBegin", "glNormal3f", "glEnd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        resetStandIn();
        fillPolygon(points, c.count, normals[2]);
        ASSERT_EQ(callNames(), c.calls);
        // Index 1 is the normal, right after glBegin, and its three arguments show that the w of 9
        // was dropped.
        EXPECT_EQ(glCalls[1].args, (std::vector<double>{0.25f, -1, 3}));
    }
}

TEST_F(Polygons, PerVertexNormalsPrecedeTheirVertex) {
    fillPolygon(points, normals, 3);
    const auto normalCalls = callsNamed("glNormal3f");
    ASSERT_EQ(normalCalls.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(normalCalls[i].args, args(normals[i])) << "normal " << i;

    // Here each normal belongs to a vertex, so an empty polygon issues none, where the face-normal
    // form still issues its one.
    for (int count : {0, -1, INT_MIN}) {
        resetStandIn();
        fillPolygon(points, normals, count);
        EXPECT_EQ(callNames(), (Names{"glBegin", "glEnd"})) << count;
    }
}

TEST_F(Polygons, TheWOfANormalChangesNothing) {
    // Draws one polygon with a face normal and one with vertex normals, all carrying the given w,
    // and returns the arguments of every call in order. The normals are copied first because the
    // fixture's arrays are const.
    auto record = [&](float w) {
        resetStandIn();
        Vector4 single = normals[2];
        single.w = w;
        Vector4 each[3] = {normals[0], normals[1], normals[2]};
        for (auto& n : each) n.w = w;
        fillPolygon(points, 3, single);
        fillPolygon(points, each, 3);
        std::vector<std::vector<double>> seen;
        for (const auto& call : glCalls) seen.push_back(call.args);
        return seen;
    };
    const auto reference = record(1.0f);
    // The reference uses w = 1, which would hide a division by w; these values would not. A NaN
    // that reached an argument would also fail, since NaN never equals anything, itself included.
    for (float w : {0.0f, -5.0f, 1e30f, INFINITY, NAN}) EXPECT_EQ(record(w), reference) << w;
}

}  // namespace
