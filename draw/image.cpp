// Pictures: loaded into the content state's table at once, uploaded as a
// texture at their first draw.
#include <quorvane/draw/image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "draw/checks.h"
#include "draw/content_state.h"
#include "draw/emit.h"
#include "draw/files.h"
#include "draw/image_files.h"
#include "draw/textures.h"

namespace quorvane {

namespace detail {

namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
int powerOfTwoBelow(int n) {
    int p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// The picture resampled to width x height: each new pixel the mean of the
// old pixels its square covers (the nearest one when it covers less than one).
Pixels resampled(const Pixels& from, int width, int height) {
    Pixels to;
    to.width = width;
    to.height = height;
    to.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * from.height / height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * from.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * from.width / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * from.width / width));
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += from.rgba[(static_cast<std::size_t>(sy) * from.width + sx) * 4 + c];
            const unsigned long n = static_cast<unsigned long>(y1 - y0) * static_cast<unsigned long>(x1 - x0);
            for (int c = 0; c < 4; ++c)
                to.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return to;
}

// The size the context takes for a picture of this size: within its largest
// texture, and powers of two where it needs them; the proportions kept as
// far as those allow.
std::pair<int, int> textureSize(int width, int height, const GlFeatures& gl) {
    const int largest = gl.maxTextureSize;
    if (width > largest || height > largest) {
        const double shrink = static_cast<double>(largest) / std::max(width, height);
        width = std::max(1, std::min(largest, static_cast<int>(width * shrink)));
        height = std::max(1, std::min(largest, static_cast<int>(height * shrink)));
    }
    if (!gl.anyTextureSize) {
        if (!isPowerOfTwo(width)) width = powerOfTwoBelow(width);
        if (!isPowerOfTwo(height)) height = powerOfTwoBelow(height);
    }
    return {width, height};
}

// The next mipmap level: half the size (at least 1), each pixel the mean of
// the two by two it stands for.
Pixels halved(const Pixels& from) {
    return resampled(from, std::max(1, from.width / 2), std::max(1, from.height / 2));
}

bool upload(ImageSlot& slot) {
    const GlFeatures& gl = glFeatures();
    const auto [width, height] = textureSize(slot.pixels.width, slot.pixels.height, gl);
    Pixels level = width == slot.pixels.width && height == slot.pixels.height
                       ? std::move(slot.pixels)
                       : resampled(slot.pixels, width, height);
    slot.pixels = Pixels{};

    GLint boundBefore = 0, alignmentBefore = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignmentBefore);
    glGenTextures(1, &slot.texture);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows of 4-byte pixels
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The edges' own pixels at the edges, not the opposite edge's (a picture
    // on a quad) nor a border colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ClampToEdge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ClampToEdge);
    // Every level down to 1 x 1, made here so that they are the same
    // wherever the picture is drawn.
    for (GLint number = 0;; ++number) {
        glTexImage2D(GL_TEXTURE_2D, number, GL_RGBA, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        if (level.width == 1 && level.height == 1) break;
        level = halved(level);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignmentBefore);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundBefore));
    slot.uploaded = true;
    return true;
}

}  // namespace

GLuint imageTexture(const Image& image, bool& opaque) {
    ImageSlot* slot = slotOf(content.images, image.id);
    if (slot == nullptr) return 0;
    if (!slot->uploaded && !upload(*slot)) return 0;
    opaque = slot->opaque;
    return slot->texture;
}

TextureOn::TextureOn(GLuint texture, GLint mode) : onBefore_(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE) {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore_);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &modeBefore_);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    if (!onBefore_) glEnable(GL_TEXTURE_2D);
}
TextureOn::~TextureOn() {
    if (!onBefore_) glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modeBefore_);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundBefore_));
}

Capability::Capability(GLenum cap, bool on) : cap_(cap), before_(glIsEnabled(cap) == GL_TRUE), on_(on) {
    if (on_ != before_) (on_ ? glEnable : glDisable)(cap_);
}
Capability::~Capability() {
    if (on_ != before_) (before_ ? glEnable : glDisable)(cap_);
}

ColorKept::ColorKept() { glGetFloatv(GL_CURRENT_COLOR, color_); }
ColorKept::~ColorKept() { glColor4f(color_[0], color_[1], color_[2], color_[3]); }

}  // namespace detail

Image loadImage(const char* path) {
    detail::Pixels pixels;
    std::string why;
    if (!detail::readPicture(path, pixels, why)) {
        detail::reportUnloadable("loadImage", path, why, "the image draws nothing");
        return Image{};
    }
    Image image;
    detail::ImageSlot* slot = detail::takeSlot(detail::content.images, image.id);
    if (slot == nullptr) {
        detail::reportUnloadable("loadImage", path, "too many images are loaded at once (unload some)",
                                 "the image draws nothing");
        return Image{};
    }
    image.width = pixels.width;
    image.height = pixels.height;
    slot->opaque = true;
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) {
            slot->opaque = false;
            break;
        }
    slot->pixels = std::move(pixels);
    return image;
}

void drawImage(const Image& image, float x1, float y1, float x2, float y2) {
    TOOLKIT_OPERATION();
    bool opaque = true;
    const GLuint texture = detail::imageTexture(image, opaque);
    if (texture == 0) return;
    // The picture's own colours: unlit, whichever way it faces, replacing the current colour.
    const detail::Capability unlit(GL_LIGHTING, false), bothSides(GL_CULL_FACE, false);
    const detail::Capability blended(GL_BLEND, !opaque || glIsEnabled(GL_BLEND) == GL_TRUE);
    GLint source = GL_ONE, destination = GL_ZERO;
    if (!opaque) {
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    {
        const detail::TextureOn on(texture, GL_REPLACE);
        // Rows are kept bottom-up, so t = 1 is the picture's top.
        emitPrimitiveAround(GL_TRIANGLE_FAN, [&] {
            emitTexCoord(0, 1);
            emitVertex(Point3{x1, y1, 0});
            emitTexCoord(0, 0);
            emitVertex(Point3{x1, y2, 0});
            emitTexCoord(1, 0);
            emitVertex(Point3{x2, y2, 0});
            emitTexCoord(1, 1);
            emitVertex(Point3{x2, y1, 0});
        });
    }
    if (!opaque) glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}

void unloadImage(Image& image) {
    if (detail::ImageSlot* slot = detail::slotOf(detail::content.images, image.id)) {
        if (slot->uploaded) glDeleteTextures(1, &slot->texture);
        const std::uint32_t generation = slot->generation;
        *slot = detail::ImageSlot{};
        slot->generation = generation;  // the next image in this slot gets the next generation
    }
    image = Image{};
}

}  // namespace quorvane
