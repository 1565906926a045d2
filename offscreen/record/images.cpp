#include "offscreen/record/images.h"

#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace quorvane::record {

Image fromReadBack(const std::uint8_t* rgb, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    image.rgb.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgb.data() + static_cast<std::size_t>(y) * row,
                    rgb + static_cast<std::size_t>(height - 1 - y) * row, row);
    return image;
}

namespace {

void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

namespace {

// libpng reports errors by longjmp: nothing here may need a destructor.
bool writeRows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytepp rows) {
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

bool writePng(const Image& image, std::FILE* file, std::string& why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
    const bool ok = writeRows(png, info, file, image.width, image.height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) return false;
    if (std::fflush(file) != 0 || std::ferror(file)) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// --- GIF ----------------------------------------------------------------------------

namespace {

std::string gifReason(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The bounding box of the pixels that differ between two pictures of one size.
Rect changed(const Image& before, const Image& after) {
    const int w = after.width, h = after.height;
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = before.rgb.data() + static_cast<std::size_t>(y) * w * 3;
        const std::uint8_t* b = after.rgb.data() + static_cast<std::size_t>(y) * w * 3;
        if (std::memcmp(a, b, static_cast<std::size_t>(w) * 3) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int x0 = 0;
        while (x0 < w && std::memcmp(a + 3 * x0, b + 3 * x0, 3) == 0) ++x0;
        int x1 = w - 1;
        while (x1 > x0 && std::memcmp(a + 3 * x1, b + 3 * x1, 3) == 0) --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (bottom < 0) return Rect{0, 0, 1, 1};  // nothing changed: one pixel carries the delay
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// A small open-addressing table from 24-bit colours to palette indices.
class ColourTable {
public:
    ColourTable() { keys_.fill(Empty); }
    // The colour's index, adding it; -1 once more than 256 colours are seen.
    int index(std::uint32_t colour) {
        std::uint32_t slot = (colour * 2654435761u) >> (32 - Bits);
        while (true) {
            if (keys_[slot] == colour) return values_[slot];
            if (keys_[slot] == Empty) {
                if (colours.size() == 256) return -1;
                keys_[slot] = colour;
                values_[slot] = static_cast<int>(colours.size());
                colours.push_back(colour);
                return values_[slot];
            }
            slot = (slot + 1) & (Size - 1);
        }
    }
    std::vector<std::uint32_t> colours;

private:
    static constexpr int Bits = 10;
    static constexpr std::uint32_t Size = 1u << Bits;
    static constexpr std::uint32_t Empty = 0xffffffffu;
    std::array<std::uint32_t, Size> keys_;
    std::array<int, Size> values_{};
};

int paletteSize(std::size_t colours) {
    int size = 2;
    while (static_cast<std::size_t>(size) < colours) size *= 2;
    return size;
}

}  // namespace

GifWriter::GifWriter() = default;

GifWriter::~GifWriter() {
    if (gif_ != nullptr) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

bool GifWriter::open(int fd, std::string& why) {
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    if (gif_ == nullptr) {
        ::close(fd);
        why = gifReason(error);
        return false;
    }
    EGifSetGifVersion(gif_, true);
    return true;
}

bool GifWriter::add(Image&& image, std::int64_t milliseconds, std::string& why) {
    if (!havePending_) {
        if (written_ == 0 && !haveShown_) {
            width_ = image.width;
            height_ = image.height;
            firstTime_ = milliseconds;
            if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR) {
                why = gifReason(gif_->Error);
                return false;
            }
            // Loop for ever (the NETSCAPE2.0 application extension).
            const unsigned char loop[] = {1, 0, 0};
            if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
                EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
                why = gifReason(gif_->Error);
                return false;
            }
        }
    } else {
        const int shownFor = hundredths(milliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_);
        if (shownFor > 0) {
            if (!emit(pending_, shownFor, why)) return false;
            lastDelay_ = shownFor;
        }
    }
    pending_ = std::move(image);
    pendingTime_ = milliseconds;
    havePending_ = true;
    return true;
}

bool GifWriter::close(std::int64_t nextMilliseconds, std::string& why) {
    if (havePending_) {
        int shownFor = nextMilliseconds > pendingTime_
                           ? hundredths(nextMilliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_)
                           : 0;
        if (shownFor <= 0) shownFor = lastDelay_ > 0 ? static_cast<int>(lastDelay_) : 10;
        if (!emit(pending_, shownFor, why)) return false;
        havePending_ = false;
    }
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result == GIF_ERROR) {
        why = gifReason(error);
        return false;
    }
    return true;
}

bool GifWriter::emit(const Image& image, int delay, std::string& why) {
    const Rect r = haveShown_ ? changed(shown_, image) : Rect{0, 0, image.width, image.height};
    const std::size_t count = static_cast<std::size_t>(r.width) * r.height;
    indices_.resize(count);
    GifPixelType* const indices = indices_.data();
    ColourTable table;
    bool exact = true;
    for (int y = 0; y < r.height && exact; ++y) {
        const std::uint8_t* row = image.rgb.data() + (static_cast<std::size_t>(r.top + y) * image.width + r.left) * 3;
        GifPixelType* out = indices + static_cast<std::size_t>(y) * r.width;
        // Run by run: the viewer's pictures are long runs of one colour.
        for (int x = 0; x < r.width;) {
            const std::uint8_t* p = row + 3 * x;
            const int index = table.index((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
            if (index < 0) {
                exact = false;
                break;
            }
            int end = x + 1;
            for (const std::uint8_t* q = p + 3; end < r.width && q[0] == p[0] && q[1] == p[1] && q[2] == p[2]; q += 3)
                ++end;
            std::memset(out + x, index, static_cast<std::size_t>(end - x));
            x = end;
        }
    }
    ColorMapObject* map = nullptr;
    if (exact) {
        map = GifMakeMapObject(paletteSize(table.colours.size()), nullptr);
        if (map == nullptr) {
            why = "out of memory";
            return false;
        }
        std::memset(map->Colors, 0, sizeof(GifColorType) * static_cast<std::size_t>(map->ColorCount));
        for (std::size_t i = 0; i < table.colours.size(); ++i) {
            map->Colors[i].Red = static_cast<GifByteType>(table.colours[i] >> 16);
            map->Colors[i].Green = static_cast<GifByteType>(table.colours[i] >> 8);
            map->Colors[i].Blue = static_cast<GifByteType>(table.colours[i]);
        }
    } else {
        std::vector<GifByteType> red(count), green(count), blue(count);
        for (int y = 0; y < r.height; ++y) {
            const std::uint8_t* p = image.rgb.data() + (static_cast<std::size_t>(r.top + y) * image.width + r.left) * 3;
            for (int x = 0; x < r.width; ++x, p += 3) {
                const std::size_t i = static_cast<std::size_t>(y) * r.width + x;
                red[i] = p[0];
                green[i] = p[1];
                blue[i] = p[2];
            }
        }
        map = GifMakeMapObject(256, nullptr);
        int size = 256;
        if (map == nullptr || GifQuantizeBuffer(static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), &size,
                                                red.data(), green.data(), blue.data(), indices, map->Colors) == GIF_ERROR) {
            GifFreeMapObject(map);
            why = "cannot reduce the frame to 256 colours";
            return false;
        }
        ++quantised_;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    const bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR &&
                    EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, map) != GIF_ERROR &&
                    EGifPutLine(gif_, indices, static_cast<int>(count)) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!ok) {
        why = gifReason(gif_->Error);
        return false;
    }
    shown_.width = image.width;
    shown_.height = image.height;
    shown_.rgb.assign(image.rgb.begin(), image.rgb.end());
    haveShown_ = true;
    ++written_;
    return true;
}

}  // namespace quorvane::record
