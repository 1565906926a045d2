// Start-up: the window, the first timer and the callbacks, in order.
#include <GL/glut.h>

#include "shell_fixture.h"

using namespace quorvane;

namespace {

using Startup = ShellTest;

TEST_F(Startup, OpensTheWindowAndWiresTheCallbacksInOrder) {
    char name[] = "quorvane";
    char opt[] = "-sync";
    // argc is 2: the null that ends argv, as C requires, is not counted.
    char* argv[] = {name, opt, nullptr};
    EXPECT_EQ(startViewer(2, argv), 0);

    EXPECT_EQ(callNames(), (std::vector<std::string>{
                               "glutInit", "glutInitDisplayMode", "glutInitWindowPosition", "glutInitWindowSize",
                               "glutCreateWindow", "glClearColor", "glViewport", "glutTimerFunc", "glutDisplayFunc",
                               "glutMouseFunc", "glutMotionFunc", "glutKeyboardFunc", "glutMainLoop"}));
    const auto arg = [](int i) { return glCalls[i].args; };
    EXPECT_EQ(glCalls[0].text, "quorvane -sync");  // the command line goes to GLUT unchanged
    EXPECT_EQ(arg(0), (std::vector<double>{2}));
    EXPECT_EQ(arg(1), (std::vector<double>{GLUT_DOUBLE | GLUT_RGB}));
    EXPECT_EQ(arg(2), (std::vector<double>{100, 100}));
    EXPECT_EQ(arg(3), (std::vector<double>{640, 480}));
    EXPECT_EQ(glCalls[4].text, "Quorvane - Computer Science");
    // The literals are floats because the log holds doubles widened from float, and double(0.9f)
    // is not 0.9.
    EXPECT_EQ(arg(5), (std::vector<double>{0.9f, 0.9f, 1.0f, 0.0f}));
    EXPECT_EQ(arg(6), (std::vector<double>{0, 0, 640, 480}));
    EXPECT_EQ(arg(7), (std::vector<double>{1, 0}));  // first frame due 1 ms after the loop starts

    // The logged arguments leave the callbacks out ({1, 0} for the timer), so they are compared
    // here.
    EXPECT_EQ(glutCallbacks.timer, &onTimer);
    EXPECT_EQ(glutCallbacks.display, &displayFrame);
    EXPECT_EQ(glutCallbacks.mouse, &onMouseButton);
    EXPECT_EQ(glutCallbacks.motion, &onMouseDrag);
    EXPECT_EQ(glutCallbacks.keyboard, &onKeyboard);
}

}  // namespace
