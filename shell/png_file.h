// Internal to the libraries: the PNG writer of saveScreenshot and the
// gallery, 8-bit RGB through libpng.
#pragma once

#include <string>

namespace quorvane::detail {

// Writes width x height RGB pixels (3 bytes each, rows top to bottom) as a
// PNG, all at once: the picture is written beside path and then renamed over
// it, so path holds the old file or the new one, whole, at every moment (a
// process killed while writing, or a full disk, leaves the old one). A path
// that is not a regular file (a folder, a link, a device) is left alone.
// Returns false with the reason in why.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb, std::string& why);
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb);

}  // namespace quorvane::detail
