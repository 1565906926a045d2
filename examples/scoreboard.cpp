// Text: a title centred with textWidth and underlined as wide as it, a small
// table lined up with tabs, and the frame number sliding along the bottom,
// all in the toolkit's stroke font.
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int frame = 0;

void drawScoreboard() {
    ++frame;
    const char* title = "Scoreboard";
    const float half = textWidth(40, title) / 2;
    setColor(0.15f, 0.25f, 0.6f);
    drawText(-half, 150, 40, title);
    drawLine2D(-half, 135, half, 135);

    setColor(0.1f, 0.45f, 0.2f);
    drawText(60, 90, 18, "Ada\t1234\nBo\t42\nEve\t7");

    // 4 units further right each frame, back to the left edge every 40 frames.
    char counter[32];
    std::snprintf(counter, sizeof counter, "Frame %d", frame);
    setColor(0.8f, 0.15f, 0.1f);
    drawText(-320.0f + static_cast<float>(frame % 40 * 4), -200, 48, counter);
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawScoreboard); }
