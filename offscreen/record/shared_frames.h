// The recorder's side of the frames' shared memory (offscreen/channel.h): the
// file the program reads its frames back into, the pipe through which the
// recorder gives each slot back once the frame is written, and the file the
// program counts its frames in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::record {

class SharedFrames {
public:
    SharedFrames() = default;
    ~SharedFrames();
    SharedFrames(const SharedFrames&) = delete;
    SharedFrames& operator=(const SharedFrames&) = delete;

    // Makes the files and the pipe; false with the reason in error.
    bool create(std::string& error);
    // What the program inherits: the frames' file, the pipe's read end, the progress file.
    int fileForProgram() const { return file_; }
    int freeForProgram() const { return freeRead_; }
    int progressForProgram() const { return progressFile_; }
    // Frames the program has drawn so far.
    std::int64_t framesDrawn() const;
    // Closes the program's end of the pipe in the recorder, once it has started.
    void programStarted();

    // The bytes at offset in the file, mapped; null if the file does not
    // hold them (a record that does not match the file).
    const std::uint8_t* pixels(std::uint64_t offset, std::uint64_t bytes);
    // Gives the oldest slot the program filled back to it.
    void giveBack();

private:
    int file_ = -1, freeRead_ = -1, freeWrite_ = -1, progressFile_ = -1;
    void* progress_ = nullptr;
    std::uint8_t* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

}  // namespace quorvane::record
