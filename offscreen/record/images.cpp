/*
 * Writes pictures in memory to PNG files and reads them back. Both kinds of picture are written
 * through the ImageView overload of writePng, which gives libpng one pointer per row, so a
 * bottom-up read-back comes out upright without being copied. Writing handles libpng's errors by
 * longjmp, while reading uses its simplified API, which returns them.
 */
#include "offscreen/record/images.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace quorvane::record {

ImageView view(const Image& image) {
    return ImageView{image.rgb.data(), image.width, image.height, static_cast<std::ptrdiff_t>(image.width) * 3};
}

// Starts at the last stored row and steps backwards: for 4 x 3 pixels a row is 12 bytes, so row 0
// is at rgb + 24 and row 2 at rgb. With no rows the pointer stays at rgb.
ImageView fromReadBack(const std::uint8_t* rgb, int width, int height) {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(width) * 3;
    return ImageView{height > 0 ? rgb + (height - 1) * row : rgb, width, height, -row};
}

namespace {

// The error pointer is writePng's why. libpng does not allow an error handler to return, hence the
// jump to the setjmp in writeRows.
void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

namespace {

// libpng reports errors by longjmp: nothing here may need a destructor.
bool writeRows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytepp rows) {
    // Returns 0 when first called and 1 after pngError jumps back. The row vector belongs to the
    // caller, out of the jump's way.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Frames are flat colours: fast compression loses little here.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, rows, static_cast<png_uint_32>(height));
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(const Image& image, std::FILE* file, std::string& why) { return writePng(view(image), file, why); }

bool writePng(const ImageView& image, std::FILE* file, std::string& why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.row(y));
    const bool ok = writeRows(png, info, file, image.width, image.height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) return false;
    // Flushing brings out write errors still hidden by stdio's buffer; the file stays open for the
    // caller.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

bool savePng(const Image& image, const std::string& path, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    const bool ok = writePng(image, file, why);
    // The file is closed either way, but a failure to close is reported only if writing succeeded,
    // so the first reason is kept.
    if (std::fclose(file) != 0 && ok) {
        why = std::strerror(errno);
        return false;
    }
    return ok;
}

bool readPng(const std::string& path, Image& image, std::string& why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        why = png.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer's size from it.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        why = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace quorvane::record
