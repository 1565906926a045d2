// startViewer with a scene of the program's own: the same start-up, the scene
// in the frame's slot, and a null scene refused before any window opens.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include <quorvane/scene/bouncing_face.h>

#include "scene/bounce_state.h"
#include "shell_fixture.h"

using namespace quorvane;

namespace {

using SceneEntry = ShellTest;

int sceneCalls = 0;
void countingScene() {
    ++sceneCalls;
    glTranslatef(1, 2, 3);  // marks where in the frame the scene ran
}

TEST_F(SceneEntry, StartsUpCallForCallLikeTheFaceViewer) {
    char name[] = "quorvane";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(startViewer(1, argv), 0);
    const auto faceStartup = glCalls;
    resetViewerState();
    ASSERT_EQ(startViewer(1, argv, countingScene), 0);
    ASSERT_EQ(glCalls.size(), faceStartup.size());
    for (size_t i = 0; i < glCalls.size(); ++i) {
        EXPECT_EQ(glCalls[i].name, faceStartup[i].name);
        EXPECT_EQ(glCalls[i].args, faceStartup[i].args);
        EXPECT_EQ(glCalls[i].text, faceStartup[i].text);
    }
    EXPECT_EQ(sceneCalls, 0);  // the stand-in main loop returns at once: no frame yet
}

TEST_F(SceneEntry, TheSceneDrawsBetweenTheAxisLayersInsideThePushAndPop) {
    char name[] = "quorvane";
    char* argv[] = {name, nullptr};
    sceneCalls = 0;
    startViewer(1, argv, countingScene);
    resetStandIn();
    displayFrame();
    EXPECT_EQ(sceneCalls, 1);
    const auto names = callNames();
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("glPushMatrix"), at("glTranslatef"));
    EXPECT_LT(at("glTranslatef"), at("glPopMatrix"));
    EXPECT_EQ(glCalls[at("glTranslatef")].args, (std::vector<double>{1, 2, 3}));
    // No face: exactly the six rear and four front axis primitives.
    EXPECT_EQ(recordedPrimitives().size(), 10u);
}

TEST_F(SceneEntry, UntilAnotherSceneIsInstalledTheSlotHoldsTheFace) {
    displayFrame();
    EXPECT_EQ(detail::bounce.bouncePosition, 9);
}

TEST(SceneEntryDeathTest, ANullSceneIsReportedBeforeAnyWindowOpens) {
    char name[] = "quorvane";
    char* argv[] = {name, nullptr};
    EXPECT_EXIT(
        {
            resetViewerState();
            startViewer(1, argv, nullptr);
            // A window would have been asked for by now; make that visible to the test.
            if (!glCalls.empty()) std::fputs("GL was called\n", stderr);
        },
        ::testing::ExitedWithCode(1), "quorvane: startViewer was given no scene");
}

}  // namespace
