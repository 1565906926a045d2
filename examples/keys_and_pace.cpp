// Keys and the frame period: a, d, w and s move the square; + and - make the
// frames come faster or slower, which the bar at the bottom shows (2 units per
// millisecond) and the dot that crosses the window one step a frame feels.
#include <algorithm>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

float squareX = -200, squareY = -150;  // the square's lower left corner
int period = 20;                        // milliseconds between frames; the viewer starts at 20
float dotX = -300;

// pollKey() holds only the last key pressed since the previous frame.
void readKeys() {
    switch (pollKey()) {
    case 'a': squareX -= 20; break;
    case 'd': squareX += 20; break;
    case 'w': squareY += 20; break;
    case 's': squareY -= 20; break;
    case '+':
    case '=':
        period = std::min(200, period + 10);
        setFramePeriod(period);
        break;
    case '-':
        period = std::max(10, period - 10);
        setFramePeriod(period);
        break;
    default: break;  // -1: no key since the last frame
    }
}

void drawKeysAndPace() {
    readKeys();
    dotX = dotX >= 300 ? -300 : dotX + 4;

    fillRectangle(-300, -215, -300 + 2.0f * period, -235, makeColor3(0.2f, 0.5f, 0.2f));
    drawRectangle(-300, -215, 100, -235, makeColor3(0, 0, 0));
    fillEllipse(dotX - 8, 168, dotX + 8, 152, makeColor3(0.9f, 0.1f, 0.1f));
    fillRectangle(squareX, squareY + 60, squareX + 60, squareY, makeColor3(0.2f, 0.2f, 0.8f));
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawKeysAndPace); }
