// A scene that goes wrong in its fifth frame, in the way STOP names:
//   1  throws a std::runtime_error
//   2  throws a value that is not a std::exception (an int)
//   3  calls exit(3)
// The browser tests check what the page then says.
#include <cstdlib>
#include <stdexcept>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int frame = 0;

void drawUntilItGoesWrong() {
    ++frame;
    fillRectangle(-100, -100, 100, 100, makeColor3(0.2f, 0.6f, 0.3f));
    if (frame < 5) return;
#if STOP == 1
    throw std::runtime_error("the moon left its orbit");
#elif STOP == 2
    throw 42;
#else
    std::exit(3);
#endif
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawUntilItGoesWrong); }
