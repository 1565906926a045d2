// Pictures decoded with libpng and libjpeg (libjpeg-turbo), on the desktop
// and off-screen. Everything about a file is checked against what it can
// hold before memory is given to its pixels, so a file that claims a huge
// picture costs nothing.
#include "draw/image_files.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// libjpeg's header needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "draw/files.h"

namespace quorvane::detail {

namespace {

constexpr long long MaxSide = 65536;

// Why a picture of width x height pixels cannot be had, or "".
std::string sizeRefused(long long width, long long height) {
    if (width < 1 || height < 1) return "it claims a picture of " + std::to_string(width) + " x " +
                                        std::to_string(height) + " pixels, which has none";
    if (width > MaxSide || height > MaxSide || width * height > ImageMaxPixels)
        return "its picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than the " + std::to_string(ImageMaxPixels) +
               " (8192 x 8192) a picture may have: scale it down";
    return "";
}

std::string tooShort(long long width, long long height, std::size_t size) {
    return "it claims a picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, which its " + sizeText(size) + " cannot hold: the file is damaged or cut short";
}

// ---- PNG, through libpng's simplified API --------------------------------------------

bool decodePng(const unsigned char* data, std::size_t size, Pixels& out, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        why = std::string("it is not a PNG file libpng can read (") + image.message + ")";
        return false;
    }
    const long long width = image.width, height = image.height;
    why = sizeRefused(width, height);
    // Each row is a filter byte and at least a bit a pixel before it is
    // compressed, and deflate compresses at most 1032 to 1.
    const unsigned long long least = static_cast<unsigned long long>(height) * (1 + (width + 7) / 8);
    if (why.empty() && least > static_cast<unsigned long long>(size) * 1032 + 1032) why = tooShort(width, height, size);
    if (!why.empty()) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
    // A negative stride: the bottom row first in memory, as OpenGL reads rows.
    const auto stride = -static_cast<png_int_32>(width * 4);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), stride, nullptr)) {
        why = std::string("its pixels could not be read: ") + image.message;
        png_image_free(&image);
        out = Pixels{};
        return false;
    }
    png_image_free(&image);  // done already after a successful read; harmless again
    return true;
}

// ---- JPEG, through libjpeg ------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg's callbacks get a pointer to it
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Warnings are only warnings, except those of data that ends before the
// picture does, which libjpeg would fill with grey and go on.
void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpegFailed(info);
}

// A progressive file may hold any number of scans; each costs a pass over
// the whole picture. More than any encoder writes is refused.
constexpr int MaxScans = 1000;
void jpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "it has more than %d scans", MaxScans);
        std::longjmp(errors->escape, 1);
    }
}

// The two steps libjpeg may leave by longjmp, each kept apart so that
// nothing with a destructor lives between its setjmp and a longjmp.
bool jpegHeader(jpeg_decompress_struct& info, JpegErrors& errors, const unsigned char* data, std::size_t size) {
    if (setjmp(errors.escape) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    return true;
}

// Into out, whose pixels the caller has made room for.
bool jpegPixels(jpeg_decompress_struct& info, JpegErrors& errors, Pixels& out) {
    if (setjmp(errors.escape) != 0) return false;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        // Bottom row first in memory, as OpenGL reads rows.
        JSAMPROW row = out.rgba.data() + (static_cast<std::size_t>(out.height) - 1 - info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Why the picture the header describes is refused, or "".
std::string jpegRefused(const jpeg_decompress_struct& info, std::size_t size) {
    const long long width = info.image_width, height = info.image_height;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return "it is a CMYK JPEG (made for print): save it as an RGB JPEG or a PNG";
    std::string refused = sizeRefused(width, height);
    if (!refused.empty()) return refused;
    // Every block of every component takes at least a bit, and each MCU (the
    // pixels of the largest sampling, at most 32 x 32) holds at least one.
    const long long mcuWidth = 8LL * info.max_h_samp_factor, mcuHeight = 8LL * info.max_v_samp_factor;
    if (mcuWidth < 8 || mcuHeight < 8) return "it is a damaged JPEG file (no sampling factors)";
    const unsigned long long mcus = static_cast<unsigned long long>((width + mcuWidth - 1) / mcuWidth) *
                                    static_cast<unsigned long long>((height + mcuHeight - 1) / mcuHeight);
    if (mcus > 8ull * size) return tooShort(width, height, size);
    return "";
}

bool decodeJpeg(const unsigned char* data, std::size_t size, Pixels& out, std::string& why) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::memset(&info, 0, sizeof info);
    errors.message[0] = '\0';
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    bool read = jpegHeader(info, errors, data, size);
    if (read) {
        why = jpegRefused(info, size);
        if (!why.empty()) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        info.progress = &progress;
        out.width = static_cast<int>(info.image_width);
        out.height = static_cast<int>(info.image_height);
        out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
        read = jpegPixels(info, errors, out);
    }
    jpeg_destroy_decompress(&info);
    if (read) return true;
    out = Pixels{};
    why = std::string("it is a damaged JPEG file (") + errors.message + ")";
    return false;
}

}  // namespace

bool decodePicture(const unsigned char* data, std::size_t size, Pixels& pixels, std::string& why) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) return decodePng(data, size, pixels, why);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return decodeJpeg(data, size, pixels, why);
    why = size == 0 ? "the file is empty" : "it is neither a PNG nor a JPEG file";
    return false;
}

bool readPicture(const char* path, Pixels& pixels, std::string& why) {
    std::vector<unsigned char> bytes;
    return readFile(path, ImageFileLimit, bytes, why) && decodePicture(bytes.data(), bytes.size(), pixels, why);
}

}  // namespace quorvane::detail
