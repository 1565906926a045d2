// The overlay at the call level: its projection takes mousePosition()'s
// coordinates to the middles of the window's pixels, whatever the window's
// size; beginOverlay turns the depth test and lighting off and endOverlay
// puts them, the matrices and the colour back; the front axes come before the
// overlay; calls out of turn do nothing, and an overlay left open is ended.
#include <GL/glut.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/overlay_state.h"
#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

class Overlay : public ShellTest {
protected:
    static void start(const ViewerOptions* options, void (*scene)()) {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        if (options) startViewer(1, argv, scene, *options);
        else startViewer(1, argv, scene);
        resetStandIn();
    }
    // The overlay's projection as recorded: the glMultMatrixf after the
    // glLoadIdentity in the projection matrix mode, applied to (x, y, 0, 1),
    // then the viewport of width x height: GL's window coordinates.
    static std::pair<double, double> windowPoint(float x, float y, int width, int height) {
        const auto m = callsNamed("glMultMatrixf").at(0).args;
        const double cx = m[0] * x + m[4] * y + m[12], cy = m[1] * x + m[5] * y + m[13], w = m[3] * x + m[7] * y + m[15];
        return {(cx / w + 1) / 2 * width, (cy / w + 1) / 2 * height};
    }
    // Each window pixel (x, y from the top left) is where a point at its
    // mousePosition() lands: the middle of that pixel.
    static void expectPixelCentres(int width, int height, int centreWidth, int centreHeight) {
        for (const auto& p : std::vector<std::pair<int, int>>{
                 {0, 0}, {width - 1, height - 1}, {width / 2, height / 2}, {width - 1, 0}, {7, height - 3}}) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.first << ", " << p.second << " of " << width << " x "
                                            << height);
            detail::onPointerMove(p.first, p.second);
            const Point2 m = mousePosition();
            EXPECT_EQ(m.x, static_cast<float>(p.first - centreWidth / 2));
            EXPECT_EQ(m.y, static_cast<float>(centreHeight / 2 - 1 - p.second));
            const auto w = windowPoint(m.x, m.y, width, height);
            EXPECT_NEAR(w.first, p.first + 0.5, 1e-3);
            EXPECT_NEAR(w.second, height - p.second - 0.5, 1e-3);
        }
    }
    static std::vector<std::string> namesBetween(const std::string& first, const std::string& last) {
        std::vector<std::string> names;
        bool in = false;
        for (const auto& c : glCalls) {
            if (c.name == first) in = true;
            if (in) names.push_back(c.name);
            if (in && c.name == last) break;
        }
        return names;
    }
};

void overlaidScene() {
    beginOverlay();
    drawPoint(0, 0, 0);
    endOverlay();
}

TEST_F(Overlay, MousePositionsLandOnThePixelsMiddlesAtAnySize) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{640, 480}, Case{641, 481}, Case{300, 201}, Case{1, 1}}) {
        resetViewerState();
        ViewerOptions options;
        options.width = c.width;
        options.height = c.height;
        start(&options, overlaidScene);
        displayFrame();
        expectPixelCentres(c.width, c.height, c.width, c.height);
        // Resized: the overlay follows the window, still one unit a pixel.
        resetStandIn();
        detail::onReshape(c.width + 37, c.height + 14);
        displayFrame();
        expectPixelCentres(c.width + 37, c.height + 14, c.width + 37, c.height + 14);
    }
}

// Without options mousePosition counts from the 640 x 480 window's centre
// whatever the window's size: so does the overlay, over the real pixels.
TEST_F(Overlay, WithoutOptionsTheCentreStaysAndThePixelsAreTheWindows) {
    start(nullptr, overlaidScene);
    displayFrame();
    expectPixelCentres(640, 480, 640, 480);
    resetStandIn();
    glState.windowWidth = 900;
    glState.windowHeight = 333;
    displayFrame();
    expectPixelCentres(900, 333, 640, 480);
}

TEST_F(Overlay, TheScenesStateIsPutBack) {
    ViewerOptions options;
    options.depthTest = true;
    start(&options, [] {
        glEnable(GL_LIGHTING);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        glMatrixMode(GL_PROJECTION);
        beginOverlay();
        EXPECT_TRUE(insideOverlay());
        EXPECT_TRUE(detail::drawingInOverlay);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(glState.projectionDepth, 2);
        EXPECT_EQ(glState.modelViewDepth, 3);  // the viewer's push, then the overlay's
        EXPECT_EQ(glState.matrixMode, unsigned(GL_MODELVIEW));
        fillRectangle(-10, 10, 10, -10, colors::Red);
        glDisable(GL_CULL_FACE);
        endOverlay();
        EXPECT_FALSE(insideOverlay());
        EXPECT_FALSE(detail::drawingInOverlay);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(glState.projectionDepth, 1);
        EXPECT_EQ(glState.modelViewDepth, 2);
        EXPECT_EQ(glState.matrixMode, unsigned(GL_PROJECTION));
        EXPECT_EQ(std::vector<float>(glState.color, glState.color + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_LIGHTING);
    });
    displayFrame();
    EXPECT_FALSE(HasFailure());
    // A capability the overlay itself turned off and the scene turned on inside it is off again.
    resetViewerState();
    start(&options, [] {
        beginOverlay();
        glEnable(GL_LIGHTING);
        endOverlay();
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    });
    displayFrame();
}

// The front axes are finished before the overlay, so they lie under it; they
// are drawn once, from the frame's view, inside a push of their own.
TEST_F(Overlay, TheFrontAxesComeBeforeTheOverlay) {
    start(nullptr, [] {
        translate(50, 0, 0);  // the scene's move does not move the axes
        beginOverlay();
        drawPoint(0, 0, 0);
        endOverlay();
    });
    displayFrame();
    const auto prims = recordedPrimitives();
    ASSERT_EQ(prims.size(), 6u + 4u + 1u);  // rear axes, front axes, the overlay's point
    EXPECT_EQ(prims.back().mode, unsigned(GL_POINTS));
    const auto looks = callsNamed("gluLookAt");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[1].args, looks[0].args);
    const auto names = callNames();
    const auto at = [&](const std::string& name, std::size_t from) {
        for (std::size_t i = from; i < names.size(); ++i)
            if (names[i] == name) return i;
        return names.size();
    };
    const std::size_t lookAgain = at("gluLookAt", at("gluLookAt", 0) + 1);
    EXPECT_LT(lookAgain, at("glMultMatrixf", 0));
    EXPECT_EQ(names[lookAgain - 2], "glPushMatrix");
    // Without an overlay they come after the scene, as always.
    resetViewerState();
    start(nullptr, [] { drawPoint(0, 0, 0); });
    displayFrame();
    EXPECT_EQ(recordedPrimitives().size(), 6u + 1u + 4u);
    EXPECT_EQ(recordedPrimitives()[6].mode, unsigned(GL_POINTS));
}

TEST_F(Overlay, CallsOutOfTurnDoNothing) {
    // An end with no begin, a begin inside an overlay: no GL call at all.
    start(nullptr, [] {
        const std::size_t before = glCalls.size();
        endOverlay();
        EXPECT_EQ(glCalls.size(), before);
        beginOverlay();
        const std::size_t begun = glCalls.size();
        beginOverlay();
        EXPECT_EQ(glCalls.size(), begun);
        endOverlay();
        const std::size_t ended = glCalls.size();
        endOverlay();
        EXPECT_EQ(glCalls.size(), ended);
    });
    // Outside the scene: nothing either.
    beginOverlay();
    endOverlay();
    EXPECT_TRUE(glCalls.empty());
    EXPECT_FALSE(insideOverlay());
    displayFrame();
    EXPECT_FALSE(HasFailure());
    EXPECT_EQ(callsNamed("glPushMatrix").size(), callsNamed("glPopMatrix").size());
}

// An overlay the scene leaves open is ended after it: the frame's matrices and
// state are as without it, so the next frame is drawn as ever.
TEST_F(Overlay, AnOverlayLeftOpenIsEndedAfterTheScene) {
    ViewerOptions options;
    options.depthTest = true;
    start(&options, [] {
        beginOverlay();
        drawPoint(0, 0, 0);
    });
    for (int frame = 0; frame < 3; ++frame) {
        displayFrame();
        EXPECT_FALSE(insideOverlay());
        EXPECT_FALSE(detail::drawingInOverlay);
        EXPECT_EQ(glState.modelViewDepth, 1);
        EXPECT_EQ(glState.projectionDepth, 1);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));  // the viewer's own disable after the front axes
    }
}

}  // namespace
