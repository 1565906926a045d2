// Internal to the toolkit: pictures from files. On the desktop (and
// off-screen) the file is read and decoded here with libpng or libjpeg
// (image_files.cpp); in the browser the page's own decoder has decoded it when
// the page loaded, and the web layer hands the pixels over (web/).
#pragma once

#include <cstddef>
#include <string>

#include "draw/content_state.h"

namespace quorvane::detail {

// Picture files larger than this are refused before they are read.
constexpr std::size_t ImageFileLimit = std::size_t(256) << 20;

// The picture in the file at path, decoded. False, with why in plain words,
// when it cannot be had.
bool readPicture(const char* path, Pixels& pixels, std::string& why);

// A PNG or JPEG file held in memory, decoded: told apart by its first bytes.
// Refused before anything is allocated for it: a picture of more than
// ImageMaxPixels pixels or a side over 65536, or one whose size the file
// is too short to hold (a PNG's rows compress at most 1032 to 1; a JPEG
// needs at least a bit for each block of 8 x 8 pixels). A file that ends
// before its last row, or whose data is damaged, is refused too.
bool decodePicture(const unsigned char* data, std::size_t size, Pixels& pixels, std::string& why);

}  // namespace quorvane::detail
