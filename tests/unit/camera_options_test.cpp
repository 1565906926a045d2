// The camera's options, the wheel's zoom and a scene's own camera: the
// defaults make the very calls of the viewer started without options, the
// wheel moves the orbit's eye by whole steps between the planes, and
// setCamera takes the view from the next frame on until useOrbitCamera.
#include <GL/glut.h>

#include <cmath>
#include <vector>

#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

class CameraOptions : public ShellTest {
protected:
    static void start(const ViewerOptions& options) {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        startViewer(1, argv, [] {}, options);
        resetStandIn();
    }
    static void startPlain() {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        startViewer(1, argv, [] {});
        resetStandIn();
    }
    // Turns the wheel by steps (away from the user positive) and draws the frame that takes them.
    static void wheel(int steps) {
        for (int i = 0; i < steps; ++i) onMouseButton(3, GLUT_DOWN, 320, 240), onMouseButton(3, GLUT_UP, 320, 240);
        for (int i = 0; i > steps; --i) onMouseButton(4, GLUT_DOWN, 320, 240), onMouseButton(4, GLUT_UP, 320, 240);
        displayFrame();
    }
    static std::vector<double> lastLook() { return callsNamed("gluLookAt").back().args; }
    static double eyeDistance() {
        const auto a = lastLook();
        return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    // The orbit's distance after level steps toward the origin, worked out as
    // the header says: 700 times 0.9 a step, in double, rounded once.
    static float distanceAfter(int level) {
        double d = 700;
        for (int i = 0; i < level; ++i) d *= 0.9;
        for (int i = 0; i > level; --i) d /= 0.9;
        return static_cast<float>(d);
    }
    // A drag and its release, drawn frame by frame.
    static void drag(int fromX, int fromY, int toX, int toY) {
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, fromX, fromY);
        onMouseDrag(toX, toY);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, toX, toY);
        displayFrame();
    }
};

// The same input with and without default options gives the same camera
// calls, to the bit: projection, eye and all.
TEST_F(CameraOptions, TheDefaultsGiveTheSpecifiedCameraToTheBit) {
    const auto session = [] {
        displayFrame();
        drag(400, 300, 467, 211);
        drag(100, 50, 130, 400);
        displayFrame();
        std::vector<std::vector<double>> calls;
        for (const auto& c : glCalls)
            if (c.name == "gluLookAt" || c.name == "gluPerspective") calls.push_back(c.args);
        return calls;
    };
    startPlain();
    const auto plain = session();
    resetViewerState();
    start(ViewerOptions{});
    const auto withOptions = session();
    ASSERT_EQ(plain.size(), 12u);  // six frames
    EXPECT_EQ(withOptions, plain);
    EXPECT_EQ(plain[0], (std::vector<double>{40, 1.3333333333333333, 100, 1300}));
}

TEST_F(CameraOptions, ThePerspectiveAndTheDistanceAreTheOptions) {
    ViewerOptions options;
    options.fieldOfView = 65;
    options.nearPlane = 2.5f;
    options.farPlane = 4000;
    options.distance = 1200;
    start(options);
    displayFrame();
    EXPECT_EQ(callsNamed("gluPerspective")[0].args, (std::vector<double>{65, 640.0 / 480.0, 2.5, 4000}));
    EXPECT_EQ(lastLook(), (std::vector<double>{0, 0, 1200, 0, 0, 0, 0, 1, 0}));
    drag(400, 300, 500, 260);  // the orbit keeps its distance
    EXPECT_NEAR(eyeDistance(), 1200, 1e-3);
}

// Each step away from the user brings the eye a tenth nearer, each step
// toward sends it back; steps in and as many out come back to the same bits.
TEST_F(CameraOptions, TheWheelZoomsByWholeSteps) {
    start(ViewerOptions{});
    struct Step {
        int steps, level;
    };
    const Step steps[] = {{1, 1}, {1, 2}, {3, 5}, {-2, 3}, {-3, 0}, {-1, -1}, {2, 1}, {-1, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.steps << " to level " << s.level);
        wheel(s.steps);
        EXPECT_EQ(detail::viewer.camera.distance, distanceAfter(s.level));
        EXPECT_EQ(lastLook()[2], static_cast<double>(distanceAfter(s.level)));
    }
    EXPECT_EQ(lastLook(), (std::vector<double>{0, 0, 700, 0, 0, 0, 0, 1, 0}));
}

// The eye never passes the near plane nor leaves the far one; steps beyond
// a limit are not kept, so the first step back moves it at once.
TEST_F(CameraOptions, TheZoomStopsAtThePlanes) {
    start(ViewerOptions{});
    wheel(100);
    EXPECT_EQ(detail::viewer.camera.distance, 100.0f);
    // 700 * 0.9^18 is 105.07, 0.9^19 is 94.6: level 19 is the near plane's.
    wheel(-1);
    EXPECT_EQ(detail::viewer.camera.distance, distanceAfter(18));
    wheel(-100);
    EXPECT_EQ(detail::viewer.camera.distance, 1300.0f);
    // 700 / 0.9^5 is 1185.4, / 0.9^6 is 1317.1: level -6 is the far plane's.
    wheel(1);
    EXPECT_EQ(detail::viewer.camera.distance, distanceAfter(-5));
    // A huge turn in one frame is held at the plane too.
    detail::viewer.input.wheelSince = 2147483647;
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.distance, 100.0f);
}

TEST_F(CameraOptions, TheZoomWorksWithoutTheOrbitAndThroughTheWheelCallback) {
    ViewerOptions options;
    options.orbit = false;
    start(options);
    detail::onMouseWheel(0, 1, 300, 200);
    detail::onMouseWheel(0, 1, 300, 200);
    detail::onMouseWheel(1, 1, 300, 200);  // a second wheel (sideways) is not the zoom's
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.distance, distanceAfter(2));
}

// Without options, or with zoom off, the wheel moves nothing: the eye stays 700 away.
TEST_F(CameraOptions, WithoutOptionsOrZoomTheWheelMovesNothing) {
    startPlain();
    wheel(3);
    EXPECT_EQ(lastLook()[2], 700);
    EXPECT_EQ(mouseWheel(), 3) << "the scene still reads the wheel";
    resetViewerState();
    ViewerOptions noZoom;
    noZoom.zoom = false;
    start(noZoom);
    wheel(3);
    EXPECT_EQ(lastLook()[2], 700);
}

TEST_F(CameraOptions, ASceneCameraTakesTheViewFromTheNextFrame) {
    start(ViewerOptions{});
    detail::setScene([] {
        if (frameNumber() == 2) setCamera(makePoint3(100, 50, 300), makePoint3(0, 20, 0), makeVector4(0, 1, 0));
    });
    displayFrame();
    displayFrame();  // calls setCamera: this frame keeps the orbit's view
    EXPECT_EQ(lastLook()[2], 700);
    displayFrame();
    EXPECT_EQ(lastLook(), (std::vector<double>{100, 50, 300, 0, 20, 0, 0, 1, 0}));
    // Drags and the wheel leave it alone.
    drag(400, 300, 500, 300);
    wheel(2);
    EXPECT_EQ(lastLook(), (std::vector<double>{100, 50, 300, 0, 20, 0, 0, 1, 0}));
    EXPECT_EQ(detail::viewer.camera.azimuth, 0.0f);
    useOrbitCamera();
    displayFrame();
    EXPECT_EQ(lastLook(), (std::vector<double>{0, 0, 700, 0, 0, 0, 0, 1, 0}));
}

// setCamera during a drag ends it where it was: the orbit comes back there.
TEST_F(CameraOptions, ASceneCameraEndsADragInProgress) {
    start(ViewerOptions{});
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    onMouseDrag(500, 300);  // azimuth -0.3, drawn at once
    setCamera(makePoint3(0, 0, 500), makePoint3(0, 0, 0), makeVector4(0, 1, 0));
    onMouseDrag(600, 300);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 600, 300);
    displayFrame();
    useOrbitCamera();
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
    EXPECT_EQ(detail::viewer.camera.azimuth, static_cast<float>(0.0 - 100 * 0.003));
}

// A camera that would look nowhere changes nothing.
TEST_F(CameraOptions, ACameraWithNoWayUpOrNoWayAheadIsIgnored) {
    start(ViewerOptions{});
    const float nan = std::nanf("");
    setCamera(makePoint3(5, 5, 5), makePoint3(5, 5, 5), makeVector4(0, 1, 0));  // eye at the target
    setCamera(makePoint3(0, 300, 0), makePoint3(0, 0, 0), makeVector4(0, 2, 0));  // up along the line of sight
    setCamera(makePoint3(0, 0, 300), makePoint3(0, 0, 0), makeVector4(0, 0, 0));  // no up
    setCamera(makePoint3(nan, 0, 300), makePoint3(0, 0, 0), makeVector4(0, 1, 0));
    displayFrame();
    EXPECT_FALSE(detail::viewer.camera.sceneView);
    EXPECT_EQ(lastLook()[2], 700);
}

// Options no perspective can be made of end the program before a window opens.
TEST(CameraOptionsDeathTest, ImpossibleCamerasAreRefused) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    struct Case {
        float fieldOfView, nearPlane, farPlane, distance;
        const char* says;
    };
    const float nan = std::nanf(""), inf = INFINITY;
    const Case cases[] = {
        {0, 100, 1300, 700, "a fieldOfView of 0 degrees; give ViewerOptions one above 0 and below 180"},
        {180, 100, 1300, 700, "a fieldOfView of 180 degrees"},
        {nan, 100, 1300, 700, "a fieldOfView of nan degrees"},
        {40, 0, 1300, 700, "a nearPlane of 0 and a farPlane of 1300; give ViewerOptions a nearPlane above 0"},
        {40, 100, 100, 100, "a nearPlane of 100 and a farPlane of 100"},
        {40, 100, inf, 700, "a nearPlane of 100 and a farPlane of inf"},
        {40, 100, 1300, 1400, "a distance of 1400, not between its nearPlane 100 and farPlane 1300, so the origin"},
        {40, 100, 1300, 99, "a distance of 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ViewerOptions options;
        options.fieldOfView = c.fieldOfView;
        options.nearPlane = c.nearPlane;
        options.farPlane = c.farPlane;
        options.distance = c.distance;
        EXPECT_EXIT(startViewer(1, argv, [] {}, options), testing::ExitedWithCode(1),
                    std::string("quorvane: startViewer was given ") + c.says);
    }
}

}  // namespace
