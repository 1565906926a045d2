// Pictures at the call level: what loadImage reads (nothing of GL until the
// first draw), the texture that draw uploads (the rows bottom-up, every
// mipmap level, resized where the context needs it), the rectangle drawImage
// draws with it, the state it needs while it draws and leaves as it found
// it, and the files it refuses, each with its message.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <quorvane/draw/image.h>

#include "content_files.h"
#include "draw/content_state.h"

using namespace quorvane;

namespace {

class Images : public ContentTest {};

// A failed count does not stop the test, but at(0) then throws on an empty list instead of reading
// past it. The reference points into glState, so take it again after a resetStandIn.
const StandInTexture& onlyTexture() {
    EXPECT_EQ(glState.textures.size(), 1u);
    return glState.textures.at(0).second;
}

// A picture whose every pixel differs: (x, y, x + y, 255), the top row first.
std::vector<Rgba> numbered(int width, int height, std::uint8_t alpha = 255) {
    // Pixel (2, 1) is {20, 10, 103, alpha}, so a swapped row, column or channel shows. The bytes
    // wrap from x or y = 26 on (260 becomes 4), yet stay distinct for sides up to 128, which
    // covers the 32 x 32 used below.
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Rgba{std::uint8_t(10 * x), std::uint8_t(10 * y), std::uint8_t(x + y + 100), alpha});
    return pixels;
}

TEST_F(Images, LoadingTouchesNoGlAndTheFirstDrawUploadsOnce) {
    const Image image = loadImage(writePng("a.png", 3, 2, numbered(3, 2)).c_str());
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_NE(image.id, 0u);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(glCalls.empty()) << "loadImage called " << glCalls.front().name;
    drawImage(image, 0, 10, 30, 0);
    drawImage(image, 0, 10, 30, 0);
    const auto uploads = callsNamed("glTexImage2D");
    // 3 x 2 halves to 1 x 1, so one upload makes two calls; a second upload by the second draw
    // would make four.
    ASSERT_EQ(uploads.size(), 2u) << "level 0 (3 x 2) and level 1 (1 x 1), once";
    // The indices follow glTexImage2D's parameters: 1 is the level, 3 the width, 4 the height.
    EXPECT_EQ(uploads[0].args[1], 0);
    EXPECT_EQ(uploads[0].args[3], 3);
    EXPECT_EQ(uploads[0].args[4], 2);
    EXPECT_EQ(uploads[1].args[1], 1);
    EXPECT_EQ(uploads[1].args[3], 1);
    EXPECT_EQ(uploads[1].args[4], 1);
    EXPECT_EQ(callsNamed("glBegin").size(), 2u);
}

TEST_F(Images, TheTextureHoldsTheRowsBottomUp) {
    const std::vector<Rgba> pixels = numbered(4, 3);
    drawImage(loadImage(writePng("a.png", 4, 3, pixels).c_str()), 0, 0, 1, 1);
    const StandInTexture& texture = onlyTexture();
    // Four bytes a pixel with no padding between rows, 48 in all. It must hold before the loop
    // below indexes into the bytes.
    ASSERT_EQ(texture.pixels.size(), 4u * 3 * 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The file's row 0 is the top one and the texture's row 0 the bottom one: y = 0 reads
            // the file's row 2, which starts at pixel 8.
            const Rgba& p = pixels[std::size_t((2 - y) * 4 + x)];  // row y from the bottom
            const std::uint8_t* t = &texture.pixels[std::size_t((y * 4 + x) * 4)];
            EXPECT_EQ(std::vector<int>(t, t + 4), (std::vector<int>{p.r, p.g, p.b, p.a})) << "at " << x << ", " << y;
        }
    // This filter needs every level down to 1 x 1; with one missing, OpenGL treats the texture as
    // incomplete and draws as if texturing were off.
    EXPECT_EQ(texture.minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture.magFilter, GL_LINEAR);
    EXPECT_EQ(texture.wrapS, 0x812F);  // GL_CLAMP_TO_EDGE: no pixels of the opposite edge at an edge
    EXPECT_EQ(texture.wrapT, 0x812F);
}

TEST_F(Images, TheMipmapLevelsHalveDownToOnePixelOfTheMeanColour) {
    // Left half black, right half white: each level's pixels are means of the level above.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? Rgba{0, 0, 0, 255} : Rgba{200, 200, 200, 255});
    drawImage(loadImage(writePng("a.png", 8, 4, pixels).c_str()), 0, 0, 1, 1);
    // Each side halves until it is 1 and then stays there: the height reaches 1 at the third level
    // while the width still has 2 to halve.
    const std::vector<std::pair<int, int>> expected{{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    EXPECT_EQ(onlyTexture().levels, expected);
}

TEST_F(Images, DrawnAsARectangleWithThePicturesCornersAtTheCornersGiven) {
    // The first pair is the top-left corner and the second the bottom-right, with y growing
    // upwards: 20 is the top edge, -10 the bottom one.
    drawImage(loadImage(writePng("a.png", 2, 2, numbered(2, 2)).c_str()), -30, 20, 50, -10);
    const auto primitives = recordedPrimitives();
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, unsigned(GL_TRIANGLE_FAN));
    // Top-left, bottom-left, bottom-right, top-right: counter-clockwise on screen.
    const std::vector<std::pair<float, float>> corners{{-30, 20}, {-30, -10}, {50, -10}, {50, 20}};
    // The second coordinate is 1 at the top because the rows are uploaded bottom-up. Changing
    // either alone would turn the picture upside down.
    const std::vector<std::pair<float, float>> texCoords{{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    ASSERT_EQ(primitives[0].vertices.size(), 4u);
    ASSERT_EQ(primitives[0].texCoords.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(primitives[0].vertices[k].x, corners[k].first);
        EXPECT_EQ(primitives[0].vertices[k].y, corners[k].second);
        EXPECT_EQ(primitives[0].vertices[k].z, 0);
        EXPECT_EQ(primitives[0].texCoords[k].x, texCoords[k].first);
        EXPECT_EQ(primitives[0].texCoords[k].y, texCoords[k].second);
    }
    // The texture coordinate has to come before its vertex: glVertex takes whichever one is
    // current when it is called.
    const std::vector<std::string> each{"glTexCoord2f", "glVertex3f"};
    EXPECT_EQ(primitives[0].calls, (std::vector<std::string>{each[0], each[1], each[0], each[1], each[0], each[1],
                                                             each[0], each[1]}))
        << "no colour and no normal: the picture's own colours, unlit";
}

// What the state is while the rectangle is drawn.
struct Seen {
    bool lighting, cull, texturing, blend;
    unsigned texture;
    // The texture environment mode, then the two blend factors, as GL constants.
    int mode, source, destination;
};
// Global because look is a plain function with no other place to leave its result. It holds the
// state at the latest glBegin watched.
Seen seen;
bool on(GLenum cap) { return std::count(glState.enabled.begin(), glState.enabled.end(), cap) == 1; }
void look(const GlCall& call) {
    if (call.name != "glBegin") return;  // inside the primitive now: the model, not a query
    seen = Seen{on(GL_LIGHTING), on(GL_CULL_FACE), on(GL_TEXTURE_2D), on(GL_BLEND), glState.boundTexture,
                glState.textureEnvMode, glState.blendSource, glState.blendDestination};
}

TEST_F(Images, DrawnUnlitInItsOwnColoursWhateverTheStateAndTheStateKept) {
    const Image opaque = loadImage(writePng("o.png", 2, 2, numbered(2, 2)).c_str());
    // Alpha 128 in every pixel is what makes this picture need blending.
    const Image clear = loadImage(writePng("c.png", 2, 2, numbered(2, 2, 128)).c_str());
    GLuint scenes = 0;
    // A texture name of the scene's own, to tell apart from the picture's and from 0, no texture.
    glGenTextures(1, &scenes);
    struct Case {
        const char* what;
        std::vector<GLenum> on;
        // Whether the scene has its own texture bound when the picture is drawn.
        bool sceneTexture;
        int mode;
    };
    const Case cases[] = {
        {"nothing on", {}, false, GL_MODULATE},
        {"lighting, culling, blending and a texture of the scene's on",
         {GL_LIGHTING, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D}, true, GL_DECAL},
    };
    for (const Case& c : cases)
        for (const Image* image : {&opaque, &clear}) {
            SCOPED_TRACE(std::string(c.what) + (image == &clear ? ", a transparent picture" : ", an opaque picture"));
            // All four off first, then the case's own on, so nothing carries over from the round
            // before.
            for (GLenum cap : {GL_LIGHTING, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D}) glDisable(cap);
            for (GLenum cap : c.on) glEnable(cap);
            glBindTexture(GL_TEXTURE_2D, c.sceneTexture ? scenes : 0);
            // Neither case's mode is GL_REPLACE, and the blend factors below are not those a
            // transparent picture uses, so a value left unrestored shows up afterwards.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.mode);
            glBlendFunc(GL_ONE, GL_ONE);
            glColor3f(0.25f, 0.5f, 0.75f);
            // Watches drawImage alone: the callback is removed before the checks make GL calls of
            // their own.
            onEachCall(look);
            // In the first case this draw also uploads the picture, in the second it finds the
            // texture there, so the binding is checked after both paths.
            drawImage(*image, 0, 1, 1, 0);
            onEachCall(nullptr);
            EXPECT_FALSE(seen.lighting);
            EXPECT_FALSE(seen.cull) << "a picture shows whichever way it faces";
            EXPECT_TRUE(seen.texturing);
            EXPECT_NE(seen.texture, scenes);
            EXPECT_NE(seen.texture, 0u);
            EXPECT_EQ(seen.mode, GL_REPLACE) << "the picture's colours replace the current colour";
            if (image == &clear) {
                EXPECT_TRUE(seen.blend);
                EXPECT_EQ(seen.source, GL_SRC_ALPHA);
                EXPECT_EQ(seen.destination, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                // A non-empty list stands for blending on, because the one such case includes
                // GL_BLEND. A new case without it needs another condition here.
                EXPECT_EQ(seen.blend, c.on.size() > 0) << "an opaque picture leaves blending as it is";
                EXPECT_EQ(seen.source, GL_ONE);
            }
            for (GLenum cap : {GL_LIGHTING, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D})
                EXPECT_EQ(glIsEnabled(cap) == GL_TRUE, std::count(c.on.begin(), c.on.end(), cap) == 1)
                    << "capability " << cap << " afterwards";
            EXPECT_EQ(glState.boundTexture, c.sceneTexture ? scenes : 0u);
            EXPECT_EQ(glState.textureEnvMode, c.mode);
            EXPECT_EQ(glState.blendSource, GL_ONE);
            EXPECT_EQ(glState.blendDestination, GL_ONE);
            // The fourth value is 1 because glColor3f sets alpha to 1.
            EXPECT_EQ(std::vector<float>(glState.color, glState.color + 4),
                      (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
        }
}

TEST_F(Images, ResizedWhereTheContextNeedsIt) {
    struct Case {
        const char* what;
        std::string version;
        int largest, width, height;
        std::pair<int, int> level0;
    };
    // The proportions are kept as far as whole pixels allow: 200 to 64 takes 100 to 32, and 300 to
    // 64 takes 10 to 2.13, so 2. For OpenGL 1.1, which accepts only powers of two, 3 x 5 goes down
    // to 2 x 4.
    const Case cases[] = {
        {"within the largest texture", "2.1 stand-in", 64, 200, 100, {64, 32}},
        {"a tall one within it", "2.1 stand-in", 64, 10, 300, {2, 64}},
        {"powers of two for OpenGL 1.1", "1.1 stand-in", 4096, 3, 5, {2, 4}},
        {"as it is where neither is needed", "2.1 stand-in", 4096, 3, 5, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without both resets the earlier cases' textures would still be there and onlyTexture
        // would count more than one.
        quorvane::detail::resetViewer();
        resetStandIn();
        // Set after the reset and before the draw, since the upload is what depends on them.
        glState.version = c.version;
        glState.maxTextureSize = c.largest;
        std::vector<Rgba> pixels(std::size_t(c.width) * c.height, Rgba{40, 80, 120, 255});
        drawImage(loadImage(writePng("a.png", c.width, c.height, pixels).c_str()), 0, 0, 1, 1);
        const StandInTexture& texture = onlyTexture();
        ASSERT_FALSE(texture.levels.empty());
        EXPECT_EQ(texture.levels[0], c.level0);
        EXPECT_EQ(texture.levels.back(), (std::pair<int, int>{1, 1}));
        // Means of equal values are that value, so this holds whatever way the pixels are
        // combined.
        EXPECT_EQ(std::vector<int>(texture.pixels.begin(), texture.pixels.begin() + 4),
                  (std::vector<int>{40, 80, 120, 255}))
            << "a picture of one colour keeps it when resized";
    }
}

TEST_F(Images, JpegPicturesAreDecodedWithTheirRowsBottomUp) {
    // The top half red, the bottom half blue; baseline and progressive.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(y < 8 ? Rgba{220, 20, 20, 255} : Rgba{20, 20, 220, 255});
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        quorvane::detail::resetViewer();
        resetStandIn();
        const Image image = loadImage(writeJpeg("a.jpg", 16, 16, pixels, progressive).c_str());
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 16);
        drawImage(image, 0, 0, 1, 1);
        const std::vector<std::uint8_t>& t = onlyTexture().pixels;
        ASSERT_EQ(t.size(), 16u * 16 * 4);
        // Column 8 of the third row from each end: texture row 2 is the file's row 13, blue, and
        // texture row 13 the file's row 2, red. Both lie well away from the colour change between
        // rows 7 and 8.
        const std::uint8_t* bottom = &t[(2 * 16 + 8) * 4];
        const std::uint8_t* top = &t[(13 * 16 + 8) * 4];
        // JPEG is lossy, so colours are compared within 12 levels. Alpha is not in the file and
        // must be exactly 255.
        EXPECT_NEAR(bottom[2], 220, 12);
        EXPECT_NEAR(bottom[0], 20, 12);
        EXPECT_NEAR(top[0], 220, 12);
        EXPECT_NEAR(top[2], 20, 12);
        EXPECT_EQ(top[3], 255);
    }
}

TEST_F(Images, UnloadedImagesAndTheirCopiesDrawNothing) {
    Image image = loadImage(writePng("a.png", 2, 2, numbered(2, 2)).c_str());
    // Unloading clears only the variable it is given; this copy keeps the old id.
    const Image copy = image;
    drawImage(image, 0, 0, 1, 1);
    // Taken before unloading, to compare with the name that is deleted.
    const unsigned texture = glState.textures.at(0).first;
    unloadImage(image);
    EXPECT_EQ(image.id, 0u);
    EXPECT_EQ(image.width, 0);
    ASSERT_EQ(callsNamed("glDeleteTextures").size(), 1u);
    EXPECT_EQ(callsNamed("glDeleteTextures")[0].args[1], texture);
    // The slot taken again by another picture: the copy still names nothing.
    const Image other = loadImage(writePng("b.png", 2, 2, numbered(2, 2)).c_str());
    EXPECT_NE(other.id, copy.id);
    // Clears the recorded calls but not the viewer, so other stays loaded and any call seen from
    // here on comes from the draws below.
    resetStandIn();
    drawImage(copy, 0, 0, 1, 1);
    drawImage(image, 0, 0, 1, 1);
    EXPECT_TRUE(glCalls.empty());
    drawImage(other, 0, 0, 1, 1);
    EXPECT_EQ(callsNamed("glBegin").size(), 1u);
}

// A PNG whose header claims width x height pixels, with one short row of data.
std::string pngClaiming(png_uint_32 width, png_uint_32 height, const std::string& good) {
    std::string bytes = good;
    const auto put = [&](std::size_t at, png_uint_32 v) {
        // PNG numbers are big-endian: 50000 is written as 00 00 C3 50.
        for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (24 - 8 * i));
    };
    // The 8 signature bytes, the chunk's length and its type come first, so the width is at 16 and
    // the height at 20. The CRC covers the 17 bytes from 12 to 28 and sits at 29; it has to be
    // computed after both sizes are in.
    put(16, width);
    put(20, height);
    // The header chunk's CRC over its type and data, so that libpng reads on.
    const png_uint_32 crc = png_uint_32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
    put(29, crc);
    return bytes;
}

TEST_F(Images, FilesThatCannotBeUsedAreReportedAndDrawNothing) {
    const std::string png = read(writePng("good.png", 8, 8, numbered(8, 8)));
    const std::string jpeg = read(writeJpeg("good.jpg", 32, 32, numbered(32, 32)));
    std::string huge = jpeg;  // the frame header's height and width
    // The baseline frame marker. Two bytes of length and one of precision follow it, so the height
    // is at +5 and the width at +7, high byte first: fd e8 is 65000, 1f 40 is 8000.
    const std::size_t sof = huge.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = char(0xfd), huge[sof + 6] = char(0xe8), huge[sof + 7] = char(0xfd), huge[sof + 8] = char(0xe8);
    std::string claims = jpeg;  // 8000 x 8000: within the limit, and far more than 1 KiB holds
    claims[sof + 5] = char(0x1f), claims[sof + 6] = char(0x40), claims[sof + 7] = char(0x1f), claims[sof + 8] = char(0x40);
    std::filesystem::create_directory(path("folder.png"));
    struct Case {
        // Searched for as part of the message, so why may be just the start of the reason.
        std::string file, why;
    };
    // 8000 x 8000 is 64000000 pixels, under the limit of 67108864, so those two files get past the
    // size check and are refused for holding too little data.
    std::vector<Case> cases = {
        {path("missing.png"), "there is no such file"},
        {path("folder.png"), "it is a folder"},
        {write("empty.png", ""), "the file is empty"},
        {write("text.png", "just some text\n"), "it is neither a PNG nor a JPEG file"},
        {write("short.png", png.substr(0, png.size() - 20)), "its pixels could not be read"},
        {write("short.jpg", jpeg.substr(0, jpeg.size() / 2)), "it is a damaged JPEG file (Premature end of JPEG file)"},
        {write("claims.png", pngClaiming(50000, 40000, png)),
         "its picture is 50000 x 40000 pixels, more than the 67108864 (8192 x 8192) a picture may have"},
        {write("claims-small.png", pngClaiming(8000, 8000, png)), "it claims a picture of 8000 x 8000 pixels, which its"},
        {write("huge.jpg", huge), "its picture is 65000 x 65000 pixels, more than"},
        {write("claims.jpg", claims), "it claims a picture of 8000 x 8000 pixels, which its"},
    };
#if !defined(_WIN32)
    // A named pipe, which would keep a reader waiting, and a device without end.
    mkfifo(path("pipe.png").c_str(), 0600);
    cases.push_back({path("pipe.png"), "it is not a regular file"});
    cases.push_back({"/dev/zero", "it is not a regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Captured around loadImage alone, so the text holds what that call reported.
        testing::internal::CaptureStderr();
        const Image image = loadImage(c.file.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image.id, 0u);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_NE(said.find("quorvane: loadImage could not load \"" + c.file + "\": " + c.why), std::string::npos)
            << said;
        EXPECT_NE(said.find("; the image draws nothing\n"), std::string::npos) << said;
        drawImage(image, 0, 0, 1, 1);
    }
    // Checked once after all cases: neither a refused load nor drawing its empty image may reach
    // GL.
    EXPECT_TRUE(glCalls.empty());
    EXPECT_TRUE(quorvane::detail::content.images.empty()) << "a refused file keeps no slot";
}

}  // namespace
