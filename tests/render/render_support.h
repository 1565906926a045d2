// Support for the rendering tests: an off-screen Mesa context the size of the
// viewer's window, pictures read back from it, and where the viewer's initial
// camera puts a world point on the screen.
#pragma once

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <quorvane/geom/values.h>

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

// One pixel as read back, 0..255 per channel.
struct Rgb {
    int r, g, b;
};

// A frame read back with glReadPixels as RGB. Rows run bottom-up as GL window
// coordinates do: pixel (x, y) covers the window square [x, x+1) x [y, y+1).
struct Picture {
    std::vector<std::uint8_t> rgb;

    static bool contains(int x, int y) { return x >= 0 && x < FrameWidth && y >= 0 && y < FrameHeight; }
    // (-1, -1, -1) outside the frame, which matches no colour.
    Rgb at(int x, int y) const;
};

// Reads the whole colour buffer of the current context.
Picture readPicture();
// Writes the picture as binary PPM, top row first; false if that fails.
bool writePpm(const Picture& picture, const std::string& path);

// True when each channel is within 1 of the colour's value times 255: Mesa
// may round a value such as 0.5 (127.5) either way, and no more than that.
bool sameColor(Rgb pixel, quorvane::Color3 expected);
std::string describe(Rgb pixel);

// Colours the viewer draws with.
constexpr quorvane::Color3 ClearColor{0.9f, 0.9f, 1.0f};
constexpr quorvane::Color3 Grey{0.5f, 0.5f, 0.5f};

// A position in GL window coordinates: pixels, origin at the bottom-left corner.
struct WindowPoint {
    double x, y;
};

// Where the viewer's camera at the given angles shows world point p: eye 700
// from the origin, looking at it with +Y up, 40 degree vertical field of view,
// aspect 4:3, the whole 640 x 480 viewport. Worked out here in double, apart
// from GL and GLU.
WindowPoint projectView(quorvane::Point3 p, double elevationAngle, double azimuthAngle);
// The same for the initial camera, eye at (0, 0, 700): the point sits 700 - z
// in front of the eye, and in the z = 0 plane one world unit spans
// 240 / (700 tan 20deg) = 0.942 pixels on either axis.
WindowPoint projectInitialView(quorvane::Point3 p);

// The pixel that contains a window point.
struct Pixel {
    int x, y;
};
Pixel pixelAt(WindowPoint w);

// Distance from the centre of pixel p to the segment from a to b, in pixels.
double distanceToSegment(Pixel p, WindowPoint a, WindowPoint b);

// Joins a checker's findings into one message, one per line.
std::string joined(const std::vector<std::string>& findings);

// What the glutSwapBuffers stand-in saw: how often it was called and the
// picture in the buffer at its last call, which is what a window would show.
struct SwapRecord {
    int count = 0;
    Picture picture;
};
extern SwapRecord swapRecord;

// A fresh off-screen context per test, with the window state the viewer sets
// up (viewport, clear colour) and the viewer's camera and bounce state back at
// their initial values. Pictures taken with snapshot() are written to the
// build directory if the test fails, or always when RENDER_KEEP_PICTURES is
// set in the environment.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the current picture and keeps it under name for the dump.
    Picture snapshot(const std::string& name);
    void keep(const std::string& name, const Picture& picture);

private:
    OSMesaContext context_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::pair<std::string, Picture>> kept_;
};
