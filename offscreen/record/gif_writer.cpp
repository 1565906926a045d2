/*
 * Turns pictures handed over one at a time into a looping GIF, with the calling thread keeping the
 * order and worker threads doing the encoding. A picture given to add waits until a later time
 * tells how long it was shown; submit then makes it a job against the picture stored before it.
 * writeFinished moves finished jobs from the front of inOrder_ into out_, and flush sends out_ to
 * the descriptor. Both queues, stopping_ and the handing over of results are guarded by mutex_.
 * open comes before add, and close ends the file.
 */
#include "offscreen/record/gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>
// Inlined: the recorder needs no xxhash library at run time.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace quorvane::record {

GifWriter::GifWriter() = default;

// The workers go first because they use the queues and the mutex. After a successful close, gif_
// and fd_ are already cleared and nothing is released twice; otherwise the trailer lands in out_
// and is dropped with it.
GifWriter::~GifWriter() {
    stopWorkers();
    if (gif_ != nullptr) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
    if (fd_ >= 0) ::close(fd_);
}

// giflib's output callback: UserData is the writer that open passed to EGifOpen, and returning the
// full length reports success.
int GifWriter::toBuffer(GifFileType* gif, const GifByteType* data, int length) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    writer->out_.insert(writer->out_.end(), data, data + length);
    return length;
}

bool GifWriter::open(int fd, std::string& why) {
    // Taken before anything can fail, so the destructor closes the descriptor even when open
    // returns false.
    fd_ = fd;
    int error = 0;
    gif_ = EGifOpen(this, toBuffer, &error);
    if (gif_ == nullptr) {
        why = gifReason(error);
        return false;
    }
    EGifSetGifVersion(gif_, true);
    return true;
}

bool GifWriter::flush(std::string& why) {
    std::size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as EIO.
            why = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
    return true;
}

bool GifWriter::add(const ImageView& image, std::int64_t milliseconds, std::string& why) {
    if (!started_) {
        started_ = true;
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
        // hardware_concurrency may return 0 when the count is unknown; one worker is then started.
        const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    } else {
        // Both times are rounded from the first frame, so rounding errors do not add up: frames at
        // 0, 17, 33 and 50 ms round to 0, 2, 3 and 5, giving delays 2, 1 and 2, where rounding
        // each gap alone would give 2, 2 and 2.
        const int shownFor = hundredths(milliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_);
        // At 0 the pending frame is simply replaced below: with frames at 0 and 4 ms, the second
        // takes the place of the first.
        if (shownFor > 0) {
            if (!submit(pending_, pendingPicture_, shownFor, why)) return false;
            lastDelay_ = shownFor;
        }
    }
    // A frame's memory is used again once no job and no frame to come needs
    // it: no fresh pages to fault in and clear for every frame.
    std::shared_ptr<Image> copy;
    // pending_, shown_ and unfinished jobs hold references of their own, so a picture still needed
    // counts above one.
    for (const std::shared_ptr<Image>& frame : frames_) {
        // Only this list holds it, and only this thread hands frames out.
        if (frame.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);  // after the last job's reads of it
            copy = frame;
            break;
        }
    }
    if (!copy) copy = frames_.emplace_back(std::make_shared<Image>());
    copy->width = image.width;
    copy->height = image.height;
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    copy->rgb.resize(row * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) std::memcpy(copy->rgb.data() + y * row, image.row(y), row);
    const XXH128_hash_t hash = XXH3_128bits(copy->rgb.data(), copy->rgb.size());
    pending_ = std::move(copy);
    pendingPicture_ = Picture{hash.low64, hash.high64};
    pendingTime_ = milliseconds;
    return true;
}

bool GifWriter::close(std::int64_t nextMilliseconds, std::string& why) {
    if (pending_) {
        int shownFor = nextMilliseconds > pendingTime_
                           ? hundredths(nextMilliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_)
                           : 0;
        // With no usable next time the last frame repeats the delay before it, or gets a tenth of
        // a second if it is the only one stored.
        if (shownFor <= 0) shownFor = lastDelay_ > 0 ? lastDelay_ : 10;
        if (!submit(pending_, pendingPicture_, shownFor, why)) return false;
        pending_.reset();
    }
    // Keeping 0 waits for every job, so all frames are in the output before the trailer.
    if (!writeFinished(0, why)) return false;
    stopWorkers();
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);  // the trailer, into the buffer
    gif_ = nullptr;
    if (result == GIF_ERROR) {
        why = gifReason(error);
        return false;
    }
    if (!flush(why)) return false;
    const int fd = fd_;
    // Cleared before the call, so the destructor does not close the descriptor again if this one
    // fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

bool GifWriter::submit(const Frame& frame, Picture picture, int delay, std::string& why) {
    auto job = std::make_shared<Job>();
    job->delay = delay;
    const Key key{shown_ ? shownPicture_ : Picture{}, picture, delay};
    const auto same = encoded_.find(key);
    if (same != encoded_.end()) {
        // encoded_ holds only jobs that are encoded themselves, so same never leads to another
        // repeat.
        job->same = same->second;
    } else {
        job->before = shown_;
        job->after = frame;
        encoded_.emplace(key, job);
        encodedOrder_.push_back(key);
    }
    // Set for repeats too, since the next frame's changed rectangle is measured against what is on
    // screen.
    shown_ = frame;
    shownPicture_ = picture;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!job->same) queue_.push_back(job);
        inOrder_.push_back(job);
    }
    if (!job->same) wake_.notify_one();
    // Frames not yet written are held in memory: a few per worker at most.
    return writeFinished(2 * workers_.size() + 2, why);
}

bool GifWriter::writeFinished(std::size_t keep, std::string& why) {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (inOrder_.empty()) break;
            // A job written again waits for the one it repeats, which came
            // before it and so is written already.
            const auto ready = [this] {
                const Job& front = *inOrder_.front();
                return front.same ? front.same->done : front.done;
            };
            if (!ready()) {
                // With four workers submit passes 10: an unfinished front job is waited for only
                // once 11 or more are unwritten.
                if (inOrder_.size() <= keep) break;
                finished_.wait(lock, ready);
            }
            job = inOrder_.front();
            inOrder_.pop_front();
        }
        // Read without the lock: done was seen under it, and the worker leaves the result alone
        // after that.
        const Encoded& result = job->same ? job->same->result : job->result;
        if (!result.error.empty()) {
            why = result.error;
            return false;
        }
        out_.insert(out_.end(), result.bytes.begin(), result.bytes.end());
        ++written_;
        if (result.quantised) ++quantised_;
        if (!job->same) {
            // Forget the oldest once the bytes kept pass the limit.
            encodedBytes_ += result.bytes.size();
            // Only written jobs are counted and they lead encodedOrder_, so the total falls to the
            // limit before an unfinished job is reached. A repeat still queued keeps its bytes
            // alive through same.
            while (encodedBytes_ > CacheBytes && !encodedOrder_.empty()) {
                const auto oldest = encoded_.find(encodedOrder_.front());
                encodedOrder_.pop_front();
                if (oldest == encoded_.end()) continue;
                encodedBytes_ -= std::min(encodedBytes_, oldest->second->result.bytes.size());
                encoded_.erase(oldest);
            }
        }
    }
    // Output is gathered into writes of at least 64 KiB; close flushes what is left.
    return out_.size() < (1u << 16) || flush(why);
}

void GifWriter::work() {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Empty after the wait means stopping_ is set.
            if (queue_.empty()) return;
            job = queue_.front();
            queue_.pop_front();
        }
        // Encoded outside the lock so that workers run side by side; until done is set, only this
        // worker touches the job's pictures.
        Encoded result = encodeGifFrame(job->before.get(), *job->after, job->delay);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->result = std::move(result);
            job->done = true;
            // The frames' memory may be used again: only the bytes are kept.
            job->before.reset();
            job->after.reset();
        }
        finished_.notify_all();
    }
}

// Jobs still queued are dropped, while one being encoded is finished before join returns. A second
// call finds no workers and does nothing.
void GifWriter::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

}  // namespace quorvane::record
