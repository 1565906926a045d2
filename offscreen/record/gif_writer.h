// An animated GIF written frame by frame through giflib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "offscreen/record/images.h"

struct GifFileType;

namespace quorvane::record {

// An animated GIF that loops for ever. Each frame is shown until the next
// one's time; times are carried in hundredths of a second so the total stays
// right for periods that are not whole hundredths, and a frame that would be
// shown for less than half a hundredth is left out, as no screen would show
// it. Each frame stores only the rectangle that changed, with its own
// palette: its exact colours when it has 256 or fewer (the viewer's pictures
// do), giflib's median-cut quantiser otherwise.
class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Starts the file at an open descriptor, which the writer then owns.
    bool open(int fd, std::string& why);
    // Adds the frame drawn at time milliseconds (copied: image may change
    // once this returns). All frames must be one size.
    bool add(const ImageView& image, std::int64_t milliseconds, std::string& why);
    // Ends the file; nextMilliseconds is when the frame after the last would
    // have come (how long the last frame is shown), or -1 if unknown.
    bool close(std::int64_t nextMilliseconds, std::string& why);

    int width() const { return width_; }
    int height() const { return height_; }
    // Frames stored, and how many of them were reduced to 256 colours (both
    // final once close has returned).
    int framesWritten() const { return written_; }
    int framesQuantised() const { return quantised_; }

    // A frame's bytes in the file: its graphic control extension and image.
    struct Encoded {
        std::vector<std::uint8_t> bytes;
        bool quantised = false;
        std::string error;  // empty: encoded
    };

private:
    static int hundredths(std::int64_t milliseconds) { return static_cast<int>((milliseconds + 5) / 10); }
    // The pending frame, shown for delay hundredths over the one shown before it.
    bool writePending(int delay, std::string& why);
    static int toBuffer(GifFileType* gif, const unsigned char* data, int length);
    bool flush(std::string& why);

    GifFileType* gif_ = nullptr;  // writes the file's header and trailer into out_
    int fd_ = -1;
    int width_ = 0, height_ = 0;
    bool started_ = false;
    // The frame whose time on screen is not known yet, and the one shown
    // under it; their memory is used again from frame to frame.
    Image pending_, shown_;
    bool hasPending_ = false, hasShown_ = false;
    std::int64_t pendingTime_ = 0, firstTime_ = 0;
    int lastDelay_ = 0;
    int written_ = 0, quantised_ = 0;
    std::vector<std::uint8_t> out_;  // bytes not yet written to fd_
};

// gif_frame.cpp: frame after as it goes into a GIF shown over before (null:
// the first frame): the rectangle that changed, its palette and LZW data
// through giflib, preceded by a graphic control extension with delay in
// hundredths.
GifWriter::Encoded encodeGifFrame(const Image* before, const Image& after, int delay);
// giflib's text for one of its error codes.
std::string gifReason(int code);

}  // namespace quorvane::record
