// What a program that swaps scenes into a window it keeps (quorvane-live)
// asks of the shell: startViewer handing the scene and the options over
// instead of opening a window, an overlay drawn last in every frame, a depth
// buffer whatever the options say; and kept values, which outlast the scene.
#include <GL/glut.h>

#include <algorithm>

#include "shell_fixture.h"
#include "shell/state.h"

using namespace quorvane;
using detail::viewer;

namespace {

using SceneHost = ShellTest;

void sceneA() {}

struct Handed {
    int calls = 0;
    void (*scene)() = nullptr;
    bool withOptions = false;
    ViewerOptions options;
} handed;

void take(void (*scene)(), const ViewerOptions* options) {
    ++handed.calls;
    handed.scene = scene;
    handed.withOptions = options != nullptr;
    if (options != nullptr) handed.options = *options;
}

TEST_F(SceneHost, StartViewerHandsTheSceneAndOptionsOverAndOpensNoWindow) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    ViewerOptions options;
    options.width = 0;  // not checked: the host decides what of the options it takes
    options.title = "Taken";
    options.axes = false;
    const auto run = [&](auto start) {
        resetViewerState();
        handed = Handed{};
        viewer.host.takeScene = take;
        EXPECT_EQ(start(), 0);
        EXPECT_EQ(handed.calls, 1);
        EXPECT_TRUE(callNames().empty()) << "the window opened: " << callNames()[0];
        EXPECT_EQ(viewer.scene, &drawBouncingFace) << "the scene slot changed";
    };
    run([&] { return startViewer(1, argv, sceneA, options); });
    EXPECT_EQ(handed.scene, &sceneA);
    ASSERT_TRUE(handed.withOptions);
    EXPECT_STREQ(handed.options.title, "Taken");
    EXPECT_FALSE(handed.options.axes);
    run([&] { return startViewer(1, argv, sceneA); });
    EXPECT_EQ(handed.scene, &sceneA);
    EXPECT_FALSE(handed.withOptions);
    run([&] { return startViewer(1, argv); });
    EXPECT_EQ(handed.scene, &drawBouncingFace);
    run([&] { return startViewer(1, argv, nullptr); });  // a null scene is the host's to report
    EXPECT_EQ(handed.scene, nullptr);
}

TEST_F(SceneHost, TheWindowGetsADepthBufferWhenTheHostAsks) {
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    for (bool depthBuffer : {false, true}) {
        resetViewerState();
        viewer.host.depthBuffer = depthBuffer;
        startViewer(1, argv, sceneA, ViewerOptions{});  // no depth test asked for
        const auto modes = callsNamed("glutInitDisplayMode");
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0].args[0], depthBuffer ? GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH : GLUT_DOUBLE | GLUT_RGB);
        EXPECT_FALSE(viewer.view.depthTest);  // a buffer, not the test
    }
}

std::vector<std::string> namesAtOverlay;
void overlay() { namesAtOverlay = callNames(); }

TEST_F(SceneHost, TheOverlayIsDrawnAfterTheFrontAxesAndBeforeTheSwap) {
    viewer.host.overlay = overlay;
    displayFrame();
    const std::vector<std::string> all = callNames();
    ASSERT_FALSE(namesAtOverlay.empty());
    // Everything but the swap was drawn before it: the front axes are the last lines.
    EXPECT_EQ(namesAtOverlay.size() + 1, all.size());
    EXPECT_EQ(all.back(), "glutSwapBuffers");
    EXPECT_EQ(namesAtOverlay.back(), "glEnd");
    const auto lastPop = std::find(namesAtOverlay.rbegin(), namesAtOverlay.rend(), "glPopMatrix");
    EXPECT_GE(std::count(namesAtOverlay.rbegin(), lastPop, "glBegin"), 4) << "the front axes come before it";
}

TEST(Kept, AValueKeepsWhatWasStoredUnderItsNameAndType) {
    int& score = kept("kept-test score", 3);
    EXPECT_EQ(score, 3);
    score = 7;
    EXPECT_EQ(&kept("kept-test score", 0), &score);  // the same value: initial is not used again
    EXPECT_EQ(kept("kept-test score", 0), 7);
    // Another type under the same name, or another name, is another value.
    EXPECT_EQ(kept("kept-test score", 1.5), 1.5);
    EXPECT_EQ(kept("kept-test other", 0), 0);
    Color3& colour = kept("kept-test colour", makeColor3(0.1f, 0.2f, 0.3f));
    colour.g = 0.9f;
    EXPECT_EQ(kept("kept-test colour", Color3{}).g, 0.9f);
    EXPECT_EQ(kept("kept-test point", Point3{1, 2, 3}).z, 3.0f);
    EXPECT_TRUE(kept("kept-test flag", true));
    EXPECT_EQ(kept("kept-test float", 2.5f), 2.5f);
}

}  // namespace
