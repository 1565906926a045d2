// Text in Mesa: drawn text lands where its font metrics put it, and all of it
// lies within [x, x + textWidth] and between the top of its first line and
// the baseline of its last. Each check is shown to fail on text drawn one
// step off or judged with a width too small.
//
// An orthographic projection makes one world unit one pixel, and the start
// points sit on pixel centres, so a stroke's end lands on a known pixel.
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <quorvane/draw/color.h>
#include <quorvane/draw/text.h>

#include "render_support.h"

using namespace quorvane;

namespace {

// The ink of a picture: every pixel not of the clear colour, as a box.
struct InkBox {
    int left = FrameWidth, right = -1, bottom = FrameHeight, top = -1;
    bool empty() const { return right < 0; }
};

InkBox inkOf(const Picture& picture) {
    InkBox box;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            if (sameColor(picture.at(x, y), ClearColor)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return box;
}

struct Case {
    const char* name;
    const char* text;
    float x, y, height;
    // Where the ink must reach, in font units: the leftmost and rightmost
    // stroke ends, the highest and the lowest, read off the font (an H's
    // stems stand 4 units in from its edges, 22 wide; a capital is 21 high).
    int left, right, top, bottom;
};

// Every case starts and ends with an H, so the ink's extent is known.
const Case Cases[] = {
    {"one line", "H 1234 H", 100.5f, 300.5f, 42, 4, 16 + 80 + 16 + 18 + 22, 21, 0},
    {"two lines, the second the widest", "HH\nH\tH", 50.5f, 120.5f, 21, 4, 64 + 18, 21, -32},
    {"a box for the UTF-8 e acute", "H\xc3\xa9H", 300.5f, 50.5f, 21, 4, 22 + 20 + 18, 21, 0},
};

// What the checks found wrong with picture, for text drawn as c says and
// measured as width wide.
std::vector<std::string> problems(const Picture& picture, const Case& c, float width) {
    std::vector<std::string> found;
    const InkBox ink = inkOf(picture);
    if (ink.empty()) return {"no text drawn"};
    const double scale = c.height / 21.0;
    // The pixels holding the stroke ends, one either way for how a line's end
    // is rasterised.
    const auto expectNear = [&](const char* what, int got, double want) {
        if (got < int(want) - 1 || got > int(want) + 1) {
            found.push_back(std::string(what) + " of the ink at pixel " + std::to_string(got) + ", expected " +
                            std::to_string(int(want)));
        }
    };
    expectNear("left edge", ink.left, c.x + c.left * scale);
    expectNear("right edge", ink.right, c.x + c.right * scale);
    expectNear("top", ink.top, c.y + c.top * scale);
    expectNear("bottom", ink.bottom, c.y + c.bottom * scale);
    // Within [x, x + width], a pixel's width either way.
    if (ink.left < int(c.x) || ink.right > int(c.x + width)) {
        found.push_back("ink from pixel " + std::to_string(ink.left) + " to " + std::to_string(ink.right) +
                        ", outside x to x + textWidth: " + std::to_string(c.x) + " to " + std::to_string(c.x + width));
    }
    return found;
}

class Text : public RenderTest {
protected:
    Picture draw(const Case& c, float dx, float dy, const std::string& name) {
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, FrameWidth, 0, FrameHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setColor(0, 0, 0);
        drawText(c.x + dx, c.y + dy, c.height, c.text);
        glFinish();
        return snapshot(name);
    }
};

TEST_F(Text, LandsWhereItsMetricsPutItAndWithinItsWidth) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const float width = textWidth(c.height, c.text);
        const Picture drawn = draw(c, 0, 0, c.name);
        EXPECT_EQ(joined(problems(drawn, c, width)), "");
        // Negative controls: the same text shifted by 3 pixels each way, and a
        // width a tenth short (the last stroke ends less than that before the
        // text's advance), each fail.
        const float shifts[4][2] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}};
        for (const auto& shift : shifts) {
            EXPECT_NE(joined(problems(draw(c, shift[0], shift[1], std::string(c.name) + " shifted"), c, width)), "")
                << "shifted by (" << shift[0] << ", " << shift[1] << ")";
        }
        EXPECT_NE(joined(problems(drawn, c, width * 0.9f)), "");
    }
}

}  // namespace
