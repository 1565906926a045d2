// Pictures from PNG and JPEG files, drawn as textured rectangles and on
// meshes (model.h). An Image is a small value naming a picture the library
// keeps: copy it freely; unloadImage lets the picture go for every copy.
//
// loadImage reads and decodes the file at once, so a scene may load in main,
// before the window exists; the picture reaches OpenGL as a texture at its
// first draw. A relative path is taken from the working directory. A file
// that cannot be used (missing, not a PNG or JPEG, damaged, too large) is
// reported on stderr with its name and why, and gives an Image that draws
// nothing (id 0), so the scene goes on.
#pragma once

#include <cstdint>

namespace quorvane {

// Pictures larger than this many pixels (8192 x 8192) are refused when loaded.
constexpr long long ImageMaxPixels = 1LL << 26;

// A loaded picture: its size in pixels, and the library's handle for it
// (0 for a picture that failed to load or was unloaded: it draws nothing).
struct Image {
    int width = 0, height = 0;
    std::uint32_t id = 0;
};

// Reads a PNG or JPEG file (known by its first bytes, whatever its name).
Image loadImage(const char* path);
// Draws the picture in the rectangle of the z = 0 plane from (x1, y1), where
// its top-left corner goes, to (x2, y2), where its bottom-right corner goes:
// world units, or pixels where the current space is in pixels. In its own
// colours, unlit, whatever the current colour (which stays as it was), its
// transparent parts blended over what is drawn already. Leaves lighting,
// culling, blending and texturing as it found them.
void drawImage(const Image& image, float x1, float y1, float x2, float y2);
// Lets the picture go (and its texture); image and every copy of it draw nothing from then on.
void unloadImage(Image& image);

}  // namespace quorvane
