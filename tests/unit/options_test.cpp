// The viewer started with options: its start-up calls, the window's size and
// title, the background, the axes left out, the depth test around the frame,
// the orbit given up to the scene, and a resize that keeps the proportions.
#include <GL/glut.h>

#include <string>
#include <vector>

#include "shell/input_state.h"
#include "shell/state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

class Options : public ShellTest {
protected:
    static void start(const ViewerOptions& options, void (*scene)() = [] {}) {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(startViewer(1, argv, scene, options), 0);
    }
    static std::vector<double> perspective() { return callsNamed("gluPerspective").back().args; }
};

TEST_F(Options, TheDefaultsOpenTheSpecifiedWindowAndWireEveryCallback) {
    start(ViewerOptions{});
    EXPECT_EQ(callNames(), (std::vector<std::string>{
                               "glutInit", "glutInitDisplayMode", "glutInitWindowPosition", "glutInitWindowSize",
                               "glutCreateWindow", "glClearColor", "glViewport", "glutTimerFunc", "glutDisplayFunc",
                               "glutMouseFunc", "glutMotionFunc", "glutKeyboardFunc", "glutReshapeFunc",
                               "glutKeyboardUpFunc", "glutSpecialFunc", "glutSpecialUpFunc", "glutPassiveMotionFunc",
                               "glutEntryFunc", "glutMouseWheelFunc", "glutMainLoop"}));
    EXPECT_EQ(callsNamed("glutInitDisplayMode")[0].args, (std::vector<double>{GLUT_DOUBLE | GLUT_RGB}));
    EXPECT_EQ(callsNamed("glutCreateWindow")[0].text, "Quorvane - Computer Science");
    EXPECT_EQ(callsNamed("glClearColor")[0].args, (std::vector<double>{0.9f, 0.9f, 1.0f, 0.0f}));
    resetStandIn();
    displayFrame();
    // The same frame as without options, the clock read once at its start.
    EXPECT_EQ(perspective(), (std::vector<double>{40, 1.3333333333333333, 100, 1300}));
    EXPECT_EQ(recordedPrimitives().size(), 6u + 4u);  // both axis layers
}

TEST_F(Options, SizeTitleBackgroundAndDepth) {
    ViewerOptions options;
    options.width = 800;
    options.height = 600;
    options.title = "Solar system";
    options.background = {0, 0, 0.1f};
    options.depthTest = true;
    start(options);
    EXPECT_EQ(callsNamed("glutInitDisplayMode")[0].args, (std::vector<double>{GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH}));
    EXPECT_EQ(callsNamed("glutInitWindowSize")[0].args, (std::vector<double>{800, 600}));
    EXPECT_EQ(callsNamed("glutCreateWindow")[0].text, "Solar system");
    EXPECT_EQ(callsNamed("glClearColor")[0].args, (std::vector<double>{0, 0, 0.1f, 0}));
    EXPECT_EQ(callsNamed("glViewport")[0].args, (std::vector<double>{0, 0, 800, 600}));
    resetStandIn();
    detail::setScene([] { EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)); });
    displayFrame();
    EXPECT_EQ(callsNamed("glClear")[0].args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // On before the rear axes, off again before the swap: the axes are depth-tested with the scene.
    const auto names = callNames();
    const auto enable = callsNamed("glEnable"), disable = callsNamed("glDisable");
    ASSERT_EQ(disable.size(), 1u);
    EXPECT_EQ(enable[0].args[0], GL_DEPTH_TEST);
    EXPECT_EQ(disable[0].args[0], GL_DEPTH_TEST);
    EXPECT_EQ(names[1], "glEnable");
    EXPECT_EQ(names[names.size() - 2], "glDisable");
    EXPECT_EQ(names.back(), "glutSwapBuffers");
    EXPECT_EQ(perspective()[1], 800.0 / 600.0);
}

TEST_F(Options, NoAxes) {
    ViewerOptions options;
    options.axes = false;
    start(options, [] { drawPoint(0, 0, 0); });
    resetStandIn();
    displayFrame();
    const auto prims = recordedPrimitives();
    ASSERT_EQ(prims.size(), 1u);  // the scene's point alone
    EXPECT_EQ(prims[0].mode, unsigned(GL_POINTS));
}

TEST_F(Options, AResizeKeepsTheProportionsAndTheCentre) {
    start(ViewerOptions{});
    const auto reshape = glutCallbacks.reshape;
    resetStandIn();
    reshape(1000, 500);
    EXPECT_EQ(callsNamed("glViewport")[0].args, (std::vector<double>{0, 0, 1000, 500}));
    displayFrame();
    EXPECT_EQ(perspective()[1], 2.0);  // more of the scene shows across, nothing is stretched
    detail::onPointerMove(500, 249);
    EXPECT_EQ(mousePosition().x, 0.0f);
    EXPECT_EQ(mousePosition().y, 0.0f);
    // The orbit measures drags from the new centre too.
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 500, 149);
    EXPECT_EQ(detail::viewer.camera.pressY, 100.0f);
}

TEST_F(Options, WithoutOrbitLeftDragsLeaveTheCameraAlone) {
    ViewerOptions options;
    options.orbit = false;
    start(options);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    onMouseDrag(500, 100);
    EXPECT_EQ(detail::viewer.camera.dragMode, DragMode::Idle);
    EXPECT_EQ(detail::viewer.camera.azimuth, 0.0f);
    EXPECT_EQ(detail::viewer.camera.elevation, 0.0f);
    EXPECT_TRUE(isMouseButtonDown(MouseLeft));  // the scene has the mouse
    EXPECT_EQ(mousePosition().x, 180.0f);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 500, 100);
    displayFrame();
    EXPECT_EQ(detail::viewer.camera.committedAzimuth, 0.0f);
}

// Options a window cannot have end the program before it opens, saying why.
TEST(OptionsDeathTest, ImpossibleOptionsAreRefused) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    ViewerOptions noHeight;
    noHeight.height = 0;
    EXPECT_EXIT(startViewer(1, argv, [] {}, noHeight), testing::ExitedWithCode(1),
                "quorvane: startViewer was given a window of 640 x 0 pixels; give ViewerOptions a width and a "
                "height of at least 1");
    ViewerOptions noTitle;
    noTitle.title = nullptr;
    EXPECT_EXIT(startViewer(1, argv, [] {}, noTitle), testing::ExitedWithCode(1), "options.title is null");
    EXPECT_EXIT(startViewer(1, argv, nullptr, ViewerOptions{}), testing::ExitedWithCode(1), "drawScene is null");
}

}  // namespace
