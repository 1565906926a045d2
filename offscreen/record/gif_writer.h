// An animated GIF written frame by frame through giflib, its frames encoded
// on worker threads and written in order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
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
// do), giflib's median-cut quantiser otherwise. The bytes depend only on the
// frames and their times, not on how many threads encode them or when.
//
// A frame drawn over the same picture as an earlier one, equal to that one
// and shown as long, has the same bytes: they are written again rather than
// encoded again (a scene that loops, or stands still, is encoded once a
// loop). Pictures are told apart by a 128-bit XXH3 hash of their pixels.
class GifWriter {
public:
    GifWriter();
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
    using Frame = std::shared_ptr<const Image>;
    struct Job {
        Frame before, after;  // before: what is shown under it, or null; let go once encoded
        int delay = 0;
        bool done = false;
        Encoded result;
        std::shared_ptr<Job> same;  // an earlier job with the same bytes, written again instead
    };
    // A picture's hash; Picture{} stands for no picture (under the first frame).
    struct Picture {
        std::uint64_t low = 0, high = 0;
        bool operator<(const Picture& o) const { return std::tie(low, high) < std::tie(o.low, o.high); }
    };
    using Key = std::tuple<Picture, Picture, int>;  // shown over, the frame, its delay

    static int hundredths(std::int64_t milliseconds) { return static_cast<int>((milliseconds + 5) / 10); }
    bool submit(const Frame& frame, Picture picture, int delay, std::string& why);
    void remember(const Key& key, const std::shared_ptr<Job>& job);
    // Writes the finished frames in order, waiting while more than keep are not written.
    bool writeFinished(std::size_t keep, std::string& why);
    static int toBuffer(GifFileType* gif, const unsigned char* data, int length);
    bool flush(std::string& why);
    void work();
    void stopWorkers();

    GifFileType* gif_ = nullptr;  // writes the file's header and trailer into out_
    int fd_ = -1;
    int width_ = 0, height_ = 0;
    bool started_ = false;
    Frame pending_, shown_;  // the frame whose time on screen is not known yet; the last one stored
    Picture pendingPicture_, shownPicture_;
    std::vector<std::shared_ptr<Image>> frames_;  // every frame's memory, for use again
    std::int64_t pendingTime_ = 0, firstTime_ = 0;
    int lastDelay_ = 0;
    int written_ = 0, quantised_ = 0;
    std::vector<std::uint8_t> out_;  // bytes not yet written to fd_
    // Jobs by what they encode, for frames that come again; the oldest are
    // forgotten once their bytes pass CacheBytes.
    static constexpr std::size_t CacheBytes = 16u << 20;
    std::map<Key, std::shared_ptr<Job>> encoded_;
    std::deque<Key> encodedOrder_;
    std::size_t encodedBytes_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Job>> queue_;    // waiting for a worker
    std::deque<std::shared_ptr<Job>> inOrder_;  // submitted, not yet written
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// gif_frame.cpp: frame after as it goes into a GIF shown over before (null:
// the first frame): the rectangle that changed, its palette and LZW data
// through giflib, preceded by a graphic control extension with delay in
// hundredths.
GifWriter::Encoded encodeGifFrame(const Image* before, const Image& after, int delay);
// giflib's text for one of its error codes.
std::string gifReason(int code);

}  // namespace quorvane::record
