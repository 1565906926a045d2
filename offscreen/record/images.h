// Pictures of frames, and PNG files of them through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::record {

// An RGB picture, 8 bits a channel, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// A picture held elsewhere: RGB, 8 bits a channel, row y from the top at
// rgb + y * stride (a negative stride for rows stored from the bottom).
struct ImageView {
    const std::uint8_t* rgb = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;
    const std::uint8_t* row(int y) const { return rgb + y * stride; }
};

ImageView view(const Image& image);
// A read-back (RGB rows from the bottom, as OpenGL gives them) seen from the top, not copied.
ImageView fromReadBack(const std::uint8_t* rgb, int width, int height);

// Writes image as a PNG to an open file; false (with errno's reason in why) on failure.
bool writePng(const ImageView& image, std::FILE* file, std::string& why);
bool writePng(const Image& image, std::FILE* file, std::string& why);
// Writes image as the PNG file at path (replacing it); false with the reason in why.
bool savePng(const Image& image, const std::string& path, std::string& why);
// Reads a PNG file of any kind as 8-bit RGB (alpha dropped); false with libpng's reason in why.
bool readPng(const std::string& path, Image& image, std::string& why);

}  // namespace quorvane::record
