/*
 * Writes an RGB buffer to a PNG file through libpng. The file handle and the row table are set up
 * before the setjmp, so the jump back on an error skips no destructor and both are released on
 * return.
 */
#include "shell/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace quorvane::detail {

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A failed first allocation leaves info null as well, so the one test below covers both.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // Each entry points into the caller's buffer, nothing is copied: at width 2, row 1 starts at
    // byte 6.
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3);
    // libpng reports a failure by a jump back here, across its own C frames only.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here; release keeps the
    // destructor from closing the handle twice.
    return std::fclose(file.release()) == 0;
}

}  // namespace quorvane::detail
