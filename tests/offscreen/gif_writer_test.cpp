// The GIF writer's file is exactly what encoding every frame over the one
// before it gives, also for frames that come again over the same picture
// and for one shown longer than the others.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offscreen/record/gif_writer.h"

using namespace quorvane::record;

namespace {

Image pattern(int seed) {
    Image image;
    image.width = 24;
    image.height = 10;
    image.rgb.resize(24 * 10 * 3);
    for (std::size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = static_cast<std::uint8_t>((static_cast<int>(i / 3 % 24) < 6 + 4 * seed) ? 40 * seed : 200 + (i % 3));
    return image;
}

struct Shown {
    const Image* image;
    std::int64_t ms;
};

// The writer's file for frames shown at their times, the last until end.
std::vector<std::uint8_t> written(const std::vector<Shown>& frames, std::int64_t end) {
    const int fd = memfd_create("gif", 0);
    EXPECT_GE(fd, 0);
    GifWriter writer;
    std::string why;
    EXPECT_TRUE(writer.open(dup(fd), why)) << why;
    for (const Shown& f : frames) EXPECT_TRUE(writer.add(view(*f.image), f.ms, why)) << why;
    EXPECT_TRUE(writer.close(end, why)) << why;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
    EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return bytes;
}

std::vector<std::uint8_t> encoded(const Image* before, const Image& after, int delay) {
    GifWriter::Encoded e = encodeGifFrame(before, after, delay);
    EXPECT_TRUE(e.error.empty()) << e.error;
    return e.bytes;
}

}  // namespace

TEST(GifWriter, FramesThatComeAgainHaveTheBytesOfEncodingEachFrame) {
    const Image a = pattern(1), b = pattern(2), c = pattern(3);
    // a b a b: the second a-to-b repeats the first; c b: b over another
    // picture; a b for 3 hundredths: shown longer; then a b repeated again.
    const std::vector<Shown> frames = {{&a, 0},   {&b, 20},  {&a, 40},  {&b, 60},  {&c, 80},
                                       {&b, 100}, {&a, 120}, {&b, 140}, {&a, 170}, {&b, 190}};
    const std::int64_t end = 210;
    const std::vector<std::uint8_t> file = written(frames, end);

    // What encoding every frame, over the one before it, gives.
    std::vector<std::uint8_t> frameBytes;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::int64_t next = i + 1 < frames.size() ? frames[i + 1].ms : end;
        const int delay = static_cast<int>((next + 5) / 10 - (frames[i].ms + 5) / 10);
        const std::vector<std::uint8_t> e = encoded(i == 0 ? nullptr : frames[i - 1].image, *frames[i].image, delay);
        frameBytes.insert(frameBytes.end(), e.begin(), e.end());
    }
    // The file's start (header, screen, loop) is that of any GIF of this size.
    const std::vector<std::uint8_t> one = written({{&a, 0}}, 20);
    const std::size_t start = one.size() - encoded(nullptr, a, 2).size() - 1;
    ASSERT_EQ(file.size(), start + frameBytes.size() + 1);
    EXPECT_TRUE(std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(start), file.begin()));
    EXPECT_TRUE(std::equal(frameBytes.begin(), frameBytes.end(), file.begin() + static_cast<std::ptrdiff_t>(start)));
    EXPECT_EQ(file.back(), 0x3B);  // the trailer
}
