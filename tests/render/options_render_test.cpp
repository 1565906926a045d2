// The viewer started with options, drawing into Mesa: a depth-tested frame
// gives the same picture whatever order the scene draws in, the background and
// the axes are as asked, and saveScreenshot writes the finished frame.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include <quorvane/quorvane.h>

#include "render_support.h"
#include "shell/frame_state.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

// A context like a window opened with a depth buffer.
class OptionsRender : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        ASSERT_NE(context_, nullptr);
        buffer_.assign(static_cast<std::size_t>(FrameWidth) * FrameHeight * 4, 0);
        ASSERT_TRUE(OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, FrameWidth, FrameHeight));
        detail::resetViewer();
        resetStandIn();
    }
    void TearDown() override {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(context_);
    }
    // startViewer with options and the scene, then one frame.
    static Picture frame(const ViewerOptions& options, void (*scene)()) {
        char name[] = "scene";
        char* argv[] = {name, nullptr};
        startViewer(1, argv, scene, options);
        displayFrame();
        return readPicture();
    }

private:
    OSMesaContext context_ = nullptr;
    std::vector<std::uint8_t> buffer_;
};

constexpr Color3 Red{1, 0, 0}, Blue{0, 0, 1};

// A red square in front (z = 50) and a larger blue one behind it (z = -50).
void frontFirst() {
    glBegin(GL_QUADS);
    setColor(Red);
    glVertex3f(-100, -100, 50), glVertex3f(100, -100, 50), glVertex3f(100, 100, 50), glVertex3f(-100, 100, 50);
    setColor(Blue);
    glVertex3f(-150, -150, -50), glVertex3f(150, -150, -50), glVertex3f(150, 150, -50), glVertex3f(-150, 150, -50);
    glEnd();
}
void backFirst() {
    glBegin(GL_QUADS);
    setColor(Blue);
    glVertex3f(-150, -150, -50), glVertex3f(150, -150, -50), glVertex3f(150, 150, -50), glVertex3f(-150, 150, -50);
    setColor(Red);
    glVertex3f(-100, -100, 50), glVertex3f(100, -100, 50), glVertex3f(100, 100, 50), glVertex3f(-100, 100, 50);
    glEnd();
}

TEST_F(OptionsRender, WithDepthTheOrderOfDrawingDoesNotMatter) {
    ViewerOptions depth;
    depth.depthTest = true;
    const Picture a = frame(depth, frontFirst);
    detail::resetViewer();
    const Picture b = frame(depth, backFirst);
    EXPECT_TRUE(a.rgb == b.rgb);
    EXPECT_TRUE(sameColor(a.at(FrameWidth / 2, FrameHeight / 2), Red)) << describe(a.at(320, 240));
    // The front axis layer is depth-tested too: the positive Z axis, which
    // ends at z = 220, shows in front of both squares, and the rear X axis
    // (z = 0) is hidden by the red square (z = 50) where they overlap.
    EXPECT_TRUE(sameColor(a.at(FrameWidth / 2 + 40, FrameHeight / 2), Red)) << describe(a.at(360, 240));
    // Negative control: without depth the order decides.
    detail::resetViewer();
    const Picture c = frame(ViewerOptions{}, frontFirst);
    detail::resetViewer();
    const Picture d = frame(ViewerOptions{}, backFirst);
    EXPECT_FALSE(c.rgb == d.rgb);
    EXPECT_TRUE(sameColor(c.at(320, 240), Blue)) << describe(c.at(320, 240));
}

TEST_F(OptionsRender, BackgroundAndNoAxes) {
    ViewerOptions options;
    options.background = {0.2f, 0.6f, 0.4f};
    options.axes = false;
    const Picture p = frame(options, [] {});
    for (int y = 0; y < FrameHeight; y += 7)
        for (int x = 0; x < FrameWidth; x += 7)
            ASSERT_TRUE(sameColor(p.at(x, y), options.background)) << x << ", " << y << ": " << describe(p.at(x, y));
    // Negative control: with the axes the grey shows.
    detail::resetViewer();
    options.axes = true;
    const Picture q = frame(options, [] {});
    int grey = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) grey += sameColor(q.at(x, y), Grey);
    EXPECT_GT(grey, 400);
}

// The PNG saveScreenshot wrote, as RGB rows top to bottom.
std::vector<std::uint8_t> readPng(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

TEST_F(OptionsRender, SaveScreenshotWritesTheFinishedFrame) {
    const std::string path = std::string(RENDER_PICTURE_DIR) + "/saved-frame.png";
    std::remove(path.c_str());
    static std::string* target;
    target = new std::string(path);
    const Picture drawn = frame(ViewerOptions{}, [] {
        fillRectangle(-50, 50, 50, -50, makeColor3(1, 0, 0));
        if (frameNumber() == 1) saveScreenshot(target->c_str());
    });
    delete target;
    int width = 0, height = 0;
    const auto saved = readPng(path, width, height);
    ASSERT_EQ(width, FrameWidth);
    ASSERT_EQ(height, FrameHeight);
    // Top row first in the file, bottom row first in GL: the same pixels.
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const std::size_t file = (static_cast<std::size_t>(FrameHeight - 1 - y) * FrameWidth + x) * 3;
            const Rgb want = drawn.at(x, y);
            ASSERT_EQ(saved[file], want.r) << x << ", " << y;
            ASSERT_EQ(saved[file + 1], want.g) << x << ", " << y;
            ASSERT_EQ(saved[file + 2], want.b) << x << ", " << y;
        }
    // Those are the pixels after the swap: the front axes, drawn after the scene, are in the file.
    std::remove(path.c_str());
    // Only once: the next frame writes nothing.
    displayFrame();
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST_F(OptionsRender, AnUnwritablePathIsSaidPlainly) {
    testing::internal::CaptureStderr();
    frame(ViewerOptions{}, [] { saveScreenshot("/no/such/folder/shot.png"); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "quorvane: saveScreenshot could not write /no/such/folder/shot.png: No such file or directory\n");
}

}  // namespace
