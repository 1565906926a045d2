// The recorder's side of the frames' shared memory (offscreen/channel.h): the
// file the program reads its frames back into, and the pipe through which
// the recorder gives each slot back once the frame is written.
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

    // Makes the file and the pipe; false with the reason in error.
    bool create(std::string& error);
    // What the program inherits: the file, and the pipe's read end.
    int fileForProgram() const { return file_; }
    int freeForProgram() const { return freeRead_; }
    // Closes the program's end of the pipe in the recorder, once it has started.
    void programStarted();

    // The bytes at offset in the file, mapped; null if the file does not
    // hold them (a record that does not match the file).
    const std::uint8_t* pixels(std::uint64_t offset, std::uint64_t bytes);
    // Gives the oldest slot the program filled back to it.
    void giveBack();

private:
    int file_ = -1, freeRead_ = -1, freeWrite_ = -1;
    std::uint8_t* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

}  // namespace quorvane::record
