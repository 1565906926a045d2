// The orbit camera: drags turn into angles, releases commit them, and the eye
// is placed 700 units from the origin.
#include <GL/glut.h>

#include <cmath>

#include "shell_fixture.h"
#include "shell/state.h"

using namespace quorvane;

namespace {

class Camera : public ShellTest {
protected:
    // Window coordinates of a press that is not the centre pixel.
    static constexpr int X0 = 400, Y0 = 300;

    static void press(int x, int y, int button = GLUT_LEFT_BUTTON) { onMouseButton(button, GLUT_DOWN, x, y); }
    static void release(int x, int y, int button = GLUT_LEFT_BUTTON) { onMouseButton(button, GLUT_UP, x, y); }

    // The eye of the last frame, as passed to gluLookAt.
    static std::vector<double> eye() {
        const auto looks = callsNamed("gluLookAt");
        if (looks.empty()) return {};
        return {looks.back().args.begin(), looks.back().args.begin() + 3};
    }

    // The eye the camera should use for the given angles: float sine and
    // cosine taken in double, each product rounded to float.
    static std::vector<double> eyeFor(float elev, float azim) {
        const float h = static_cast<float>(std::cos(double(elev))) * 700.0f;
        return {static_cast<float>(std::sin(double(azim))) * h, static_cast<float>(std::sin(double(elev))) * 700.0f,
                static_cast<float>(std::cos(double(azim))) * h};
    }

    // A left-button drag by (dx, dy) window pixels, without the release.
    static void dragBy(int dx, int dy) {
        press(X0, Y0);
        onMouseDrag(X0 + dx, Y0 + dy);
    }
};

TEST_F(Camera, BeforeAnyInputTheEyeLooksAtTheOriginFromPlusZ) {
    displayFrame();
    const auto look = callsNamed("gluLookAt");
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].args, (std::vector<double>{0, 0, 700, 0, 0, 0, 0, 1, 0}));
    const auto perspective = callsNamed("gluPerspective");
    ASSERT_EQ(perspective.size(), 1u);
    EXPECT_EQ(perspective[0].args, (std::vector<double>{40, 1.3333333333333333, 100, 1300}));
    EXPECT_EQ(callsNamed("glEnable")[0].args[0], GL_NORMALIZE);
}

TEST_F(Camera, PressAndMotionAreCentredWithYUp) {
    press(0, 0);
    EXPECT_EQ(detail::viewer.camera.pressX, float(-detail::WindowCentreX));
    EXPECT_EQ(detail::viewer.camera.pressY, float(detail::WindowCentreY));
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Pressed);
    onMouseDrag(639, 479);
    EXPECT_EQ(detail::viewer.camera.dragX, 319.0f);
    EXPECT_EQ(detail::viewer.camera.dragY, -240.0f);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Dragging);
}

TEST_F(Camera, DragRightTurnsTheAzimuthAndTheReleaseKeepsIt) {
    dragBy(100, 0);  // the motion draws a frame at once
    const float expected = static_cast<float>(0.0 - 100.0 * 0.003);
    EXPECT_EQ(detail::viewer.camera.azimuth, expected);
    EXPECT_FLOAT_EQ(detail::viewer.camera.azimuth, -0.3f);
    EXPECT_EQ(detail::viewer.camera.elevation, 0.0f);
    EXPECT_EQ(eye(), eyeFor(0, expected));
    EXPECT_LT(eye()[0], 0) << "dragging right carries the eye toward -X";

    release(X0 + 100, Y0);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Released);
    onTimer(0);  // whichever callback draws the next frame commits the release
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
    EXPECT_EQ(detail::viewer.camera.committedAzimuth, expected);
    EXPECT_EQ(eye(), eyeFor(0, expected));
    displayFrame();
    EXPECT_EQ(eye(), eyeFor(0, expected)) << "the view stays after the release";
}

TEST_F(Camera, SecondDragStartsFromTheCommittedAngles) {
    dragBy(100, 0);
    release(0, 0);
    displayFrame();
    dragBy(0, -50);  // 50 pixels up lowers the elevation
    EXPECT_EQ(detail::viewer.camera.azimuth, static_cast<float>(0.0 - 100.0 * 0.003));
    EXPECT_EQ(detail::viewer.camera.elevation, static_cast<float>(0.0 - 50.0 * 0.003));
    EXPECT_LT(eye()[1], 0) << "dragging up carries the eye below the XZ plane";
    dragBy(-30, 0);
    EXPECT_EQ(detail::viewer.camera.azimuth, static_cast<float>(double(static_cast<float>(-0.3)) + 30.0 * 0.003));
}

TEST_F(Camera, AnglesAreHeldAtEightyOneDegrees) {
    struct Case {
        int dx, dy;
        float elevation, azimuth;
    };
    const Case cases[] = {
        {0, -500, -detail::AngleLimitStored, 0.0f},  // up: asks for -1.5
        {0, 500, detail::AngleLimitStored, 0.0f},    // down: asks for +1.5
        {600, 0, 0.0f, -detail::AngleLimitStored},   // right: the azimuth is held too
        {-600, -600, -detail::AngleLimitStored, detail::AngleLimitStored},
        {0, -471, static_cast<float>(-471 * 0.003), 0.0f},  // -1.413 lies inside the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        resetViewerState();
        dragBy(c.dx, c.dy);
        EXPECT_EQ(detail::viewer.camera.elevation, c.elevation);
        EXPECT_EQ(detail::viewer.camera.azimuth, c.azimuth);
        EXPECT_EQ(eye(), eyeFor(c.elevation, c.azimuth));
        EXPECT_GT(eye()[2], 0) << "the eye stays in front of the face";
    }
}

TEST_F(Camera, AClickWithoutMotionLeavesTheView) {
    dragBy(100, 0);
    release(0, 0);
    displayFrame();
    const auto before = eye();
    press(10, 10);
    displayFrame();
    release(10, 10);
    displayFrame();
    displayFrame();
    EXPECT_EQ(eye(), before);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
}

TEST_F(Camera, APressOnTheCentrePixelRecordsItButKeepsTheMode) {
    for (DragMode mode : {DragMode::Idle, DragMode::Released, DragMode::Dragging}) {
        resetViewerState();
        detail::viewer.camera.dragMode = mode;
        press(detail::WindowCentreX, detail::WindowCentreY);
        EXPECT_EQ(detail::viewer.camera.dragMode, mode);
        EXPECT_EQ(detail::viewer.camera.pressX, 0.0f);
        EXPECT_EQ(detail::viewer.camera.pressY, 0.0f);
    }
    press(detail::WindowCentreX + 1, detail::WindowCentreY);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Pressed);
}

TEST_F(Camera, APressBeforeTheReleaseIsCommittedDropsTheDrag) {
    dragBy(100, 0);
    release(X0 + 100, Y0);
    press(X0, Y0);  // before any frame
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Pressed);
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.committedAzimuth, 0.0f);
    EXPECT_EQ(eye(), (std::vector<double>{0, 0, 700}));
}

TEST_F(Camera, ADragWithAnotherButtonMovesTheViewUntilTheNextLeftPress) {
    dragBy(10, 0);  // a left press at (X0, Y0)
    release(X0 + 10, Y0);
    displayFrame();
    const float committed = detail::viewer.camera.committedAzimuth;

    press(100, 100, GLUT_RIGHT_BUTTON);  // ignored: not a left press
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
    EXPECT_EQ(detail::viewer.camera.pressX, float(X0 - detail::WindowCentreX));
    onMouseDrag(X0 + 50, Y0);  // measured from the last left press
    EXPECT_EQ(detail::viewer.camera.azimuth, static_cast<float>(committed - 50.0 * 0.003));
    release(X0 + 50, Y0, GLUT_RIGHT_BUTTON);  // ignored too: the drag is never committed
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Dragging);
    EXPECT_EQ(detail::viewer.camera.azimuth, static_cast<float>(committed - 50.0 * 0.003));

    press(X0, Y0, GLUT_MIDDLE_BUTTON);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Dragging);
    press(X0, Y0);  // the next left press returns the view to the committed angles
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.azimuth, committed);
    EXPECT_EQ(eye(), eyeFor(0, committed));
}

}  // namespace
