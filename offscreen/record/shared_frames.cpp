#include "offscreen/record/shared_frames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "offscreen/channel.h"

namespace quorvane::record {

SharedFrames::~SharedFrames() {
    if (mapped_ != nullptr) munmap(mapped_, mappedSize_);
    if (progress_ != nullptr) munmap(progress_, offscreen::ProgressBytes);
    for (const int fd : {file_, freeRead_, freeWrite_, progressFile_})
        if (fd >= 0) close(fd);
}

bool SharedFrames::create(std::string& error) {
    file_ = memfd_create("quorvane-frames", MFD_CLOEXEC);
    int ends[2];
    if (file_ < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot make the memory for the frames: ") + std::strerror(errno);
        return false;
    }
    freeRead_ = ends[0];
    freeWrite_ = ends[1];
    // A new file reads as zeros: no frame drawn yet.
    progressFile_ = memfd_create("quorvane-progress", MFD_CLOEXEC);
    void* map = MAP_FAILED;
    if (progressFile_ >= 0 && ftruncate(progressFile_, offscreen::ProgressBytes) == 0)
        map = mmap(nullptr, offscreen::ProgressBytes, PROT_READ, MAP_SHARED, progressFile_, 0);
    if (map == MAP_FAILED) {
        error = std::string("cannot make the memory for the frame count: ") + std::strerror(errno);
        return false;
    }
    progress_ = map;
    return true;
}

std::int64_t SharedFrames::framesDrawn() const {
    return static_cast<const offscreen::Progress*>(progress_)->framesDrawn.load(std::memory_order_acquire);
}

void SharedFrames::programStarted() {
    if (freeRead_ >= 0) close(freeRead_);
    freeRead_ = -1;
}

const std::uint8_t* SharedFrames::pixels(std::uint64_t offset, std::uint64_t bytes) {
    if (offset > SIZE_MAX - bytes) return nullptr;
    if (offset + bytes > mappedSize_) {
        // The program grew the file (its first frame, or a larger window).
        struct stat info {};
        if (fstat(file_, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < offset + bytes) return nullptr;
        if (mapped_ != nullptr) munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
        mappedSize_ = 0;
        void* map = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, file_, 0);
        if (map == MAP_FAILED) return nullptr;
        mapped_ = static_cast<std::uint8_t*>(map);
        mappedSize_ = static_cast<std::size_t>(info.st_size);
    }
    return mapped_ + offset;
}

void SharedFrames::giveBack() {
    const char byte = 1;
    // The program holds at most a few slots, so the pipe never fills; a
    // program that has ended no longer reads it (SIGPIPE is ignored).
    while (write(freeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace quorvane::record
