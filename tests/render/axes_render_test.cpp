// The labelled axes as Mesa draws them: grey exactly along the projected axis
// and letter strokes, the clear colour everywhere else. Head-on, the Z axis
// shrinks to a point and the Y barb lies on the Y axis, so a turned camera
// checks those too.
#include <GL/gl.h>

#include <cmath>
#include <sstream>

#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>

#include "render_support.h"
#include "shell/state.h"

using namespace quorvane;

namespace {

struct Segment {
    Point3 a, b;
};

struct View {
    const char* name;
    float elevation, azimuth;
};

// The initial view, and one from above and to the left, as a drag leaves it.
const View Views[] = {{"initial", 0, 0}, {"turned", 0.3f, -0.5f}};

// The grey strokes a layer shows, in world units: the axis polyline drawn as
// its segments, then the letters.
std::vector<Segment> expectedStrokes(int layer) {
    if (layer == 1) {
        return {
            {{-220, 0, 0}, {220, 0, 0}}, {{220, 0, 0}, {210, 5, 0}}, {{210, 5, 0}, {210, 0, 0}},  // X axis, barb
            {{210, 0, 0}, {0, 0, 0}},    {{0, 0, 0}, {0, -220, 0}},  {{0, -220, 0}, {0, 220, 0}},  // Y axis
            {{0, 220, 0}, {0, 210, 5}},  {{0, 210, 5}, {0, 210, 0}}, {{0, 210, 0}, {0, 0, 0}},     // its barb
            {{0, 0, 0}, {0, 0, -220}},   {{0, 0, -220}, {0, 0, 0}},                                // -Z axis
            {{220, 0, 0}, {230, 12, 0}}, {{220, 12, 0}, {230, 0, 0}},                              // X
            {{5, 220, 0}, {5, 227, 0}},  {{0, 232, 0}, {5, 227, 0}}, {{10, 232, 0}, {5, 227, 0}},  // Y
        };
    }
    return {
        {{0, 0, 0}, {0, 0, 220}},        {{0, 0, 220}, {5, 0, 210}},      {{5, 0, 210}, {0, 0, 210}},  // +Z axis
        {{-14, 12, 220}, {-4, 12, 220}}, {{-4, 12, 220}, {-14, 0, 220}}, {{-14, 0, 220}, {-4, 0, 220}},  // Z
    };
}

// Everything that keeps a picture from being exactly these grey strokes on the
// clear colour. A one-pixel line lights pixels whose centres lie within half a
// pixel of it (a little more at its ends), so a grey pixel may lie at most one
// pixel from some stroke, and every point along a stroke needs a grey pixel
// within one pixel. The last pixel or so at either end of a stroke may stay
// dark (GL leaves out a line's final pixel, and whether it lights the first
// depends on where in that pixel the line starts), so the points checked
// start and stop one pixel short of the ends: strokes under two pixels long on
// screen, like the +Z axis seen end-on, are only held to the first rule.
std::vector<std::string> strokeMismatches(const Picture& picture, const std::vector<Segment>& strokes, View view) {
    const auto project = [&](Point3 p) { return projectView(p, view.elevation, view.azimuth); };
    std::vector<std::pair<WindowPoint, WindowPoint>> onScreen;
    for (const auto& s : strokes) onScreen.emplace_back(project(s.a), project(s.b));

    std::vector<std::string> findings;
    int wrongColour = 0, strayGrey = 0;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const Rgb pixel = picture.at(x, y);
            std::ostringstream where;
            where << " at (" << x << ", " << y << ")";
            if (sameColor(pixel, ClearColor)) continue;
            if (!sameColor(pixel, Grey)) {
                if (wrongColour++ < 3) findings.push_back("neither clear nor grey: " + describe(pixel) + where.str());
                continue;
            }
            bool nearStroke = false;
            for (const auto& [a, b] : onScreen) nearStroke = nearStroke || distanceToSegment({x, y}, a, b) <= 1.0;
            if (!nearStroke && strayGrey++ < 3) findings.push_back("grey away from every stroke" + where.str());
        }
    }
    if (wrongColour > 3) findings.push_back(std::to_string(wrongColour) + " pixels neither clear nor grey");
    if (strayGrey > 3) findings.push_back(std::to_string(strayGrey) + " grey pixels away from every stroke");

    for (std::size_t i = 0; i < onScreen.size(); ++i) {
        const auto& [a, b] = onScreen[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (double t = 1.0; t <= length - 1.0; t += 1.0) {
            const WindowPoint at{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
            const Pixel centre = pixelAt(at);
            bool covered = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const Pixel p{centre.x + dx, centre.y + dy};
                    covered = covered || (Picture::contains(p.x, p.y) && sameColor(picture.at(p.x, p.y), Grey) &&
                                          distanceToSegment(p, at, at) <= 1.0);
                }
            }
            if (!covered) {
                std::ostringstream gap;
                gap << "stroke " << i << " has no grey pixel near (" << at.x << ", " << at.y << ")";
                findings.push_back(gap.str());
                break;
            }
        }
    }
    return findings;
}

class Axes : public RenderTest {
protected:
    // One layer on the viewer's clear colour, the camera at the view's
    // angles as a finished drag leaves them.
    Picture drawLayer(int layer, View view) {
        detail::viewer.camera.committedElevation = view.elevation;
        detail::viewer.camera.committedAzimuth = view.azimuth;
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
        drawAxes(layer);
        return snapshot(std::string(view.name) + "-layer" + std::to_string(layer));
    }
};

TEST_F(Axes, EachLayerIsExactlyItsGreyStrokes) {
    for (const View& view : Views) {
        for (int layer : {1, 2}) {
            SCOPED_TRACE(std::string(view.name) + " view, layer " + std::to_string(layer));
            const auto findings = strokeMismatches(drawLayer(layer, view), expectedStrokes(layer), view);
            EXPECT_TRUE(findings.empty()) << joined(findings);
        }
    }
}

// The checker must see a layer that is not there, and one moved by three
// world units (under three pixels).
TEST_F(Axes, CheckerRejectsWrongPictures) {
    const View initial = Views[0];
    const Picture layer1 = drawLayer(1, initial);
    EXPECT_FALSE(strokeMismatches(layer1, expectedStrokes(2), initial).empty()) << "layer 1 passed for layer 2";

    glClear(GL_COLOR_BUFFER_BIT);
    updateCamera();
    glTranslatef(3, 0, 0);
    drawAxes(1);
    const Picture moved = snapshot("layer1-moved");
    EXPECT_FALSE(strokeMismatches(moved, expectedStrokes(1), initial).empty()) << "a moved layer 1 passed";
}

}  // namespace
