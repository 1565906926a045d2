/*
 * Writes an RGB image, three bytes per pixel in rows from the top, to disk as a PNG. The whole
 * file is built in memory first: rows are filtered, the result is compressed and given its zlib
 * header and checksum, and three chunks are framed with their lengths and CRCs. Only then is the
 * output opened, so a failed open costs nothing but the work. The compressor sends all its output
 * through one bit packer, which must be flushed once at the end to release the last partial byte.
 */
#include "png.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Deflate with the fixed Huffman codes and LZ77 matches: the gallery's flat
// fills turn into long runs, so this keeps pages small without zlib.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}

    // Extra bits and block headers go least significant bit first.
    void bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i) put((value >> i) & 1u);
    }
    // Huffman codes go most significant bit first.
    void code(unsigned value, int length) {
        for (int i = length - 1; i >= 0; --i) put((value >> i) & 1u);
    }
    // Pads a partial byte with zero bits. With no bits pending it adds nothing, so a final call on
    // a byte boundary is harmless.
    void flush() {
        if (used_ > 0) out_.push_back(static_cast<unsigned char>(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    // Fills each byte from its lowest bit upward; the eighth bit pushes the byte out and resets
    // the accumulator.
    void put(unsigned bit) {
        acc_ |= bit << used_;
        if (++used_ == 8) flush();
    }
    Bytes& out_;
    unsigned acc_ = 0;
    int used_ = 0;
};

// Takes byte values 0 to 255, the end marker 256 and the length symbols above it. Symbol 65
// becomes 0x71 in 8 bits; 256 becomes seven zero bits.
void literal(BitWriter& w, unsigned symbol) {
    if (symbol < 144) w.code(0x30 + symbol, 8);
    else if (symbol < 256) w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.code(symbol - 256, 7);
    else w.code(0xC0 + symbol - 280, 8);
}

constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                          193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs length 3 to 258 and distance 1 to 32768. Length 20 picks base 19, so symbol 269 with extra
// value 1 in 2 bits; distance 100 picks base 97, so code 13 with extra value 3 in 5 bits.
void match(BitWriter& w, int length, int distance) {
    // Searching from the top gives 258 its own symbol with no extra bits, ahead of the 227 entry.
    int l = 28;
    while (LengthBase[l] > length) --l;
    literal(w, 257 + l);
    w.bits(length - LengthBase[l], LengthExtra[l]);
    int d = 29;
    while (DistBase[d] > distance) --d;
    w.code(d, 5);
    w.bits(distance - DistBase[d], DistExtra[d]);
}

Bytes deflate(const Bytes& in) {
    constexpr int Window = 32768, MinMatch = 3, MaxMatch = 258, MaxChain = 64;
    constexpr int HashBits = 15;
    const int n = static_cast<int>(in.size());
    // head holds the newest position for each hash and prev links it to the older ones; -1 ends a
    // chain.
    std::vector<int> head(1 << HashBits, -1), prev(n, -1);
    auto hash = [&](int i) {
        return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & ((1 << HashBits) - 1);
    };
    auto insert = [&](int i) {
        // The hash reads three bytes, so the last two positions are never entered.
        if (i + MinMatch > n) return;
        const int h = hash(i);
        prev[i] = head[h];
        head[h] = i;
    };

    Bytes out;
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // with the fixed codes
    int i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + MinMatch <= n) {
            int chain = MaxChain;
            // Positions fall along a chain, so the first one outside the window ends the search.
            // Different triples can share a hash, hence the byte comparison from zero.
            for (int j = head[hash(i)]; j >= 0 && i - j <= Window && chain-- > 0; j = prev[j]) {
                int length = 0;
                while (length < MaxMatch && i + length < n && in[j + length] == in[i + length]) ++length;
                // Strictly longer only: among equal lengths the nearest, found first, wins. A
                // match may run past i into itself: ten equal bytes become one literal and a match
                // of length 9 at distance 1.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - j;
                    if (length == MaxMatch) break;
                }
            }
        }
        if (bestLength >= MinMatch) {
            match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later data can refer to them.
            // Inserting after the search keeps every distance at least 1.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            literal(w, in[i]);
            insert(i);
            ++i;
        }
    }
    literal(w, 256);
    w.flush();
    return out;
}

// Inverting on entry and exit lets an earlier result be passed as crc to continue over more data.
std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction yields an all-ones mask when the low bit is set, otherwise zero, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        // Reducing both sums at every byte keeps them under 65521, so each fits its 16-bit half of
        // the result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the CRC also covers the four type characters, so start
// is taken after the length is written.
void chunk(Bytes& file, const char* type, const Bytes& data) {
    put32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32(file, crc32(file.data() + start, file.size() - start));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20, 10 the
// estimate is 20, so b is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Each row gets the filter whose output bytes, read as signed, sum smallest:
// the usual choice, and it turns flat areas into runs of zeros.
Bytes filterRows(int width, int height, const unsigned char* rgb) {
    const int stride = width * 3;
    // Stands in for the row above the first one.
    const std::vector<unsigned char> zeros(stride, 0);
    Bytes out;
    Bytes row(stride);
    for (int y = 0; y < height; ++y) {
        const unsigned char* cur = rgb + static_cast<std::size_t>(y) * stride;
        const unsigned char* up = y > 0 ? cur - stride : zeros.data();
        int bestFilter = 0;
        long bestCost = -1;
        Bytes best;
        for (int filter = 0; filter < 5; ++filter) {
            long cost = 0;
            for (int x = 0; x < stride; ++x) {
                // Neighbours come from the unfiltered pixels, three bytes back for the same
                // channel; those left of the row count as zero.
                const int a = x >= 3 ? cur[x - 3] : 0, b = up[x], c = x >= 3 ? up[x - 3] : 0;
                int predicted = 0;
                if (filter == 1) predicted = a;
                if (filter == 2) predicted = b;
                if (filter == 3) predicted = (a + b) / 2;
                if (filter == 4) predicted = paeth(a, b, c);
                row[x] = static_cast<unsigned char>(cur[x] - predicted);
                // The difference wraps modulo 256, so 255 stands for -1 and costs 1.
                cost += row[x] < 128 ? row[x] : 256 - row[x];
            }
            // The negative start makes filter 0 the first candidate; on a tie the lower filter
            // number stays.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                best = row;
            }
        }
        out.push_back(static_cast<unsigned char>(bestFilter));
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb) {
    const Bytes raw = filterRows(width, height, rgb);

    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

    Bytes zlib = {0x78, 0x01};
    const Bytes packed = deflate(raw);
    zlib.insert(zlib.end(), packed.begin(), packed.end());
    // The checksum is over the filtered rows before compression, not over the packed bytes.
    put32(zlib, adler32(raw));

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlib);
    chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so that it runs even after a short write; its result matters because
    // buffered data may only fail to reach the disk there.
    return std::fclose(f) == 0 && written;
}
