// The symptom docs/toolkit.md shows for the check "a capability left enabled":
// a scene that turns lighting on and leaves it on makes the viewer's axes
// black. The picture there is this test's "lighting-left-on", written with
// RENDER_KEEP_PICTURES set.
#include <GL/gl.h>

#include <quorvane/draw/draw.h>
#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/frame.h>

#include "render_support.h"
#include "shell/frame_state.h"

using namespace quorvane;

namespace {

constexpr Color3 Orange{1, 0.5f, 0};

// Lighting on with no light: everything lit is ambient only, 0.2 x 0.2 of
// its colour, 10 of 255 on each channel, whatever colour was set.
void leavesLightingOn() {
    glEnable(GL_LIGHTING);
    fillEllipse(-120, 120, 120, -120, Orange);
}

void turnsItOffAgain() {
    leavesLightingOn();
    glDisable(GL_LIGHTING);
}

bool nearlyBlack(Rgb p) { return p.r >= 0 && p.r < 20 && p.g < 20 && p.b < 20; }

// How many of the 3 x 3 pixels around a world point pass the test.
template <class Test>
int around(const Picture& picture, Point3 world, Test test) {
    const Pixel centre = pixelAt(projectInitialView(world));
    int found = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) found += test(picture.at(centre.x + dx, centre.y + dy)) ? 1 : 0;
    }
    return found;
}

// Points on the X and Y axes, clear of the disc.
const Point3 AxisPoints[] = {{205, 0, 0}, {-210, 0, 0}, {0, -205, 0}, {0, 205, 0}};

// The scene slot is put back for the tests after these.
class ChecksSymptom : public RenderTest {
protected:
    void TearDown() override {
        detail::setScene(drawBouncingFace);
        RenderTest::TearDown();
    }
};

TEST_F(ChecksSymptom, LightingLeftOnMakesTheAxesBlack) {
    detail::setScene(leavesLightingOn);
    displayFrame();
    displayFrame();  // from the second frame on, the rear axes too
    const Picture picture = snapshot("lighting-left-on");
    for (const Point3& p : AxisPoints) {
        EXPECT_GT(around(picture, p, nearlyBlack), 0) << "axis at (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_EQ(around(picture, p, [](Rgb q) { return sameColor(q, Grey); }), 0);
    }
}

// The control: the same scene turning lighting off again keeps the axes grey.
TEST_F(ChecksSymptom, LightingTurnedOffKeepsTheAxesGrey) {
    detail::setScene(turnsItOffAgain);
    displayFrame();
    displayFrame();
    const Picture picture = snapshot("lighting-turned-off");
    for (const Point3& p : AxisPoints) {
        EXPECT_GT(around(picture, p, [](Rgb q) { return sameColor(q, Grey); }), 0)
            << "axis at (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_EQ(around(picture, p, nearlyBlack), 0);
    }
}

}  // namespace
