// The fixed sample the sine, cosine and square root tests check against
// glibc's bits, and the hash they are compared by. bench/exhaustive_math.cpp
// writes the expected hashes (tests/unit/fmath_expected.h) from glibc with the
// same functions, so the test and the tool cannot drift apart.
#pragma once

#include <cstdint>
#include <cstring>

namespace fmath_sample {

// Float inputs in blocks of BlockSize:
// - "patterns": 2^20 bit patterns spread over all 2^32 (every exponent, so
//   half of them huge angles, subnormals, infinities and NaNs among them);
// - "angles": every 1024th float from 0 up to 8 pi, each with both signs: the
//   angles scenes turn by.
constexpr int BlockSize = 1 << 14;
constexpr int PatternBlocks = 64;
constexpr std::uint32_t EightPiBits = 0x41C90FDB;
constexpr int AngleCount = 2 * static_cast<int>(EightPiBits / 1024 + 1);
constexpr int AngleBlocks = (AngleCount + BlockSize - 1) / BlockSize;

inline float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// splitmix32: input i of "patterns".
inline float pattern(int i) {
    std::uint32_t z = static_cast<std::uint32_t>(i) * 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return fromBits(z ^ (z >> 16));
}

inline float angle(int i) { return fromBits((static_cast<std::uint32_t>(i) / 2) * 1024u | (i % 2 == 1 ? 0x80000000u : 0u)); }

// Ellipse angles: theta = i * 2 pi / count for i = 0 .. count-1, exactly as
// makeEllipsePoints computes them, for count 1 .. EllipseCounts, in blocks of
// EllipseBlockCounts counts; and the boxes of the face's and the examples'
// ellipses, whose points are checked at each of them.
constexpr int EllipseCounts = 600;
constexpr int EllipseBlockCounts = 25;
constexpr int EllipseBlocks = EllipseCounts / EllipseBlockCounts;
inline double ellipseAngle(int i, int count) { return i * 6.283185307179586 / count; }
struct Box {
    float x1, y1, x2, y2;
};
constexpr Box EllipseBoxes[] = {{-200, 200, 200, -200}, {-100, 130, -10, -100}, {-70, 50, -30, -50},
                                {30, 130, 120, -100},   {90, 50, 50, -50},      {-120, -40, 120, -150},
                                {-200, 130, -60, 0},    {60, -60, 260, -180},   {-200, -60, -60, -190}};

// FNV-1a over the result bits; every NaN counts as one value, since a NaN's
// bits are the processor's, not the library's.
struct Hash {
    std::uint64_t h = 0xCBF29CE484222325u;
    void byte(unsigned b) { h = (h ^ b) * 0x100000001B3u; }
    void add(float f) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        if (f != f) b = 0x7FC00000u;
        for (int k = 0; k < 4; ++k) byte((b >> (8 * k)) & 0xFFu);
    }
    void add(double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        if (d != d) b = 0x7FF8000000000000u;
        for (int k = 0; k < 8; ++k) byte(static_cast<unsigned>(b >> (8 * k)) & 0xFFu);
    }
};

// The hash of f over block b of "patterns" or "angles".
template <class F>
std::uint64_t patternBlock(F f, int b) {
    Hash h;
    for (int i = b * BlockSize; i < (b + 1) * BlockSize; ++i) h.add(f(pattern(i)));
    return h.h;
}
template <class F>
std::uint64_t angleBlock(F f, int b) {
    Hash h;
    for (int i = b * BlockSize; i < (b + 1) * BlockSize && i < AngleCount; ++i) h.add(f(angle(i)));
    return h.h;
}
// The hash of f(theta) over the ellipse angles of block b's counts.
template <class F>
std::uint64_t ellipseBlock(F f, int b) {
    Hash h;
    for (int count = b * EllipseBlockCounts + 1; count <= (b + 1) * EllipseBlockCounts; ++count)
        for (int i = 0; i < count; ++i) h.add(f(ellipseAngle(i, count)));
    return h.h;
}

// The hash of the points points(box, count, out) writes for every box, over
// block b's counts (out holds EllipseCounts points of x, y, z).
template <class Points>
std::uint64_t ellipsePointsBlock(Points points, int b) {
    Hash h;
    static float out[EllipseCounts * 3];
    for (int count = b * EllipseBlockCounts + 1; count <= (b + 1) * EllipseBlockCounts; ++count)
        for (const Box& box : EllipseBoxes) {
            points(box, count, out);
            for (int k = 0; k < count * 3; ++k) h.add(out[k]);
        }
    return h.h;
}

}  // namespace fmath_sample
