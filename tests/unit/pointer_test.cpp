// The mouse beyond the pointer's position: the wheel's steps, clicks (a
// release near its press, a drag is none), the ray through the pointer's
// pixel under the frame's camera and where it meets a plane, and the
// window's size. The ray is checked against a projection worked out here the
// other way round, from a world point to its pixel, as GLU defines it.
#include <GL/glut.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/input_state.h"
#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

void start(const ViewerOptions* options) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    if (options) startViewer(1, argv, [] {}, *options);
    else startViewer(1, argv, [] {});
    resetStandIn();
}

void press(int button, int x, int y) { onMouseButton(button, GLUT_DOWN, x, y); }
void release(int button, int x, int y) { onMouseButton(button, GLUT_UP, x, y); }

// ---- the wheel ------------------------------------------------------------

using Wheel = ShellTest;

TEST_F(Wheel, StepsComeAsButtonsOrThroughTheWheelCallbackAndCountForOneFrame) {
    start(nullptr);
    mouseWheel();
    press(3, 10, 10), release(3, 10, 10);  // freeglut with no wheel callback: a press and a release
    press(3, 10, 10), release(3, 10, 10);
    press(3, 10, 10);                      // the browser's GLUT: a press alone
    press(4, 10, 10), release(4, 10, 10);
    detail::onMouseWheel(0, 1, 10, 10);
    detail::onMouseWheel(0, 1, 10, 10);
    detail::onMouseWheel(0, -1, 10, 10);
    detail::onMouseWheel(1, 1, 10, 10);     // a sideways wheel
    press(5, 10, 10), release(5, 10, 10);  // and its buttons
    press(6, 10, 10), release(6, 10, 10);
    EXPECT_EQ(mouseWheel(), 0) << "counted from the next frame";
    displayFrame();
    EXPECT_EQ(mouseWheel(), 3 - 1 + 2 - 1);
    EXPECT_FALSE(wasMouseButtonPressed(MouseLeft)) << "the wheel's buttons are no button of the scene's";
    displayFrame();
    EXPECT_EQ(mouseWheel(), 0);
    detail::onMouseWheel(0, -1, 10, 10);
    displayFrame();
    EXPECT_EQ(mouseWheel(), -1);
    EXPECT_EQ(mousePosition().x, 10.0f - 320) << "the wheel's events carry the pointer";
}

// ---- clicks -----------------------------------------------------------------

using Clicks = ShellTest;

// Each case: what happens between two frames, and whether the left button
// clicked. 4 pixels is a drag's least.
TEST_F(Clicks, AReleaseIsAClickOnlyIfThePointerStayedWithinFourPixels) {
    struct Case {
        const char* what;
        void (*events)();
        bool clicked;
    };
    const Case cases[] = {
        {"released where pressed", [] { press(0, 100, 100), release(0, 100, 100); }, true},
        {"released 3 pixels away", [] { press(0, 100, 100), release(0, 103, 100); }, true},
        {"released 4 pixels away", [] { press(0, 100, 100), release(0, 100, 96); }, false},
        {"released at 2, 3 (3.6 away)", [] { press(0, 100, 100), release(0, 102, 103); }, true},
        {"released at 3, 3 (4.2 away)", [] { press(0, 100, 100), release(0, 103, 103); }, false},
        {"dragged away and back",
         [] {
             press(0, 100, 100);
             onMouseDrag(120, 100);
             onMouseDrag(100, 100);
             release(0, 100, 100);
         },
         false},
        {"moved a little while held",
         [] {
             press(0, 100, 100);
             onMouseDrag(102, 101);
             release(0, 101, 101);
         },
         true},
        {"released with no press", [] { release(0, 100, 100); }, false},
        {"pressed, not yet released", [] { press(0, 100, 100); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetViewerState();
        ViewerOptions noOrbit;
        noOrbit.orbit = false;
        start(&noOrbit);
        displayFrame();
        c.events();
        displayFrame();
        EXPECT_EQ(wasMouseClicked(MouseLeft), c.clicked);
        EXPECT_FALSE(wasMouseClicked(MouseRight));
        displayFrame();
        EXPECT_FALSE(wasMouseClicked(MouseLeft)) << "a click counts in one frame only";
    }
}

// The press may come frames before the release; the click is the release's.
TEST_F(Clicks, AClickIsTheFrameAfterItsReleaseWhereverThePressCame) {
    start(nullptr);
    press(GLUT_RIGHT_BUTTON, 50, 60);
    for (int i = 0; i < 3; ++i) {
        displayFrame();
        EXPECT_FALSE(wasMouseClicked(MouseRight));
    }
    release(GLUT_RIGHT_BUTTON, 51, 61);
    EXPECT_FALSE(wasMouseClicked(MouseRight));
    displayFrame();
    EXPECT_TRUE(wasMouseClicked(MouseRight));
    EXPECT_FALSE(wasMouseClicked(MouseLeft));
    EXPECT_FALSE(wasMouseClicked(MouseMiddle));
    EXPECT_FALSE(wasMouseClicked(7));  // no such button: false, as wasMouseButtonPressed answers
}

// Two buttons held at once, each its own click or drag.
TEST_F(Clicks, EachButtonIsItsOwn) {
    start(nullptr);
    press(GLUT_LEFT_BUTTON, 100, 100);
    press(GLUT_MIDDLE_BUTTON, 100, 100);
    release(GLUT_MIDDLE_BUTTON, 101, 100);
    displayFrame();
    EXPECT_TRUE(wasMouseClicked(MouseMiddle));
    EXPECT_FALSE(wasMouseClicked(MouseLeft));
    press(GLUT_MIDDLE_BUTTON, 100, 100);
    onMouseDrag(110, 100);  // draws its frame at once
    release(GLUT_LEFT_BUTTON, 100, 100);
    release(GLUT_MIDDLE_BUTTON, 100, 100);
    displayFrame();
    EXPECT_FALSE(wasMouseClicked(MouseLeft));
    EXPECT_FALSE(wasMouseClicked(MouseMiddle));
}

// ---- the ray through the pointer ----------------------------------------------

struct Vec {
    double x, y, z;
};

// The window point (GL's: pixels from the bottom left) where world point p is
// drawn under gluPerspective(fov, aspect, near, far) and gluLookAt(eye,
// target, up) into a width x height viewport: GLU's matrices, multiplied out.
Vec project(Vec p, double fov, double aspect, Vec eye, Vec target, Vec up, int width, int height) {
    const auto sub = [](Vec a, Vec b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; };
    const auto cross = [](Vec a, Vec b) { return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const auto dot = [](Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto unit = [&](Vec a) {
        const double l = std::sqrt(dot(a, a));
        return Vec{a.x / l, a.y / l, a.z / l};
    };
    const Vec f = unit(sub(target, eye)), s = unit(cross(f, up)), u = cross(s, f);
    const Vec q = sub(p, eye);
    const Vec view{dot(s, q), dot(u, q), -dot(f, q)};  // eye coordinates
    const double g = 1 / std::tan(fov * 3.14159265358979323846 / 360);
    const double w = -view.z;  // the near and far planes change only z
    return Vec{(g / aspect * view.x / w + 1) / 2 * width, (g * view.y / w + 1) / 2 * height, 0};
}

class Ray : public ShellTest {
protected:
    // The camera of the frame drawn last, as it reached GL.
    static Vec eye() {
        const auto a = callsNamed("gluLookAt").back().args;
        return Vec{a[0], a[1], a[2]};
    }
    static void pointAt(int x, int y) { detail::onPointerMove(x, y); }

    // The ray through pixel (x, y) (from the window's top left) projects back
    // to that pixel's middle, starts at the eye and has unit length.
    static void expectThroughPixel(int x, int y, int width, int height) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y << " of " << width << " x " << height);
        pointAt(x, y);
        const Ray3 ray = mouseRay();
        const auto look = callsNamed("gluLookAt").back().args;
        const auto persp = callsNamed("gluPerspective").back().args;
        EXPECT_EQ(static_cast<double>(ray.origin.x), look[0]);
        EXPECT_EQ(static_cast<double>(ray.origin.y), look[1]);
        EXPECT_EQ(static_cast<double>(ray.origin.z), look[2]);
        const Vec d{ray.direction.x, ray.direction.y, ray.direction.z};
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0, 1e-6);
        EXPECT_EQ(ray.direction.w, 1.0f);
        for (double along : {200.0, 900.0}) {
            const Vec p{look[0] + along * d.x, look[1] + along * d.y, look[2] + along * d.z};
            const Vec w = project(p, persp[0], persp[1], Vec{look[0], look[1], look[2]}, Vec{look[3], look[4], look[5]},
                                  Vec{look[6], look[7], look[8]}, width, height);
            EXPECT_NEAR(w.x, x + 0.5, 2e-3);
            EXPECT_NEAR(w.y, height - y - 0.5, 2e-3);
        }
    }
};

TEST_F(Ray, ThroughThePointersPixelWithTheSpecifiedCamera) {
    start(nullptr);
    displayFrame();
    for (const auto& p : std::vector<std::pair<int, int>>{{320, 239}, {0, 0}, {639, 479}, {100, 400}, {639, 0}})
        expectThroughPixel(p.first, p.second, 640, 480);
    // Before the pointer shows, the ray is through the pixel mousePosition's (0, 0) names.
    resetViewerState();
    start(nullptr);
    displayFrame();
    const Ray3 centre = mouseRay();
    pointAt(320, 239);
    const Ray3 there = mouseRay();
    EXPECT_EQ(std::memcmp(&centre, &there, sizeof centre), 0);
}

// A resized window without options: the projection stays 4:3 and the picture
// is stretched over the viewport, and so is the ray.
TEST_F(Ray, ThroughTheStretchedPictureOfAResizedWindowWithoutOptions) {
    start(nullptr);
    glState.windowWidth = 800;
    glState.windowHeight = 300;
    displayFrame();
    for (const auto& p : std::vector<std::pair<int, int>>{{700, 250}, {0, 0}, {799, 299}})
        expectThroughPixel(p.first, p.second, 800, 300);
}

TEST_F(Ray, ThroughThePixelUnderEveryKindOfCamera) {
    ViewerOptions options;
    options.width = 800;
    options.height = 600;
    options.fieldOfView = 60;
    options.nearPlane = 10;
    options.farPlane = 3000;
    start(&options);
    displayFrame();
    expectThroughPixel(799, 0, 800, 600);
    expectThroughPixel(13, 577, 800, 600);
    // Turned by a drag, nearer by the wheel.
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    onMouseDrag(520, 190);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 520, 190);
    for (int i = 0; i < 5; ++i) detail::onMouseWheel(0, 1, 520, 190);
    displayFrame();
    EXPECT_NE(eye().z, 700);
    expectThroughPixel(520, 190, 800, 600);
    // Resized: the window's aspect.
    detail::onReshape(1000, 500);
    displayFrame();
    expectThroughPixel(999, 499, 1000, 500);
    expectThroughPixel(1, 2, 1000, 500);
    // A scene's own camera, from the frame after setCamera.
    setCamera(makePoint3(300, -200, 400), makePoint3(10, 20, -30), makeVector4(0.2f, 1, 0));
    displayFrame();
    EXPECT_EQ(eye().x, 300);
    expectThroughPixel(640, 100, 1000, 500);
}

// The ray is the frame's: a setCamera made in it moves what the next frame shows.
TEST_F(Ray, FollowsTheCameraTheFrameIsDrawnWith) {
    start(nullptr);
    displayFrame();
    pointAt(400, 300);
    const Ray3 before = mouseRay();
    setCamera(makePoint3(0, 500, 0), makePoint3(0, 0, 0), makeVector4(0, 0, -1));
    const Ray3 same = mouseRay();
    EXPECT_EQ(std::memcmp(&before, &same, sizeof before), 0);
    displayFrame();
    EXPECT_EQ(mouseRay().origin.y, 500.0f);
    expectThroughPixel(400, 300, 640, 480);
}

// ---- where the ray meets a plane ------------------------------------------------

class Plane : public Ray {
protected:
    void SetUp() override {
        Ray::SetUp();
        start(nullptr);
        displayFrame();
    }
    // An untouched hit keeps this.
    static constexpr Point3 Unset{-12345, -12345, -12345};
    static bool same(Point3 a, Point3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(Plane, TheHitIsOnThePlaneUnderThePointer) {
    struct Case {
        int x, y;
        Point3 point;
        Vector4 normal;
    };
    const Case cases[] = {
        {400, 300, {0, 0, 0}, {0, 0, 1, 1}},       // the z = 0 plane
        {400, 300, {0, 0, 0}, {0, 0, -7, 0}},      // the same plane, its normal the other way and longer
        {100, 460, {0, -150, 0}, {0, 1, 0, 1}},    // a floor below the eye
        {639, 10, {50, 50, -300}, {1, 1, 1, 1}},   // a slanting plane behind the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        pointAt(c.x, c.y);
        Point3 hit = Unset;
        ASSERT_TRUE(mouseOnPlane(c.point, c.normal, &hit));
        const double off = (hit.x - c.point.x) * c.normal.x + (hit.y - c.point.y) * c.normal.y +
                           (hit.z - c.point.z) * c.normal.z;
        EXPECT_NEAR(off, 0, 1e-3 * std::sqrt(c.normal.x * c.normal.x + c.normal.y * c.normal.y + c.normal.z * c.normal.z));
        const Vec w = project(Vec{hit.x, hit.y, hit.z}, 40, 4.0 / 3, Vec{0, 0, 700}, Vec{0, 0, 0}, Vec{0, 1, 0}, 640, 480);
        EXPECT_NEAR(w.x, c.x + 0.5, 1e-2);
        EXPECT_NEAR(w.y, 480 - c.y - 0.5, 1e-2);
    }
}

TEST_F(Plane, NoHitWhenParallelOrBehindTheEye) {
    pointAt(400, 300);
    const Vector4 d = mouseRay().direction;
    struct Case {
        const char* what;
        Point3 point;
        Vector4 normal;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"parallel", {0, 0, 0}, {d.z, 0, -d.x, 1}},  // at right angles to the ray, exactly
        {"behind the eye", {0, 0, 800}, {0, 0, 1, 1}},
        {"a zero normal", {0, 0, 0}, {0, 0, 0, 1}},
        {"a NaN point", {0, nan, 0}, {0, 0, 1, 1}},
        {"a NaN normal", {0, 0, 0}, {nan, 0, 1, 1}},
        {"a point too far for a float", {3e38f, 0, 0}, {1, 0, 0, 1}},  // z would be near 8 times that
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point3 hit = Unset;
        EXPECT_FALSE(mouseOnPlane(c.point, c.normal, &hit));
        EXPECT_TRUE(same(hit, Unset));
    }
}

TEST_F(Plane, TheEyeOnThePlaneIsAHitAndANullHitIsSafe) {
    pointAt(200, 100);
    Point3 hit = Unset;
    EXPECT_TRUE(mouseOnPlane(makePoint3(0, 0, 700), makeVector4(0, 0, 1), &hit));
    EXPECT_TRUE(same(hit, makePoint3(0, 0, 700)));
    EXPECT_TRUE(mouseOnPlane(makePoint3(0, 0, 0), makeVector4(0, 0, 1), nullptr));
}

// ---- the window's size --------------------------------------------------------

using WindowSize = ShellTest;

TEST_F(WindowSize, FollowsTheWindowWithOrWithoutOptions) {
    ViewerOptions options;
    options.width = 500;
    options.height = 400;
    EXPECT_EQ(windowWidth(), 640) << "before the window opens: the size it will open with";
    start(&options);
    EXPECT_EQ(windowWidth(), 500);
    EXPECT_EQ(windowHeight(), 400);
    detail::onReshape(321, 123);
    EXPECT_EQ(windowWidth(), 321);
    EXPECT_EQ(windowHeight(), 123);
    resetViewerState();
    start(nullptr);
    glState.windowWidth = 1024;  // GLUT's answer: the viewer wires no reshape without options
    glState.windowHeight = 77;
    EXPECT_EQ(windowWidth(), 1024);
    EXPECT_EQ(windowHeight(), 77);
}

}  // namespace
