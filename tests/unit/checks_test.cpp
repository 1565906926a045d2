// The friendly checks (QUORVANE_CHECKS): each mistake a scene can make is
// reported once, in one line naming where it happened and where the guide
// explains it; nothing is reported for what is right; the calls stay the same.
// Without checks: no query is made and nothing is printed.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "draw/checks.h"
#include "shell/frame_state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

struct Mistake {
    const char* name;
    void (*scene)();
    const char* says;    // a part of the message
    const char* anchor;  // the section of docs/toolkit.md it points to
};

// Scenes making one mistake each, as the fake sees them.
const Mistake SceneMistakes[] = {
    {"lighting", [] { glEnable(GL_LIGHTING); }, "your scene left GL_LIGHTING enabled, so the axes", "a-capability-left-enabled"},
    {"depth test", [] { glEnable(GL_DEPTH_TEST); }, "left GL_DEPTH_TEST enabled", "a-capability-left-enabled"},
    {"culling", [] { glEnable(GL_CULL_FACE); }, "left GL_CULL_FACE enabled", "a-capability-left-enabled"},
    {"texturing", [] { glEnable(GL_TEXTURE_2D); }, "left GL_TEXTURE_2D enabled", "a-capability-left-enabled"},
    {"blending", [] { glEnable(GL_BLEND); }, "left GL_BLEND enabled", "a-capability-left-enabled"},
    {"push without pop", [] { glPushMatrix(); }, "model-view matrix stack 1 deeper than it found it",
     "matrix-stack-deeper-or-shallower-after-the-scene"},
    {"pop without push", [] { glPopMatrix(); }, "model-view matrix stack 1 shallower than it found it",
     "matrix-stack-deeper-or-shallower-after-the-scene"},
    {"projection push",
     [] {
         glMatrixMode(GL_PROJECTION);
         glPushMatrix();
         glMatrixMode(GL_MODELVIEW);
     },
     "projection matrix stack 1 deeper", "matrix-stack-deeper-or-shallower-after-the-scene"},
    {"matrix mode", [] { glMatrixMode(GL_PROJECTION); }, "with the matrix mode set to GL_PROJECTION",
     "matrix-mode-not-back-to-model-view"},
    {"open glBegin", [] { glBegin(GL_LINES); }, "returned inside a glBegin without its glEnd", "glbegin-without-glend"},
    {"GL error", [] { queueGlError(GL_INVALID_ENUM); }, "OpenGL reported GL_INVALID_ENUM during your scene",
     "an-opengl-error"},
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    EXPECT_EQ(line, "") << "output not ended by a newline";
    return lines;
}

// The lines written to stderr while `run` runs.
std::vector<std::string> stderrOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return linesOf(testing::internal::GetCapturedStderr());
}

// The calls the stand-in found out of protocol (the frames after a mistake
// have some: the viewer's pop after a pop too many, its calls inside an open
// glBegin), collected instead of ending the test.
std::vector<std::string> violations;
void collectViolation(const char* what) { violations.push_back(what); }

void resetAll() {
    resetViewerState();
    onGlViolation(collectViolation);
    violations.clear();
#if QUORVANE_CHECKS
    detail::resetMistakes();
#endif
}

class Checks : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
};

// The face, several frames: no message, whatever the build.
TEST_F(Checks, TheFaceViewerReportsNothing) {
    EXPECT_EQ(stderrOf([] {
                  for (int i = 0; i < 30; ++i) displayFrame();
              }),
              std::vector<std::string>{});
}

#if QUORVANE_CHECKS

// Each mistake: one line in the first frame that makes it, none in the frames
// after, and a count at exit.
TEST_F(Checks, EachSceneMistakeIsReportedOnceWithFrameAdviceAndSection) {
    for (const Mistake& m : SceneMistakes) {
        SCOPED_TRACE(m.name);
        resetAll();
        detail::setScene(m.scene);
        const auto first = stderrOf(displayFrame);
        ASSERT_EQ(first.size(), 1u) << (first.empty() ? "" : first[0]);
        const std::string& line = first[0];
        EXPECT_EQ(line.rfind("quorvane: frame 1: ", 0), 0u) << line;
        EXPECT_NE(line.find(m.says), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("See docs/toolkit.md#") + m.anchor), std::string::npos) << line;
        // Later frames: counted, not printed.
        if (std::string(m.name) != "open glBegin") {
            EXPECT_EQ(stderrOf([] {
                          displayFrame();
                          displayFrame();
                      }),
                      std::vector<std::string>{});
            const auto summary = stderrOf(detail::printMistakeSummary);
            ASSERT_EQ(summary.size(), 1u);
            EXPECT_EQ(summary[0].rfind("quorvane: ", 0), 0u);
            EXPECT_NE(summary[0].find(": 3 times in all"), std::string::npos) << summary[0];
        }
    }
}

// The checks only look: nothing is repaired, and the frame's calls are those
// of the scene and the viewer (the queries are not recorded; the other call
// tests pass alike with and without checks).
TEST_F(Checks, TheChecksRepairNothing) {
    detail::setScene([] {
        glEnable(GL_LIGHTING);
        glPushMatrix();
    });
    stderrOf(displayFrame);
    for (const auto& call : glCalls) EXPECT_NE(call.name, "glDisable");
    EXPECT_NE(std::find(glState.enabled.begin(), glState.enabled.end(), GL_LIGHTING), glState.enabled.end());
    EXPECT_EQ(callsNamed("glPushMatrix").size(), 2u);
    EXPECT_EQ(callsNamed("glPopMatrix").size(), 1u);
    EXPECT_EQ(glState.modelViewDepth, 2);
}

// An error raised before the scene (here by the previous frame) is not blamed on it.
TEST_F(Checks, AnErrorPendingBeforeTheSceneIsNotBlamedOnIt) {
    queueGlError(GL_INVALID_ENUM);  // as if raised outside any scene
    EXPECT_EQ(stderrOf(displayFrame), std::vector<std::string>{});
}

// Two mistakes in one frame: both reported, each once.
TEST_F(Checks, DifferentMistakesAreEachReported) {
    detail::setScene([] {
        glEnable(GL_LIGHTING);
        glPushMatrix();
    });
    const auto lines = stderrOf(displayFrame);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("matrix stack 1 deeper"), std::string::npos);
    EXPECT_NE(lines[1].find("GL_LIGHTING"), std::string::npos);
}

// ---- the toolkit ----

const Point3 Three[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
const Point2 Three2D[3] = {{0, 0}, {10, 0}, {0, 10}};
const Color3 Colors[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const Vector4 Normals[3] = {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
const Color3 Red{1, 0, 0};
const Vector4 Up{0, 0, 1, 0};

struct CountedCall {
    const char* operation;
    std::function<void(int)> draw;
    bool throws;  // the 2D point-list calls throw on a negative count
};

const std::vector<CountedCall>& countedCalls() {
    static const std::vector<CountedCall> calls = {
        {"drawPolyline", [](int n) { drawPolyline(Three, n); }, false},
        {"drawClosedPolyline", [](int n) { drawClosedPolyline(Three, n); }, false},
        {"fillPolygon", [](int n) { fillPolygon(Three, n, Red); }, false},
        {"fillPolygon", [](int n) { fillPolygon(Three, Colors, n); }, false},
        {"fillPolygon", [](int n) { fillPolygon(Three, n, Up); }, false},
        {"fillPolygon", [](int n) { fillPolygon(Three, Normals, n); }, false},
        {"drawPolyline2D", [](int n) { drawPolyline2D(Three2D, n); }, true},
        {"drawPolyline2D", [](int n) { drawPolyline2D(Three2D, n, Red); }, true},
        {"drawClosedPolyline2D", [](int n) { drawClosedPolyline2D(Three2D, n); }, true},
        {"drawClosedPolyline2D", [](int n) { drawClosedPolyline2D(Three2D, n, Red); }, true},
        {"fillPolygon2D", [](int n) { fillPolygon2D(Three2D, n, Red); }, true},
        {"fillPolygon2D", [](int n) { fillPolygon2D(Three2D, Colors, n); }, true},
        {"makeEllipsePoints",
         [](int n) {
             Point3 out[3];
             makeEllipsePoints(0, 0, 10, 10, out, n);
         },
         false},
    };
    return calls;
}

// Reported first, naming the call; the call then does what it does without checks.
TEST_F(Checks, ANegativeCountIsReportedBeforeTheCallGoesOn) {
    for (const auto& call : countedCalls()) {
        SCOPED_TRACE(call.operation);
        resetAll();
        bool threw = false;
        const auto lines = stderrOf([&] {
            try {
                call.draw(-2);
            } catch (const std::bad_array_new_length&) {
                threw = true;
            }
        });
        EXPECT_EQ(threw, call.throws);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("quorvane: ") + call.operation +
                                " was given the negative count -2. A count is the number of entries to draw, 0 or "
                                "more: a negative one draws nothing, and the 2D point-list calls throw "
                                "std::bad_array_new_length on it. See docs/toolkit.md#a-negative-count");
        // Nested calls (the colour form drawing through the plain one) count once.
        EXPECT_EQ(detail::mistakeCount("a negative count"), 1);
        // Zero and positive counts are fine.
        EXPECT_EQ(stderrOf([&] {
                      call.draw(0);
                      call.draw(3);
                  }),
                  std::vector<std::string>{});
    }
}

// Inside a frame, the frame number comes first.
TEST_F(Checks, AToolkitMistakeInAFrameNamesTheFrame) {
    detail::setScene([] { drawPolyline(Three, -1); });
    EXPECT_EQ(stderrOf(displayFrame).size(), 1u);
    EXPECT_EQ(stderrOf(displayFrame), std::vector<std::string>{});
    EXPECT_EQ(detail::mistakeCount("a negative count"), 2);
    detail::resetMistakes();
    detail::checkedFrame = 6;
    const auto again = stderrOf(displayFrame);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].rfind("quorvane: frame 7: drawPolyline was given the negative count -1.", 0), 0u) << again[0];
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct Drawing {
    const char* operation;
    std::function<void(float)> draw;  // draws with the given value as one coordinate
};

// Every drawing operation, each given the bad value in one coordinate.
std::vector<Drawing> drawings() {
    return {
        {"drawPoint", [](float v) { drawPoint(v, 0, 0); }},
        {"drawLine", [](float v) { drawLine(0, 0, 0, 1, v, 0); }},
        {"drawLine", [](float v) { drawLine(Point3{0, 0, v}, Point3{1, 1, 1}); }},
        {"drawLine2D", [](float v) { drawLine2D(v, 0, 1, 1); }},
        {"drawLine2D", [](float v) { drawLine2D(Point2{0, 0}, Point2{1, v}); }},
        {"drawLine2D", [](float v) { drawLine2D(0, v, 1, 1, Red); }},
        {"drawPolyline", [](float v) {
             const Point3 p[2] = {{0, 0, 0}, {v, 1, 0}};
             drawPolyline(p, 2);
         }},
        {"drawClosedPolyline", [](float v) {
             const Point3 p[2] = {{0, 0, 0}, {1, 1, v}};
             drawClosedPolyline(p, 2);
         }},
        {"fillPolygon", [](float v) {
             const Point3 p[3] = {{0, 0, 0}, {1, 0, 0}, {0, v, 0}};
             fillPolygon(p, 3, Red);
         }},
        {"fillPolygon", [](float v) {
             const Point3 p[3] = {{v, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             fillPolygon(p, Colors, 3);
         }},
        {"fillPolygon", [](float v) { fillPolygon(Three, 3, Vector4{0, v, 1, 0}); }},
        {"fillPolygon", [](float v) {
             const Vector4 n[3] = {{0, 0, 1, 0}, {v, 0, 1, 0}, {0, 0, 1, 0}};
             fillPolygon(Three, n, 3);
         }},
        {"drawPolyline2D", [](float v) {
             const Point2 p[2] = {{0, 0}, {v, 1}};
             drawPolyline2D(p, 2);
         }},
        {"drawPolyline2D", [](float v) {
             const Point2 p[2] = {{0, v}, {1, 1}};
             drawPolyline2D(p, 2, Red);
         }},
        {"drawClosedPolyline2D", [](float v) {
             const Point2 p[2] = {{0, 0}, {v, 1}};
             drawClosedPolyline2D(p, 2);
         }},
        {"drawClosedPolyline2D", [](float v) {
             const Point2 p[2] = {{0, 0}, {1, v}};
             drawClosedPolyline2D(p, 2, Red);
         }},
        {"fillPolygon2D", [](float v) {
             const Point2 p[3] = {{0, 0}, {1, 0}, {v, 1}};
             fillPolygon2D(p, 3, Red);
         }},
        {"fillPolygon2D", [](float v) {
             const Point2 p[3] = {{0, 0}, {1, v}, {0, 1}};
             fillPolygon2D(p, Colors, 3);
         }},
        {"drawEllipse", [](float v) { drawEllipse(v, 0, 10, 10); }},
        {"drawEllipse", [](float v) { drawEllipse(0, 0, 10, v, Red); }},
        {"fillEllipse", [](float v) { fillEllipse(0, v, 10, 10, Red); }},
        {"drawRectangle", [](float v) { drawRectangle(v, 0, 10, 10); }},
        {"drawRectangle", [](float v) { drawRectangle(0, 0, 10, v, Red); }},
        {"fillRectangle", [](float v) { fillRectangle(0, v, 10, 10, Red); }},
        {"drawTriangle", [](float v) { drawTriangle(0, 0, 10, 0, v, 10); }},
        {"drawTriangle", [](float v) { drawTriangle(0, 0, 10, v, 0, 10, Red); }},
        {"fillTriangle", [](float v) { fillTriangle(v, 0, 10, 0, 0, 10, Red); }},
    };
}

TEST_F(Checks, ANaNOrInfiniteCoordinateIsReportedOncePerCallNamingTheCall) {
    for (const auto& d : drawings()) {
        for (float bad : {NaN, Inf, -Inf}) {
            SCOPED_TRACE(std::string(d.operation) + " with " + std::to_string(bad));
            resetAll();
            const auto lines = stderrOf([&] { d.draw(bad); });
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind(std::string("quorvane: ") + d.operation + " was given a ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("See docs/toolkit.md#a-nan-or-infinite-coordinate"), std::string::npos);
            EXPECT_EQ(detail::mistakeCount("a NaN or infinite coordinate") + detail::mistakeCount("a NaN or infinite normal"), 1);
            // Finite values: nothing.
            EXPECT_EQ(stderrOf([&] { d.draw(0.5f); }), std::vector<std::string>{});
        }
    }
}

// ---- meshes ----

struct BrokenMesh {
    const char* name;
    std::function<void(FlatMesh&)> breakIt;
    const char* says;
};

TEST_F(Checks, ASkippedMeshPolygonIsReportedWithItsNumberAndReason) {
    const std::vector<BrokenMesh> cases = {
        {"too many corners", [](FlatMesh& m) { m.polygons[2].count = 9; },
         "quorvane: drawFlatMesh skipped polygon 2: its count 9 is above PolygonMaxIndices (8). Split it"},
        {"index below 0", [](FlatMesh& m) { m.polygons[1].indices[2] = -1; },
         "quorvane: drawFlatMesh skipped polygon 1: its corner 2 has the vertex index -1, outside 0 to 8191. "},
        {"index above the array", [](FlatMesh& m) { m.polygons[3].indices[0] = 8192; },
         "quorvane: drawFlatMesh skipped polygon 3: its corner 0 has the vertex index 8192, outside 0 to 8191. "},
        {"polygon count beyond the array", [](FlatMesh& m) { m.polygonCount = MeshMaxPolygons + 5; },
         "quorvane: drawFlatMesh was given polygonCount 16389, above MeshMaxPolygons (16384), so the polygons "
         "from number 16384 on were skipped. "},
        {"negative polygon count", [](FlatMesh& m) { m.polygonCount = -4; },
         "quorvane: drawFlatMesh was given the negative polygonCount -4. "},
    };
    auto mesh = std::make_unique<FlatMesh>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        *mesh = FlatMesh{};
        mesh->polygonCount = 4;
        for (int p = 0; p < 4; ++p) {
            mesh->polygons[p].count = 3;
            for (int k = 0; k < 3; ++k) mesh->polygons[p].indices[k] = static_cast<std::int16_t>(k);
        }
        EXPECT_EQ(stderrOf([&] { drawFlatMesh(mesh.get()); }), std::vector<std::string>{});
        c.breakIt(*mesh);
        const auto lines = stderrOf([&] { drawFlatMesh(mesh.get()); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.says, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("docs/toolkit.md#a-"), std::string::npos) << lines[0];
    }
}

TEST_F(Checks, EveryMeshFormReportsUnderItsOwnName) {
    auto mesh = std::make_unique<SmoothMesh>();
    mesh->polygonCount = 1;
    mesh->polygons[0].count = 10;
    const std::vector<std::pair<const char*, std::function<void()>>> forms = {
        {"drawSmoothMeshFaceted", [&] { drawSmoothMeshFaceted(mesh.get()); }},
        {"drawSmoothMeshShaded", [&] { drawSmoothMeshShaded(mesh.get()); }},
    };
    for (const auto& form : forms) {
        resetAll();
        const auto lines = stderrOf(form.second);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(std::string("quorvane: ") + form.first + " skipped polygon 0: its count 10", 0), 0u)
            << lines[0];
    }
}

// A null mesh pointer: named by the call it was given to, and nothing drawn.
TEST_F(Checks, ANullMeshIsReportedNamingTheCall) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"drawFlatMesh", [] { drawFlatMesh(nullptr); }},
        {"drawSmoothMeshFaceted", [] { drawSmoothMeshFaceted(nullptr); }},
        {"drawSmoothMeshShaded", [] { drawSmoothMeshShaded(nullptr); }},
    };
    for (const auto& call : calls) {
        resetAll();
        const auto lines = stderrOf(call.second);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(std::string("quorvane: ") + call.first + " was given a null mesh pointer", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find("See docs/toolkit.md#a-null-mesh"), std::string::npos) << lines[0];
        EXPECT_TRUE(glCalls.empty());
    }
}

// The viewer's queries and calls: an unknown key or button, a null path.
TEST_F(Checks, AnUnknownKeyOrButtonAndANullPathAreReportedNamingTheCall) {
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"quorvane: isKeyDown was given the key code 1000, which no key has. Give a character as typed ('a', ' ', "
         "13 for Enter) or a Key constant such as KeyLeft. See docs/toolkit.md#an-unknown-key-code-or-mouse-button",
         [] { isKeyDown(1000); }},
        {"quorvane: wasMouseButtonPressed was given the mouse button 5, which no button has. Give MouseLeft, "
         "MouseMiddle or MouseRight. See docs/toolkit.md#an-unknown-key-code-or-mouse-button",
         [] { wasMouseButtonPressed(5); }},
        {"quorvane: saveScreenshot was given no path (null). Give the name of the PNG file to write, as in "
         "saveScreenshot(\"frame.png\"). See docs/toolkit.md#a-null-text-or-path",
         [] { saveScreenshot(nullptr); }},
    };
    for (const auto& call : calls) {
        resetAll();
        EXPECT_EQ(stderrOf(call.second), std::vector<std::string>{call.first});
    }
}

#else

// Without checks: a scene making every mistake at once, and toolkit mistakes,
// prints nothing. Nothing is queried either: the last mistake leaves a
// glBegin open, inside which the stand-in would flag any query.
TEST_F(Checks, WithoutChecksNothingIsQueriedOrPrinted) {
    detail::setScene([] {
        drawPolyline(nullptr, -1);
        drawPoint(std::numeric_limits<float>::quiet_NaN(), 0, 0);
        drawFlatMesh(nullptr);
        for (const Mistake& m : SceneMistakes) m.scene();
    });
    EXPECT_EQ(stderrOf([] {
                  displayFrame();
                  displayFrame();
              }),
              std::vector<std::string>{});
    ASSERT_FALSE(violations.empty());  // the viewer's own calls inside the open glBegin
    for (const auto& v : violations) {
        EXPECT_EQ(v.find("glGet"), std::string::npos) << v;
        EXPECT_EQ(v.find("glIsEnabled"), std::string::npos) << v;
    }
}

#endif

}  // namespace
