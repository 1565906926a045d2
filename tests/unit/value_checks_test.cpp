// The friendly checks of the transforms, lights, one-call shapes, points,
// colours and random numbers: each mistake is reported once per call in one
// line naming the call, what it was given and the section of the guide; right
// values report nothing. Without checks nothing is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>

#include "draw/checks.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

// A line is added when its '\n' is reached and is stored without it, so "a\nb\n" gives {"a", "b"}.
// An empty text gives no lines at all, which is what the tests compare with when nothing may be
// printed.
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
    return lines;
}

// Runs the call with stderr captured and returns what it printed, split by linesOf, so one report
// is one element. GoogleTest allows one stderr capture at a time, so run must not call stderrOf
// itself.
std::vector<std::string> stderrOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return linesOf(testing::internal::GetCapturedStderr());
}

// The record of mistakes outlives a single call, so each test has to start from an empty one. The
// reset is compiled in only with QUORVANE_CHECKS, while the fixture itself serves both builds.
class ValueChecks : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
#if QUORVANE_CHECKS
        // Without this, a kind of mistake already reported by an earlier test in the same process
        // would be counted but not printed, and the tests that expect a line would get none.
        detail::resetMistakes();
#endif
    }
};

// Finite stand-by arguments: with these in the other places, a report can come only from the value
// under test.
const Color3 Tint{0.2f, 0.4f, 0.6f};
const Point3 Origin{0, 0, 0};

// One row of the table that both builds run: with checks the messages are compared, without checks
// the calls must stay silent.
struct Given {
    const char* what;
    std::function<void(float)> call;  // called with the value under test in one place
    // The text after the "quorvane: " prefix, ending no later than where the bad number is
    // printed. That way one row fits nan, inf, -inf and -2 alike. Finite arguments ahead of it are
    // spelled out, as in "(1, " for translate(1, v, 0).
    const char* starts;               // how its message starts
    // The section of docs/toolkit.md the message must point to. It also decides whether a negative
    // number is tried on the row.
    const char* anchor;
};

// Every new call, given v in one of its numbers: NaN, an infinity and, for
// sizes, a negative number are mistakes; 0.5 is not.
std::vector<Given> givens() {
    // A row marked value accepts negative numbers, one marked size does not. The test below
    // recognises size rows by comparing this very text, so a renamed section must be changed in
    // both places.
    const char* value = "a-nan-or-infinite-value";
    const char* size = "a-shape-size-out-of-range";
    return {
        {"translate", [](float v) { translate(1, v, 0); }, "translate was given a NaN or infinite offset, (1, ", value},
        {"scale", [](float v) { scale(v, 1, 1); }, "scale was given a NaN or infinite factor, (", value},
        {"uniform scale", [](float v) { scale(v); }, "scale was given a NaN or infinite factor, ", value},
        {"rotateX", [](float v) { rotateX(v); }, "rotateX was given a NaN or infinite angle, ", value},
        {"rotateY", [](float v) { rotateY(v); }, "rotateY was given a NaN or infinite angle, ", value},
        {"rotateZ", [](float v) { rotateZ(v); }, "rotateZ was given a NaN or infinite angle, ", value},
        {"multiplyMatrix",
         [](float v) {
             // The other fifteen entries stay finite, so the message has to name row 2, column 1
             // and no other entry.
             Matrix4 m = identityMatrix();
             m.m[2][1] = v;
             multiplyMatrix(m);
         },
         "multiplyMatrix was given a matrix with a NaN or infinite entry, m[2][1] = ", value},
        {"setLight position", [](float v) { setLight(0, Point3{0, v, 0}, Tint); },
         "setLight was given a NaN or infinite position, (0, ", value},
        {"setLight colour", [](float v) { setLight(0, Origin, Color3{v, 0, 0}); },
         "setLight was given a NaN or infinite colour, (", value},
        {"setDirectionalLight", [](float v) { setDirectionalLight(1, Vector4{0, 0, v, 1}, Tint); },
         "setDirectionalLight was given a NaN or infinite direction, (0, 0, ", value},
        {"fillCube centre", [](float v) { fillCube(Point3{v, 0, 0}, 10, Tint); },
         "fillCube was given a NaN or infinite centre, (", value},
        {"fillCube colour", [](float v) { fillCube(Origin, 10, Color3{0, 0, v}); },
         "fillCube was given a NaN or infinite colour, (0, 0, ", value},
        {"fillCube size", [](float v) { fillCube(Origin, v, Tint); }, "fillCube was given the size ", size},
        {"drawCube size", [](float v) { drawCube(Origin, v, Tint); }, "drawCube was given the size ", size},
        {"fillSphere centre", [](float v) { fillSphere(Point3{0, 0, v}, 10, Tint); },
         "fillSphere was given a NaN or infinite centre, (0, 0, ", value},
        {"fillSphere radius", [](float v) { fillSphere(Origin, v, Tint); }, "fillSphere was given the radius ", size},
        {"fillCylinder base", [](float v) { fillCylinder(Point3{0, v, 0}, 10, 10, Tint); },
         "fillCylinder was given a NaN or infinite base, (0, ", value},
        {"fillCylinder radius", [](float v) { fillCylinder(Origin, v, 10, Tint); },
         "fillCylinder was given the radius ", size},
        {"fillCylinder height", [](float v) { fillCylinder(Origin, 10, v, Tint); },
         "fillCylinder was given the height ", size},
        {"drawPoints colour",
         [](float v) {
             // The points and the first colour are good, so the message must find the second
             // colour and give its index, colors[1].
             const Point3 points[2] = {{0, 0, 0}, {1, 1, 1}};
             const Color3 colors[2] = {{0, 0, 0}, {0, v, 0}};
             drawPoints(points, colors, 2);
         },
         "drawPoints was given a NaN or infinite colour, colors[1] = (0, ", value},
        {"mixColors", [](float v) { mixColors(Tint, Tint, v); }, "mixColors was given a NaN or infinite t, ", value},
        {"randomFloat", [](float v) { randomFloat(v, 1); }, "randomFloat was given a NaN or infinite bound, (", value},
    };
}

#if QUORVANE_CHECKS

TEST_F(ValueChecks, ANaNOrInfiniteOrNegativeValueIsReportedOnceNamingTheCall) {
    for (const Given& g : givens()) {
        // Compares the text, not the pointer: anchor is a plain const char*.
        const bool isSize = std::string(g.anchor) == "a-shape-size-out-of-range";
        for (float bad : {NAN, INFINITY, -INFINITY, -2.0f}) {
            // A translation by -2 or a turn by -2 is legitimate, so value rows run three bad
            // numbers and size rows four. NaN equals nothing, so it is not skipped here.
            if (bad == -2.0f && !isSize) continue;
            SCOPED_TRACE(std::string(g.what) + " given " + std::to_string(bad));
            // Each bad number needs a fresh record: after NaN has been reported, infinity in the
            // same place would only be counted.
            detail::resetMistakes();
            const auto lines = stderrOf([&] { g.call(bad); });
            // The text after << is evaluated only on failure, when there are no lines or at least
            // two, so lines[1] exists whenever it is read. It shows the first surplus line.
            ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[1]);
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // line begins with this text.
            EXPECT_EQ(lines[0].rfind(std::string("quorvane: ") + g.starts, 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(std::string("See docs/toolkit.md#") + g.anchor), std::string::npos) << lines[0];
            // The next bad call is counted, not printed again.
            EXPECT_EQ(stderrOf([&] { g.call(bad); }), std::vector<std::string>{});
        }
        SCOPED_TRACE(g.what);
        EXPECT_EQ(stderrOf([&] { g.call(0.5f); }), std::vector<std::string>{});
    }
}

// A NaN centre is reported for the parameter, not once more for every vertex
// drawn from it; a size out of range is the whole story too.
TEST_F(ValueChecks, AShapeReportsItsOwnParametersOnly) {
    const auto lines = stderrOf([] { fillSphere(Point3{NAN, 0, 0}, 10, Tint); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fillSphere was given a NaN or infinite centre, (nan, 0, 0)."), std::string::npos);
    // The two kinds are counted apart: the sphere's vertices would show up under the coordinate
    // kind, its centre under the value kind. A count of 0 here proves more than the single line
    // does, since it also covers reports that were counted silently.
    EXPECT_EQ(detail::mistakeCount("a NaN or infinite coordinate"), 0);
    EXPECT_EQ(detail::mistakeCount("a NaN or infinite value"), 1);
    // No reset is needed before this call: a size out of range is another kind than the NaN
    // centre, so it still gets its own line.
    EXPECT_EQ(stderrOf([] { fillSphere(Origin, -3, Tint); }),
              std::vector<std::string>{"quorvane: fillSphere was given the radius -3, not a finite number of 0 or "
                                       "more, so nothing was drawn. Sizes are world units, 0 or more; a NaN or an "
                                       "infinity often comes from a division by zero or a variable never set. See "
                                       "docs/toolkit.md#a-shape-size-out-of-range"});
}

TEST_F(ValueChecks, ALightThatCannotBeSetIsReported) {
    // 8 is the first index past the end.
    EXPECT_EQ(stderrOf([] { setLight(8, Origin, Tint); }),
              std::vector<std::string>{"quorvane: setLight was given the light index 8, outside 0 to 7, so no light "
                                       "was set. OpenGL has eight lights, 0 to 7: give each light of your scene its "
                                       "own number among them. See docs/toolkit.md#a-light-that-was-not-set"});
    // The index record is shared between the two light calls: setLight has used up the printed
    // line, so -1 here only raises the count, to 2.
    const auto lines = stderrOf([] { setDirectionalLight(-1, makeVector4(0, 1, 0), Tint); });
    ASSERT_EQ(lines.size(), 0u) << "the same kind of mistake: counted, not printed again";
    EXPECT_EQ(detail::mistakeCount("a light index out of range"), 2);
    // A direction of length zero is a kind of its own, so it is printed although the index mistake
    // has already been reported.
    const auto zero = stderrOf([] { setDirectionalLight(0, makeVector4(0, 0, 0), Tint); });
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].rfind("quorvane: setDirectionalLight was given the direction (0, 0, 0), which points nowhere, "
                            "so no light was set.",
                            0),
              0u)
        << zero[0];
    EXPECT_EQ(stderrOf([] {
                  setLight(7, Origin, Tint);
                  setDirectionalLight(0, makeVector4(0, 0, -1), Tint);
                  lightsOff();
              }),
              std::vector<std::string>{});
}

TEST_F(ValueChecks, NullPointsAndANegativeCountAreReported) {
    // The null pointer is a mistake because three points were asked for; the message repeats that
    // count.
    EXPECT_EQ(stderrOf([] { drawPoints(nullptr, nullptr, 3); }),
              std::vector<std::string>{"quorvane: drawPoints was given a null points pointer for 3 points, so nothing "
                                       "was drawn. Pass the address of your first point, as in drawPoints(list.data(), "
                                       "nullptr, n) with a std::vector<Point3> list; only the colours may be nullptr, "
                                       "for points in the current colour. See docs/toolkit.md#a-null-points-pointer"});
    const Point3 one[1] = {{0, 0, 0}};
    // The negative count is printed after the null pointer report without a reset between them, so
    // the two are separate kinds.
    const auto negative = stderrOf([&] { drawPoints(one, nullptr, -4); });
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_EQ(negative[0].rfind("quorvane: drawPoints was given the negative count -4.", 0), 0u) << negative[0];
    // A point with a NaN coordinate is a vertex like any other.
    const Point3 bad[2] = {{0, 0, 0}, {NAN, 1, 2}};
    // Only x of the second point is bad, yet the message gives the whole vertex, (nan, 1, 2), so
    // that it can be found in the caller's data.
    const auto vertex = stderrOf([&] { drawPoints(bad, nullptr, 2); });
    ASSERT_EQ(vertex.size(), 1u);
    EXPECT_EQ(vertex[0].rfind("quorvane: drawPoints was given a vertex with a NaN or infinite coordinate, (nan, 1, 2)",
                              0),
              0u)
        << vertex[0];
    // Null colours and no points at all are fine.
    EXPECT_EQ(stderrOf([&] {
                  drawPoints(one, nullptr, 1);
                  drawPoints(nullptr, nullptr, 0);
              }),
              std::vector<std::string>{});
}

#else

// The same table as above with NaN in each row: the calls must return and leave stderr empty. What
// they draw or return is not compared here.
TEST_F(ValueChecks, WithoutChecksNothingIsPrinted) {
    for (const Given& g : givens()) {
        SCOPED_TRACE(g.what);
        EXPECT_EQ(stderrOf([&] { g.call(NAN); }), std::vector<std::string>{});
    }
    // Mistakes outside the table: points missing for a count of 3, an index above 7 and a
    // direction of zero length. All three calls must come back silently.
    EXPECT_EQ(stderrOf([] {
                  drawPoints(nullptr, nullptr, 3);
                  setLight(9, Origin, Tint);
                  setDirectionalLight(0, makeVector4(0, 0, 0), Tint);
              }),
              std::vector<std::string>{});
}

#endif

}  // namespace
