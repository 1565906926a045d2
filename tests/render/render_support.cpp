#include "render_support.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

// Shared by the whole process; SetUp replaces it, so a test starts with no swaps counted.
SwapRecord swapRecord;

namespace {

// The GLUT stand-in's calls as the rendering tests see them. The off-screen
// buffer has no front and back: what it holds at the swap is what the window
// would show after it, so the picture is taken there.
void watchGlut(const GlCall& call) {
    if (call.name == "glutSwapBuffers") {
        ++swapRecord.count;
        swapRecord.picture = readPicture();
    }
    if (call.name == "glutTimerFunc") ADD_FAILURE() << "the rendering tests run no frame timer";
}

}  // namespace

Rgb Picture::at(int x, int y) const {
    if (!contains(x, y)) return Rgb{-1, -1, -1};
    // Three bytes per pixel, no row padding: with a width of 640, pixel (2, 1) starts at (640 + 2)
    // * 3 = 1926.
    const std::size_t i = (static_cast<std::size_t>(y) * FrameWidth + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
}

Picture readPicture() {
    Picture picture;
    picture.rgb.resize(static_cast<std::size_t>(FrameWidth) * FrameHeight * 3);
    // GL pads rows to 4 bytes by default, which would break the indexing in Picture::at for widths
    // whose rows are not a multiple of 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, FrameWidth, FrameHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

bool writePpm(const Picture& picture, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", FrameWidth, FrameHeight);
    bool ok = true;
    // PPM wants the top row first, so the rows go out in reverse.
    for (int y = FrameHeight - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.rgb.data() + static_cast<std::size_t>(y) * FrameWidth * 3;
        ok = ok && std::fwrite(row, 3, FrameWidth, file) == static_cast<std::size_t>(FrameWidth);
    }
    // fclose stands first so that the file is closed even after a failed write; data that fails to
    // flush also counts as failure.
    return std::fclose(file) == 0 && ok;
}

bool sameColor(Rgb pixel, Color3 expected) {
    // One level of slack covers rounding: 0.5 scales to 127.5, so 127 and 128 both match.
    const auto near = [](int got, float want) { return std::fabs(got - want * 255.0) <= 1.0; };
    return near(pixel.r, expected.r) && near(pixel.g, expected.g) && near(pixel.b, expected.b);
}

std::string describe(Rgb pixel) {
    std::ostringstream out;
    out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
    return out.str();
}

// Angles are in radians. The point must lie in front of the eye, and an elevation of a quarter
// turn leaves side without a length to divide by.
WindowPoint projectView(Point3 p, double elevationAngle, double azimuthAngle) {
    struct V {
        double x, y, z;
    };
    const auto cross = [](V a, V b) { return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const auto dot = [](V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto unit = [&](V a) {
        const double n = std::sqrt(dot(a, a));
        return V{a.x / n, a.y / n, a.z / n};
    };
    const V eye{700 * std::cos(elevationAngle) * std::sin(azimuthAngle), 700 * std::sin(elevationAngle),
                700 * std::cos(elevationAngle) * std::cos(azimuthAngle)};
    // The eye's frame as gluLookAt builds it: forward, side, up.
    const V forward = unit({-eye.x, -eye.y, -eye.z});
    const V side = unit(cross(forward, {0, 1, 0}));
    const V up = cross(side, forward);
    const V rel{p.x - eye.x, p.y - eye.y, p.z - eye.z};
    const double focal = 1.0 / std::tan(20.0 * 3.141592653589793 / 180.0);
    const double depth = dot(forward, rel);
    const double ndcX = focal / (4.0 / 3.0) * dot(side, rel) / depth;
    const double ndcY = focal * dot(up, rel) / depth;
    // From -1..1 to pixels: in a 640 x 480 window the initial view puts (0, 100, 0) at y = (0.3925
    // + 1) * 240, about 334.
    return WindowPoint{(ndcX + 1.0) * FrameWidth / 2, (ndcY + 1.0) * FrameHeight / 2};
}

WindowPoint projectInitialView(Point3 p) { return projectView(p, 0, 0); }

// floor, because a plain cast would pull -0.3 into pixel 0 instead of leaving it outside at -1.
Pixel pixelAt(WindowPoint w) { return Pixel{static_cast<int>(std::floor(w.x)), static_cast<int>(std::floor(w.y))}; }

double distanceToSegment(Pixel p, WindowPoint a, WindowPoint b) {
    const double px = p.x + 0.5, py = p.y + 0.5;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // Clamping measures to the nearer end when the pixel lies beyond the segment; a segment of no
    // length keeps t = 0 and gives the distance to a.
    if (lengthSquared > 0) t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

std::string joined(const std::vector<std::string>& findings) {
    std::string text;
    for (const auto& finding : findings) text += finding + "\n";
    return text;
}

void RenderTest::SetUp() {
    // RGBA with no depth, stencil or accumulation buffer, like the viewer's window.
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    ASSERT_NE(context_, nullptr) << "OSMesa could not create a context";
    // Mesa draws straight into this memory, so it must not be resized or freed while the context
    // is current.
    buffer_.assign(static_cast<std::size_t>(FrameWidth) * FrameHeight * 4, 0);
    ASSERT_TRUE(OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, FrameWidth, FrameHeight));

    // What the viewer does right after creating its window.
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, FrameWidth, FrameHeight);

    detail::resetViewer();
    swapRecord = SwapRecord{};
    resetStandIn();
    onEachCall(watchGlut);
}

void RenderTest::TearDown() {
    if (HasFailure() || std::getenv("RENDER_KEEP_PICTURES") != nullptr) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        for (const auto& [name, picture] : kept_) {
            const std::string path = std::string(RENDER_PICTURE_DIR) + "/" + info->test_suite_name() + "." +
                                     info->name() + "." + name + ".ppm";
            if (writePpm(picture, path)) std::printf("picture written: %s\n", path.c_str());
        }
    }
    // TearDown also runs when SetUp stopped early, so there may be no context.
    if (context_ != nullptr) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(context_);
    }
}

Picture RenderTest::snapshot(const std::string& name) {
    Picture picture = readPicture();
    keep(name, picture);
    return picture;
}

// Names should differ within a test: equal ones give the same path, and the later picture
// overwrites the earlier.
void RenderTest::keep(const std::string& name, const Picture& picture) { kept_.emplace_back(name, picture); }
