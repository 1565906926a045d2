// The gallery's PNG writer: 8-bit RGB through libpng.
#pragma once

#include <string>

// Writes width x height RGB pixels (3 bytes each, rows top to bottom) as a PNG.
// Returns false if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb);
