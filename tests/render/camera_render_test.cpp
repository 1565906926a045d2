// The overlay and the pointer in the world, drawn by Mesa into windows of
// several sizes: a point drawn in the overlay at mousePosition() lights the
// pixel under the pointer; the overlay lies over the scene and the front axes,
// unlit and not depth-tested, and the frame after endOverlay is the frame
// without it; its text is measured in pixels; and a point drawn in the world
// where mouseOnPlane says lights the pixel under the pointer, under every
// kind of camera.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <quorvane/quorvane.h>

#include "shell/input_state.h"
#include "shell/reset.h"
#include "shell/state.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

struct Rgb8 {
    int r, g, b;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The window's picture, pixel (x, y) counted from the top left as GLUT counts.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Rgb8 at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const std::size_t i = 4 * (static_cast<std::size_t>(height - 1 - y) * width + x);
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

std::string describe(Rgb8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Rgb8 bytes(Color3 c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// A window of any size in Mesa, with a depth buffer, and the viewer fresh.
class Window : public ::testing::Test {
protected:
    void open(int width, int height) {
        close();
        width_ = width;
        height_ = height;
        buffer_.assign(static_cast<std::size_t>(width) * height * 4, 0);
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, width, height));
        detail::resetViewer();
        resetStandIn();
    }
    void close() {
        if (context_ == nullptr) return;
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(context_);
        context_ = nullptr;
    }
    void TearDown() override {
        if (HasFailure() || std::getenv("RENDER_KEEP_PICTURES") != nullptr) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            for (std::size_t k = 0; k < kept_.size(); ++k) {
                const std::string path = std::string(RENDER_PICTURE_DIR) + "/" + info->test_suite_name() + "." +
                                         info->name() + "." + std::to_string(k) + ".ppm";
                if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                    const Shot& s = kept_[k];
                    std::fprintf(f, "P6\n%d %d\n255\n", s.width, s.height);
                    for (int y = 0; y < s.height; ++y)
                        for (int x = 0; x < s.width; ++x) {
                            const Rgb8 c = s.at(x, y);
                            std::fputc(c.r, f), std::fputc(c.g, f), std::fputc(c.b, f);
                        }
                    std::fclose(f);
                    std::printf("picture written: %s\n", path.c_str());
                }
            }
        }
        close();
    }
    static void start(const ViewerOptions* options, void (*scene)()) {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        if (options) startViewer(1, argv, scene, *options);
        else startViewer(1, argv, scene);
    }
    Shot frame() {
        displayFrame();
        glFinish();
        Shot s{width_, height_, buffer_};
        kept_.push_back(s);
        return s;
    }
    int width_ = 0, height_ = 0;

private:
    OSMesaContext context_ = nullptr;
    std::vector<unsigned char> buffer_;
    std::vector<Shot> kept_;
};

constexpr Color3 Marker{1, 0, 1};

// A lit, depth-tested scene filling the window in front of the origin, then
// a point at the pointer in the overlay.
void pointAtThePointer() {
    setLight(0, makePoint3(0, 0, 600), colors::White);
    fillCube(makePoint3(0, 0, 100), 900, colors::SteelBlue);
    beginOverlay();
    const Point2 m = mousePosition();
    setColor(Marker);
    drawPoint(m.x, m.y, 0);
    endOverlay();
    lightsOff();
}

void expectMarkerUnderPointer(const Shot& shot, int x, int y) {
    SCOPED_TRACE(testing::Message() << "pointer at " << x << ", " << y << " of " << shot.width << " x " << shot.height);
    EXPECT_EQ(shot.at(x, y), bytes(Marker)) << describe(shot.at(x, y));
    for (const auto& d : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_FALSE(shot.at(x + d.first, y + d.second) == bytes(Marker)) << "the point is more than one pixel";
}

using OverlayRender = Window;

TEST_F(OverlayRender, APointAtMousePositionLightsThePixelUnderThePointer) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{640, 480}, Case{641, 481}, Case{301, 200}}) {
        open(c.width, c.height);
        ViewerOptions options;
        options.width = c.width;
        options.height = c.height;
        options.depthTest = true;
        start(&options, pointAtThePointer);
        const int xs[] = {0, c.width / 2, c.width - 1, 37};
        const int ys[] = {0, c.height / 2, c.height - 1, c.height / 2 - 1};
        for (int i = 0; i < 4; ++i) {
            detail::onPointerMove(xs[i], ys[i]);
            expectMarkerUnderPointer(frame(), xs[i], ys[i]);
        }
    }
}

// Without options mousePosition keeps the 640 x 480 window's centre, and a
// window made larger shows the picture stretched: the overlay is still in the
// window's pixels, so the point still lands under the pointer.
TEST_F(OverlayRender, WithoutOptionsInAResizedWindowTooItLandsUnderThePointer) {
    open(800, 600);
    start(nullptr, pointAtThePointer);
    glViewport(0, 0, 800, 600);  // GLUT's own reshape, the viewer wiring none without options
    glState.windowWidth = 800;   // and what GLUT says of the window
    glState.windowHeight = 600;
    for (const auto& p : std::vector<std::pair<int, int>>{{0, 0}, {799, 599}, {700, 30}, {320, 239}}) {
        detail::onPointerMove(p.first, p.second);
        expectMarkerUnderPointer(frame(), p.first, p.second);
    }
}

// The overlay's rectangle in its own colour, unlit and whole, over a lit
// sphere nearer the eye and over the front Z axis; outside it the frame is
// the frame drawn without the overlay, the sphere after it lit as before and
// the line after it in the colour current before it.
bool withOverlay = true;
void sceneAroundOverlay() {
    setDirectionalLight(0, makeVector4(0, 0, -1), colors::White);
    fillSphere(makePoint3(0, 0, 150), 120, colors::Gold);
    setColor(0.2f, 0.6f, 0.3f);
    if (withOverlay) {
        beginOverlay();
        fillRectangle(-40, 40, 40, -40, colors::Tomato);
        drawText(-200, 200, 21, "Score");
        endOverlay();
    }
    drawLine(-300, -200, 0, 300, -200, 0);  // in the colour set before the overlay
    fillSphere(makePoint3(200, 100, 0), 50, colors::White);
    lightsOff();
}

TEST_F(OverlayRender, OverTheSceneAndTheAxesUnlitAndTheSceneGoesOnAsBefore) {
    open(640, 480);
    ViewerOptions options;
    options.depthTest = true;
    start(&options, sceneAroundOverlay);
    withOverlay = false;
    const Shot plain = frame();
    withOverlay = true;
    const Shot overlaid = frame();
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The square's edges lie on the middles of pixels 280 and 360, rows 199 and
            // 279 (whole numbers): those are the fill rule's to take or leave.
            const bool onSquare = x >= 280 && x <= 360 && y >= 199 && y <= 279;
            const bool edge = onSquare && (x == 280 || x == 360 || y == 199 || y == 279);
            const bool inside = x > 280 && x < 360 && y > 199 && y < 279;
            const bool text = x >= 110 && x < 240 && y >= 10 && y < 45;
            const bool wrong = inside ? !(overlaid.at(x, y) == bytes(colors::Tomato))
                                      : !text && !edge && !(overlaid.at(x, y) == plain.at(x, y));
            if (wrong && differing++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << describe(overlaid.at(x, y)) << " not " << describe(plain.at(x, y));
        }
    }
    EXPECT_EQ(differing, 0);
    // The square covers the front Z axis and the sphere nearer than anything.
    EXPECT_EQ(overlaid.at(320, 239), bytes(colors::Tomato));
    EXPECT_FALSE(plain.at(320, 239) == bytes(colors::Tomato));
    // The line after the overlay is in the colour set before it.
    EXPECT_EQ(plain.at(100, 239 + 188), overlaid.at(100, 239 + 188));
}

// Without a depth test the viewer's front Z axis and its letter, drawn after
// the scene, would cross the middle of the window: they come before the
// overlay, so a square there in the overlay hides them.
TEST_F(OverlayRender, TheFrontAxesLieUnderTheOverlay) {
    open(640, 480);
    start(nullptr, [] {
        beginOverlay();
        fillRectangle(-30, 30, 30, -30, colors::Navy);
        endOverlay();
    });
    detail::onPointerMove(100, 100);
    onMouseButton(0, 0, 100, 100);  // turned, so the Z axis runs across the square
    onMouseDrag(160, 140);
    const Shot s = frame();
    int navy = 0;
    for (int y = 210; y < 269; ++y)
        for (int x = 291; x < 350; ++x) navy += s.at(x, y) == bytes(colors::Navy);
    EXPECT_EQ(navy, 59 * 59);
    // The axis is there outside the square.
    int grey = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) grey += s.at(x, y) == Rgb8{128, 128, 128};
    EXPECT_GT(grey, 300);
}

// drawText's height is in pixels in the overlay, whatever the camera shows.
TEST_F(OverlayRender, TextIsMeasuredInPixels) {
    struct Case {
        int width, height, wheel;
    };
    for (const Case c : {Case{640, 480, 0}, Case{900, 300, 6}, Case{320, 640, -3}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        open(c.width, c.height);
        ViewerOptions options;
        options.width = c.width;
        options.height = c.height;
        options.axes = false;
        start(&options, [] {
            beginOverlay();
            setColor(0, 0, 0);
            drawText(0, 0, 42, "I");  // a stroke from the baseline up to the capital height
            endOverlay();
        });
        detail::viewer.input.wheelSince = c.wheel;
        const Shot s = frame();
        int top = -1, bottom = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (s.at(x, y) == Rgb8{0, 0, 0}) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        // The baseline at y = 0 is the middle of row c.height / 2 - 1 and the I
        // reaches 42 pixels above it: 42 rows, as GL leaves out a line's last
        // pixel (the stroke's end on the baseline).
        EXPECT_EQ(top, c.height / 2 - 1 - 42);
        EXPECT_EQ(bottom, c.height / 2 - 2);
    }
}

// ---- the pointer in the world ---------------------------------------------------

// Where mouseOnPlane puts the pointer on the plane z = 0 (or y = 0 for a
// camera from above), a point drawn in the world.
Point3 lastHit;
bool hitFound = false;
Vector4 planeNormal{0, 0, 1, 1};
void pointOnThePlane() {
    fillRectangle(-2000, 2000, 2000, -2000, colors::Beige);
    Point3 hit{0, 0, 0};
    hitFound = mouseOnPlane(makePoint3(0, 0, 0), planeNormal, &hit);
    if (!hitFound) return;
    lastHit = hit;
    setColor(Marker);
    drawPoint(hit.x, hit.y, hit.z);
}

TEST_F(OverlayRender, APointWhereMouseOnPlaneSaysLightsThePixelUnderThePointer) {
    struct Case {
        const char* what;
        int width, height;
        bool options;
        float fieldOfView;
        int dragX, dragY, wheel;
        bool fromAbove;
    };
    const Case cases[] = {
        {"the specified camera", 640, 480, false, 40, 0, 0, 0, false},
        {"options, a wide view, turned and zoomed", 800, 600, true, 70, 90, -60, 4, false},
        {"a narrow view zoomed out", 500, 500, true, 20, -40, 30, -3, false},
        {"a scene's camera from above", 640, 400, true, 50, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.width, c.height);
        ViewerOptions options;
        options.width = c.width;
        options.height = c.height;
        options.fieldOfView = c.fieldOfView;
        options.nearPlane = 10;
        options.farPlane = 5000;
        options.axes = false;
        planeNormal = c.fromAbove ? makeVector4(0, 1, 0) : makeVector4(0, 0, 1);
        if (c.options) start(&options, pointOnThePlane);
        else start(nullptr, pointOnThePlane);
        if (c.fromAbove) setCamera(makePoint3(120, 600, 300), makePoint3(0, 0, -50), makeVector4(0, 1, 0));
        if (c.dragX != 0 || c.dragY != 0) {
            onMouseButton(0, 0, 300, 200);
            onMouseDrag(300 + c.dragX, 200 + c.dragY);
            onMouseButton(0, 1, 300 + c.dragX, 200 + c.dragY);
        }
        detail::viewer.input.wheelSince = c.wheel;
        frame();
        for (const auto& p : std::vector<std::pair<int, int>>{{c.width / 2 + 17, c.height / 2 + 23}, {5, c.height - 7},
                                                            {c.width - 30, 40}, {c.width / 3, c.height * 2 / 3}}) {
            SCOPED_TRACE(testing::Message() << "pointer at " << p.first << ", " << p.second);
            detail::onPointerMove(p.first, p.second);
            const Shot s = frame();
            ASSERT_TRUE(hitFound);
            EXPECT_EQ(s.at(p.first, p.second), bytes(Marker))
                << describe(s.at(p.first, p.second)) << " at the hit " << lastHit.x << ", " << lastHit.y << ", "
                << lastHit.z;
        }
    }
}

}  // namespace

// A picture in the overlay is in the window's pixels: given corners half a
// pixel out from the middles of its corner pixels, it shows its own pixels
// one for one over the scene, the camera turned or not.
Image overlayPicture;
constexpr int PictureLeft = -200, PictureTop = 150;  // the middle of its top-left pixel
constexpr int PictureWidth = 8, PictureHeight = 6;
float pictureShift = 0.5f;  // half a pixel out: at 0 (the corner pixels' middles) the edges show the sphere
void pictureInOverlay() {
    fillSphere(makePoint3(0, 0, 0), 250, colors::Gold);
    beginOverlay();
    drawImage(overlayPicture, PictureLeft - pictureShift, PictureTop + pictureShift,
              PictureLeft + PictureWidth - pictureShift, PictureTop - PictureHeight + pictureShift);
    endOverlay();
}

TEST_F(OverlayRender, APictureShowsItsOwnPixelsOneForOne) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            for (int v : {30 * x + 10, 40 * y + 5, 200 - 10 * x - 5 * y, 255}) rgba.push_back(static_cast<unsigned char>(v));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = PictureWidth;
    image.height = PictureHeight;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = std::string(RENDER_PICTURE_DIR) + "/overlay-picture.png";
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
    open(640, 480);
    overlayPicture = loadImage(path.c_str());
    ASSERT_NE(overlayPicture.id, 0u);
    start(nullptr, pictureInOverlay);
    const auto shows = [&](const Shot& s) {
        int wrong = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) {
                const unsigned char* p = &rgba[4 * (y * PictureWidth + x)];
                // The overlay's (x, y) is the middle of column 320 + x, row 239 - y.
                const Rgb8 seen = s.at(320 + PictureLeft + x, 239 - PictureTop + y);
                if (!(seen == Rgb8{p[0], p[1], p[2]}) && wrong++ < 3)
                    ADD_FAILURE() << "picture pixel " << x << ", " << y << ": " << describe(seen);
            }
        return wrong == 0;
    };
    EXPECT_TRUE(shows(frame()));
    // The camera turned by a drag: the axes move, the picture stays.
    const Shot before = frame();
    detail::onPointerMove(300, 300);
    onMouseButton(0, 0, 300, 300);
    onMouseDrag(380, 260);
    onMouseButton(0, 1, 380, 260);
    const Shot after = frame();
    EXPECT_TRUE(shows(after));
    int moved = 0;  // the drag did turn the camera: the axes moved (66 of the pixels looked at)
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4) moved += !(before.at(x, y) == after.at(x, y));
    EXPECT_GT(moved, 20);
    std::remove(path.c_str());
}
