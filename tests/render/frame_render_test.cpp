// One whole frame as the viewer draws it: the face 9 units up after the first
// bounce step, the rear axes hidden behind it, the front Z axis over it.
#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>
#include <quorvane/shell/frame.h>

#include "render_support.h"
#include "scene/bounce_state.h"

using namespace quorvane;

namespace {

constexpr Color3 Head{0.8f, 0.8f, 0.5f};
constexpr Color3 White{1, 1, 1};
constexpr Color3 Black{0, 0, 0};
constexpr Color3 Mouth{1, 1, 0};

// Area: the 3 x 3 pixels around the point all have the colour, so the point is
// well inside a region and a line one pixel either side would show. Line: one
// of those pixels has it, since a line on a pixel border may light either side.
enum class Kind { Area, Line };

struct Probe {
    const char* what;
    Point3 world;
    Color3 color;
    Kind kind;
};

// What the first frame shows, probed at points at least 5 world units (over 4
// pixels) from any edge they do not test. The face is drawn in the z = 0 plane
// with its centre at (0, 9). Seen head-on, the +Z axis shrinks to the centre
// point: its barb and its letter show that it lies over the face.
std::vector<Probe> firstFrameProbes() {
    const float h = 9;
    return {
        {"head above the eyes, Y axis hidden", {0, h + 160, 0}, Head, Kind::Area},
        {"head below the mouth, Y axis hidden", {0, h - 175, 0}, Head, Kind::Area},
        {"head right of the eyes, X axis hidden", {150, 0, 0}, Head, Kind::Area},
        {"head left of the eyes, X axis hidden", {-150, 0, 0}, Head, Kind::Area},
        {"left pupil", {-50, h, 0}, Black, Kind::Area},
        {"right pupil", {70, h, 0}, Black, Kind::Area},
        {"left eye above its pupil", {-55, h + 100, 0}, White, Kind::Area},
        {"right eye above its pupil", {75, h + 100, 0}, White, Kind::Area},
        {"left eye beside its pupil", {-85, h, 0}, White, Kind::Area},
        {"mouth", {60, h - 70, 0}, Mouth, Kind::Area},
        {"mouth over the lower end of the left eye", {-55, h - 60, 0}, Mouth, Kind::Area},
        {"mouth below its line", {60, h - 115, 0}, Mouth, Kind::Area},
        {"line across the mouth", {60, h - 95, 0}, Black, Kind::Line},
        // On vertices of the 100-point outlines: the head's 72 degrees round from
        // +X, the tops of the eyes, the bottom of the mouth.
        {"head outline near the top", {61.803398f, h + 190.21130f, 0}, Black, Kind::Line},
        {"left eye outline at its top", {-55, h + 130, 0}, Black, Kind::Line},
        {"right eye outline at its top", {75, h + 130, 0}, Black, Kind::Line},
        {"mouth outline at its bottom", {0, h - 150, 0}, Black, Kind::Line},
        {"X axis right of the head", {205, 0, 0}, Grey, Kind::Line},
        {"X axis left of the head", {-210, 0, 0}, Grey, Kind::Line},
        {"Y axis below the head", {0, -205, 0}, Grey, Kind::Line},
        {"Z letter's top stroke over the face", {-9, 12, 220}, Grey, Kind::Line},
        {"Z letter's diagonal over the face", {-9, 6, 220}, Grey, Kind::Line},
        {"Z axis barb over the face", {2.5f, 0, 210}, Grey, Kind::Line},
        {"clear colour above the Y letter", {0, 245, 0}, ClearColor, Kind::Area},
        {"clear colour beside the head", {-240, 150, 0}, ClearColor, Kind::Area},
    };
}

// The probes a picture fails, each with what was found.
std::vector<std::string> probeMismatches(const Picture& picture, const std::vector<Probe>& probes) {
    std::vector<std::string> findings;
    for (const auto& probe : probes) {
        const Pixel centre = pixelAt(projectInitialView(probe.world));
        int matching = 0;
        Rgb other{-1, -1, -1};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb pixel = picture.at(centre.x + dx, centre.y + dy);
                if (sameColor(pixel, probe.color)) {
                    ++matching;
                } else {
                    other = pixel;
                }
            }
        }
        if (probe.kind == Kind::Area ? matching == 9 : matching > 0) continue;
        std::ostringstream finding;
        finding << probe.what << ": at pixel (" << centre.x << ", " << centre.y << ") "
                << (probe.kind == Kind::Area ? "found " : "no pixel matches, e.g. ") << describe(other);
        findings.push_back(finding.str());
    }
    return findings;
}

bool mentions(const std::vector<std::string>& findings, const std::string& what) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.compare(0, what.size(), what) == 0; });
}

using Frame = RenderTest;

TEST_F(Frame, FirstFrameShowsTheFaceBetweenTheAxisLayers) {
    displayFrame();
    ASSERT_EQ(swapRecord.count, 1);
    EXPECT_EQ(detail::bounce.bouncePosition, 9);
    keep("at-swap", swapRecord.picture);
    const auto findings = probeMismatches(swapRecord.picture, firstFrameProbes());
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

// Frames put together wrongly must fail the probes that show the fault.
TEST_F(Frame, CheckerRejectsWrongFrames) {
    struct Wrong {
        const char* name;
        std::function<void()> draw;
        std::vector<std::string> failing;
    };
    const auto face = [] {
        glPushMatrix();
        drawBouncingFace();
        glPopMatrix();
    };
    const Wrong cases[] = {
        {"front-layer-first",
         [&] {
             drawAxes(1);
             drawAxes(2);
             face();
         },
         {"Z letter's top stroke over the face", "Z axis barb over the face"}},
        {"rear-layer-last",
         [&] {
             face();
             drawAxes(1);
             drawAxes(2);
         },
         {"head right of the eyes, X axis hidden", "head above the eyes, Y axis hidden"}},
        {"face-one-step-later",
         [&] {
             detail::bounce.bouncePosition = 8;  // the step adds 9: the face at 17, as in the second frame
             drawAxes(1);
             face();
             drawAxes(2);
         },
         {"head outline near the top", "line across the mouth"}},
    };
    for (const auto& wrong : cases) {
        SCOPED_TRACE(wrong.name);
        detail::bounce.bounceVelocity = 10;
        detail::bounce.bouncePosition = 0;
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
        wrong.draw();
        const auto findings = probeMismatches(snapshot(wrong.name), firstFrameProbes());
        for (const auto& what : wrong.failing) EXPECT_TRUE(mentions(findings, what)) << what << "\n" << joined(findings);
    }
}

}  // namespace
