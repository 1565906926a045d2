// A scene that throws ends the program with one line naming the frame and what
// was thrown, and a plain failure status, not an abort.
#include <stdexcept>

#include "shell_fixture.h"

using namespace quorvane;

namespace {

struct NoLives {};

TEST(SceneErrorDeathTest, AThrowIsReportedWithItsFrameAndText) {
    resetViewerState();
    detail::setScene([] {
        if (frameNumber() == 3) throw std::runtime_error("no lives left");
    });
    EXPECT_EXIT(
        {
            displayFrame();
            displayFrame();
            displayFrame();
        },
        testing::ExitedWithCode(1), "^quorvane: frame 3: your scene threw std::runtime_error: no lives left\n$");
}

TEST(SceneErrorDeathTest, AValueThatIsNoExceptionIsNamedByItsType) {
    resetViewerState();
    detail::setScene([] { throw 42; });
    EXPECT_EXIT(displayFrame(), testing::ExitedWithCode(1),
                "^quorvane: frame 1: your scene threw a value of type int, which is not a std::exception and "
                "carries no message\n$");
    detail::setScene([] { throw NoLives{}; });
    EXPECT_EXIT(displayFrame(), testing::ExitedWithCode(1), "a value of type \\(anonymous namespace\\)::NoLives");
}

}  // namespace
