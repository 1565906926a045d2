// Pictures and models in Mesa: a picture drawn one texel a pixel shows its
// own pixels exactly, whatever the current colour and lighting, its
// transparent parts blended; a model from its vertex buffer shows exactly
// the picture of the same triangles drawn in immediate mode, and so do the
// client arrays of an OpenGL without buffers; a mesh record made into a
// model shows what the record's polygons show, within a stated tolerance;
// and a globe shows its map the way round the sphere's texture coordinates
// say.
#include <GL/gl.h>
#include <png.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <quorvane/draw/color.h>
#include <quorvane/draw/image.h>
#include <quorvane/draw/lights.h>
#include <quorvane/draw/mesh_builders.h>
#include <quorvane/draw/model.h>
#include <quorvane/draw/palette.h>
#include <quorvane/geom/vector.h>
#include <quorvane/shell/camera.h>

#include "draw/content_state.h"
#include "shell/reset.h"
#include "render_support.h"

using namespace quorvane;

namespace {

class Content : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        char pattern[] = "/tmp/quorvane-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::system(("rm -rf '" + folder_ + "'").c_str());
        RenderTest::TearDown();
    }
    // A PNG file of RGBA pixels, the top row first.
    std::string png(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
        return path;
    }
    // One world unit a pixel, the origin at the bottom-left corner.
    static void pixelSpace() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, FrameWidth, 0, FrameHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

private:
    std::string folder_;
};

// Pixels that differ between two pictures, and by how much at most in a channel.
struct Difference {
    int pixels = 0, most = 0;
};
Difference difference(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (most > 0) ++d.pixels;
            d.most = std::max(d.most, most);
        }
    return d;
}

// A picture where each pixel differs from its neighbours: (x * 4, y * 8, 255 - x - y).
std::vector<std::uint8_t> numbered(int width, int height, int alpha) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c : {x * 4 % 256, y * 8 % 256, 255 - x - y, alpha}) rgba.push_back(static_cast<std::uint8_t>(c));
    return rgba;
}

TEST_F(Content, APictureDrawnOneTexelAPixelShowsItsOwnPixelsWhateverTheColourAndLighting) {
    const int width = 64, height = 32;
    const std::vector<std::uint8_t> rgba = numbered(width, height, 255);
    const Image image = loadImage(png("numbered.png", width, height, rgba).c_str());
    ASSERT_NE(image.id, 0u);
    glClear(GL_COLOR_BUFFER_BIT);
    pixelSpace();
    setColor(1, 0, 0);
    setDirectionalLight(0, makeVector4(0, 0, 1), colors::White);
    drawImage(image, 100, 300, 100 + width, 300 - height);  // top-left corner first
    lightsOff();
    const Picture shown = snapshot("picture");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[std::size_t(((height - 1 - y) * width + x) * 4)];  // row y from the bottom
            const Rgb s = shown.at(100 + x, 300 - height + y);
            ASSERT_TRUE(s.r == p[0] && s.g == p[1] && s.b == p[2])
                << "pixel " << x << ", " << y << " from the bottom: " << describe(s);
        }
    EXPECT_TRUE(sameColor(shown.at(99, 290), ClearColor)) << "nothing outside it";
    EXPECT_TRUE(sameColor(shown.at(100 + width, 290), ClearColor));
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(current[0], 1);
    EXPECT_EQ(current[1], 0);
}

TEST_F(Content, ATransparentPictureIsBlendedOverWhatIsThere) {
    const std::vector<std::uint8_t> half(16 * 16 * 4, 0);
    std::vector<std::uint8_t> rgba = half;
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255, rgba[i + 3] = 128;  // red at half
    const Image image = loadImage(png("half.png", 16, 16, rgba).c_str());
    glClear(GL_COLOR_BUFFER_BIT);
    pixelSpace();
    drawImage(image, 10, 30, 26, 14);
    const Rgb blended = snapshot("blended").at(18, 22);
    const double a = 128 / 255.0;
    EXPECT_NEAR(blended.r, 255 * (a + (1 - a) * 0.9), 1.5);
    EXPECT_NEAR(blended.g, 255 * (1 - a) * 0.9, 1.5);
    EXPECT_NEAR(blended.b, 255 * (1 - a) * 1.0, 1.5);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The viewer's camera with a light from the upper left, as a scene lights a model.
void litView() {
    glClear(GL_COLOR_BUFFER_BIT);
    updateCamera();
    setDirectionalLight(0, makeVector4(0.4f, -0.6f, -1), colors::White);  // rays toward the lower right, away
    setColor(0.8f, 0.6f, 0.3f);
}

TEST_F(Content, AModelShowsExactlyThePictureOfItsTrianglesDrawnInImmediateMode) {
    const TriangleMesh sphere = makeSphereMesh(180, 48, 24);
    litView();
    drawTriangleMesh(sphere);
    const Picture immediate = snapshot("immediate");
    litView();
    drawModel(makeModel(sphere));
    const Picture buffers = snapshot("vertex buffer");
    // OpenGL 1.1's way: client arrays in the library's memory.
    detail::resetViewer();
    detail::content.gl.asked = true;  // as if the context had no buffer objects
    detail::content.gl.maxTextureSize = 4096;
    litView();
    drawModel(makeModel(sphere));
    const Picture arrays = snapshot("client arrays");
    lightsOff();
    const Difference fromBuffers = difference(immediate, buffers), fromArrays = difference(immediate, arrays);
    EXPECT_EQ(fromBuffers.pixels, 0) << "at most " << fromBuffers.most << " apart";
    EXPECT_EQ(fromArrays.pixels, 0) << "at most " << fromArrays.most << " apart";
    // The sphere is there, lit: brighter on the upper left than the lower right.
    const Rgb upperLeft = immediate.at(320 - 80, 240 + 80), lowerRight = immediate.at(320 + 80, 240 - 80);
    EXPECT_GT(upperLeft.r, lowerRight.r + 60) << describe(upperLeft) << " against " << describe(lowerRight);
}

TEST_F(Content, AMeshRecordMadeIntoAModelShowsWhatItsPolygonsShow) {
    static SmoothMesh ball;
    ASSERT_TRUE(buildSphere(&ball, 180, 32, 16));
    litView();
    glEnable(GL_CULL_FACE);
    drawSmoothMeshShaded(&ball);
    glDisable(GL_CULL_FACE);
    const Picture polygons = snapshot("polygons");
    litView();
    drawModel(makeModel(makeTriangleMesh(&ball)));
    const Picture model = snapshot("model");
    lightsOff();
    // The same triangles: OpenGL cuts each polygon into a fan from its first
    // corner, as the model's are cut, though it takes each triangle's corners
    // in another order, which rounds the interpolated shade otherwise here
    // and there. Measured in Mesa: 3 of 307200 pixels, each 1 apart in a
    // channel. Held to 1 apart on at most 0.1% of the pixels.
    const Difference d = difference(polygons, model);
    EXPECT_LE(d.most, 1);
    EXPECT_LE(d.pixels, FrameWidth * FrameHeight / 1000);
}

TEST_F(Content, AGlobeShowsItsMapTheWayItsTextureCoordinatesSay) {
    // A map in four quarters from its left edge: red, green, blue, yellow;
    // its top quarter white (the north, above 45 degrees).
    const int width = 64, height = 32;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t quarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                rgba.push_back(c == 3 ? 255 : y < height / 4 ? 255 : quarters[x * 4 / width][c]);
    const Image map = loadImage(png("map.png", width, height, rgba).c_str());
    glClear(GL_COLOR_BUFFER_BIT);
    updateCamera();
    drawModel(makeModel(makeSphereMesh(180, 64, 32)), map);
    const Picture globe = snapshot("globe");
    // Seen from +Z the map's middle faces the eye: its second quarter (green)
    // on the left, the third (blue) on the right; the north at the top.
    const Rgb left = globe.at(320 - 60, 240), right = globe.at(320 + 60, 240), top = globe.at(320 - 30, 240 + 150),
              bottom = globe.at(320 - 30, 240 - 150);
    EXPECT_TRUE(left.g > 200 && left.r < 40 && left.b < 40) << describe(left);
    EXPECT_TRUE(right.b > 200 && right.r < 40 && right.g < 40) << describe(right);
    EXPECT_TRUE(top.r > 200 && top.g > 200 && top.b > 200) << describe(top);
    EXPECT_TRUE(bottom.g > 200 && bottom.r < 40) << describe(bottom);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
