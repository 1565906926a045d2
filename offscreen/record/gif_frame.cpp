// One GIF frame's bytes: the rectangle that changed, its palette and giflib's
// LZW data, as the writer puts them in the file.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "offscreen/record/gif_writer.h"

namespace quorvane::record {

std::string gifReason(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

namespace {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The first byte at which a and b differ, or n; eight bytes a step.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The last byte at which a and b differ; they must differ somewhere.
std::size_t lastDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = n;
    for (; i >= 8; i -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i - 8, 8);
        std::memcpy(&y, b + i - 8, 8);
        if (x != y) break;
    }
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i - 1;
}

// The bounding box of the pixels that differ between two pictures of one size.
Rect changed(const Image& before, const Image& after) {
    const int w = after.width, h = after.height;
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = before.rgb.data() + static_cast<std::size_t>(y) * row;
        const std::uint8_t* b = after.rgb.data() + static_cast<std::size_t>(y) * row;
        const std::size_t first = firstDifference(a, b, row);
        if (first == row) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, static_cast<int>(first / 3));
        right = std::max(right, static_cast<int>(lastDifference(a, b, row) / 3));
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

// The palette indices of rectangle r of image, with its exact colours; false
// if it has more than 256.
bool exactColours(const Image& image, const Rect& r, GifPixelType* indices, ColourTable& table) {
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* row = image.rgb.data() + (static_cast<std::size_t>(r.top + y) * image.width + r.left) * 3;
        GifPixelType* out = indices + static_cast<std::size_t>(y) * r.width;
        // Run by run: the viewer's pictures are long runs of one colour.
        for (int x = 0; x < r.width;) {
            const std::uint8_t* p = row + 3 * x;
            const int index = table.index((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
            if (index < 0) return false;
            // The run goes on while each byte equals the one a pixel before it.
            const int end =
                x + 1 + static_cast<int>(firstDifference(p, p + 3, static_cast<std::size_t>(r.width - x - 1) * 3) / 3);
            std::memset(out + x, index, static_cast<std::size_t>(end - x));
            x = end;
        }
    }
    return true;
}

// giflib writes through this into memory (GifFileType::UserData).
int toMemory(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

}  // namespace

GifWriter::Encoded encodeGifFrame(const Image* before, const Image& after, int delay) {
    GifWriter::Encoded encoded;
    const Rect r = before != nullptr ? changed(*before, after) : Rect{0, 0, after.width, after.height};
    const std::size_t count = static_cast<std::size_t>(r.width) * r.height;
    static std::vector<GifPixelType> indices;  // every one is written below; kept for the next frame
    if (indices.size() < count) indices.resize(count);
    ColourTable table;
    ColorMapObject* map = nullptr;
    if (exactColours(after, r, indices.data(), table)) {
        map = GifMakeMapObject(paletteSize(table.colours.size()), nullptr);
        if (map == nullptr) {
            encoded.error = "out of memory";
            return encoded;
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
            const std::uint8_t* p = after.rgb.data() + (static_cast<std::size_t>(r.top + y) * after.width + r.left) * 3;
            for (int x = 0; x < r.width; ++x, p += 3) {
                const std::size_t i = static_cast<std::size_t>(y) * r.width + x;
                red[i] = p[0];
                green[i] = p[1];
                blue[i] = p[2];
            }
        }
        map = GifMakeMapObject(256, nullptr);
        int size = 256;
        if (map == nullptr ||
            GifQuantizeBuffer(static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), &size, red.data(),
                              green.data(), blue.data(), indices.data(), map->Colors) == GIF_ERROR) {
            GifFreeMapObject(map);
            encoded.error = "cannot reduce the frame to 256 colours";
            return encoded;
        }
        encoded.quantised = true;
    }

    // A GIF of its own in memory: the frame's bytes are what giflib writes
    // after the screen descriptor (its header, dropped) and before the
    // trailer EGifCloseFile adds.
    int error = 0;
    GifFileType* gif = EGifOpen(&encoded.bytes, toMemory, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        encoded.error = gifReason(error);
        return encoded;
    }
    EGifSetGifVersion(gif, true);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    bool ok = EGifPutScreenDesc(gif, after.width, after.height, 8, 0, nullptr) != GIF_ERROR;
    if (ok) {
        encoded.bytes.clear();
        encoded.bytes.reserve(count / 4 + 1024);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR &&
             EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, map) != GIF_ERROR &&
             EGifPutLine(gif, indices.data(), static_cast<int>(count)) != GIF_ERROR;
    }
    if (!ok) encoded.error = gifReason(gif->Error);
    const std::size_t frameBytes = encoded.bytes.size();
    EGifCloseFile(gif, &error);
    encoded.bytes.resize(frameBytes);
    GifFreeMapObject(map);
    return encoded;
}

}  // namespace quorvane::record
