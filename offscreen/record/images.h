// Pictures of frames and the files they go to: PNG through libpng, animated
// GIF through giflib.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct GifFileType;

namespace quorvane::record {

// An RGB picture, 8 bits a channel, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// Turns a read-back (RGB rows from the bottom, as OpenGL gives them) into an Image.
Image fromReadBack(const std::uint8_t* rgb, int width, int height);

// Writes image as a PNG to an open file; false (with errno's reason in why) on failure.
bool writePng(const Image& image, std::FILE* file, std::string& why);

// An animated GIF that loops for ever, written frame by frame. Each frame is
// shown until the next one's time; times are carried in hundredths of a
// second so the total stays right for periods that are not whole hundredths,
// and a frame that would be shown for less than half a hundredth is left out,
// as no screen would show it. Each frame stores only the rectangle that
// changed, with its own palette: its exact colours when it has 256 or fewer
// (the viewer's pictures do), giflib's median-cut quantiser otherwise.
class GifWriter {
public:
    GifWriter();
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Starts the file at an open descriptor, which the writer then owns.
    bool open(int fd, std::string& why);
    // Adds the frame drawn at time milliseconds. All frames must be one size.
    bool add(Image&& image, std::int64_t milliseconds, std::string& why);
    // Ends the file; nextMilliseconds is when the frame after the last would
    // have come (how long the last frame is shown), or -1 if unknown.
    bool close(std::int64_t nextMilliseconds, std::string& why);

    int width() const { return width_; }
    int height() const { return height_; }
    // Frames stored, and how many of them were reduced to 256 colours.
    int framesWritten() const { return written_; }
    int framesQuantised() const { return quantised_; }

private:
    bool emit(const Image& image, int hundredths, std::string& why);
    static int hundredths(std::int64_t milliseconds) { return static_cast<int>((milliseconds + 5) / 10); }

    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0;
    bool havePending_ = false;
    Image pending_;
    std::int64_t pendingTime_ = 0, firstTime_ = 0, lastDelay_ = 0;
    Image shown_;  // what the GIF shows after the frames written so far
    std::vector<std::uint8_t> indices_;  // a frame's palette indices, kept between frames
    bool haveShown_ = false;
    int written_ = 0, quantised_ = 0;
};

}  // namespace quorvane::record
