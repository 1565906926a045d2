// Internal to the libraries: the PNG writer of saveScreenshot and the
// gallery, 8-bit RGB through libpng.
#pragma once

#include <string>

namespace quorvane::detail {

// Writes width x height RGB pixels (3 bytes each, rows top to bottom) as a PNG.
// Returns false if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb);

}  // namespace quorvane::detail
