// The key latch holds only the most recent key until it is polled.
#include "shell_fixture.h"

using namespace quorvane;

namespace {

using Keys = ShellTest;

TEST_F(Keys, PollReturnsTheLastKeyOnceThenNothing) {
    EXPECT_EQ(pollKey(), -1);
    onKeyboard('a', 10, 20);
    onKeyboard('b', 0, 0);
    EXPECT_EQ(pollKey(), 'b');
    EXPECT_EQ(pollKey(), -1);
}

TEST_F(Keys, EveryKeyCodeIsLatchedAsGiven) {
    for (int code = 0; code < 256; ++code) {
        onKeyboard(static_cast<unsigned char>(code), -5, 99999);
        EXPECT_EQ(pollKey(), code);
    }
    EXPECT_TRUE(glCalls.empty());  // latching draws nothing
}

}  // namespace
