/*
 * Streams an animated GIF to a descriptor, holding each frame back until the next one's time tells
 * how long it was shown. The calls must come as open, then add for each frame, then close.
 * giflib's header, loop extension and trailer meet the frames from encodeGifFrame in out_, in file
 * order, and flush drains that to fd_. A stored frame becomes shown_, the picture the next one is
 * encoded against.
 */
#include "offscreen/record/gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quorvane::record {

GifWriter::~GifWriter() {
    // Still set only when close did not get as far as ending the file; the trailer then lands in
    // out_ and is discarded with it.
    if (gif_ != nullptr) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
    if (fd_ >= 0) ::close(fd_);
}

int GifWriter::toBuffer(GifFileType* gif, const GifByteType* data, int length) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    writer->out_.insert(writer->out_.end(), data, data + length);
    return length;
}

bool GifWriter::open(int fd, std::string& why) {
    // Taken before giflib can fail, so the destructor closes the descriptor even when open returns
    // false.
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
        // A write of 0 bytes counts as an I/O error, or the loop could spin for ever.
        if (n <= 0) {
            why = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
    return true;
}

bool GifWriter::writePending(int delay, std::string& why) {
    const Encoded encoded = encodeGifFrame(hasShown_ ? &shown_ : nullptr, pending_, delay);
    if (!encoded.error.empty()) {
        why = encoded.error;
        return false;
    }
    out_.insert(out_.end(), encoded.bytes.begin(), encoded.bytes.end());
    ++written_;
    if (encoded.quantised) ++quantised_;
    lastDelay_ = delay;
    // Swapping instead of copying leaves the older picture's memory in pending_ for add to
    // overwrite.
    std::swap(shown_, pending_);
    hasShown_ = true;
    hasPending_ = false;
    return out_.size() < (1u << 16) || flush(why);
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
    } else if (hasPending_) {
        // A frame shown for less than half a hundredth is left out.
        const int shownFor = hundredths(milliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_);
        // Delays are differences of rounded times since the first frame, so rounding errors do not
        // add up: frames at 0, 33 and 67 ms fall on 0, 3 and 7, giving delays of 3 and 4. At 0 the
        // pending frame is overwritten below, unstored.
        if (shownFor > 0 && !writePending(shownFor, why)) return false;
    }
    pending_.width = image.width;
    pending_.height = image.height;
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    pending_.rgb.resize(row * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) std::memcpy(pending_.rgb.data() + y * row, image.row(y), row);
    hasPending_ = true;
    pendingTime_ = milliseconds;
    return true;
}

bool GifWriter::close(std::int64_t nextMilliseconds, std::string& why) {
    if (hasPending_) {
        int shownFor = nextMilliseconds > pendingTime_
                           ? hundredths(nextMilliseconds - firstTime_) - hundredths(pendingTime_ - firstTime_)
                           : 0;
        // The last frame is kept even without a usable next time: it repeats the previous delay,
        // or gets a tenth of a second.
        if (shownFor <= 0) shownFor = lastDelay_ > 0 ? lastDelay_ : 10;
        if (!writePending(shownFor, why)) return false;
    }
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);  // the trailer, into the buffer
    gif_ = nullptr;
    if (result == GIF_ERROR) {
        why = gifReason(error);
        return false;
    }
    if (!flush(why)) return false;
    const int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same number again.
    fd_ = -1;
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace quorvane::record
