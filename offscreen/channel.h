// What the off-screen GLUT, inside the recorded program, tells quorvane-record
// through the pipe the recorder hands it (the descriptor named by
// QUORVANE_OFFSCREEN_FD). Both ends are built from this tree at once, so the
// records are plain structures in the machine's own byte order.
//
// A frame's pixels do not go through the pipe: the program reads them back
// straight into one of FrameSlots slots of a shared memory file the recorder
// hands it (QUORVANE_OFFSCREEN_SHARED), and the record says where. The
// recorder gives each slot back, oldest first, by writing one byte to a
// second pipe (QUORVANE_OFFSCREEN_FREE); the program waits for one before it
// reuses a slot. Nothing is copied on the way, and drawing runs at most
// FrameSlots frames ahead of the files.
//
// A frame the recorder keeps no pixels of sends no record: the program only
// counts it in a second shared file (QUORVANE_OFFSCREEN_PROGRESS), which the
// recorder reads for its watchdog and its messages. A frame then costs the
// program one store, and the recorder does not wake for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace quorvane::offscreen {

// The environment the recorder sets for the program.
constexpr const char* EnvFd = "QUORVANE_OFFSCREEN_FD";          // the pipe's write end
constexpr const char* EnvFrames = "QUORVANE_OFFSCREEN_FRAMES";  // frames to draw, then stop
constexpr const char* EnvSize = "QUORVANE_OFFSCREEN_SIZE";      // WxH, or unset: the program's own
constexpr const char* EnvInput = "QUORVANE_OFFSCREEN_INPUT";    // the input script, or unset
constexpr const char* EnvPixels = "QUORVANE_OFFSCREEN_PIXELS";  // "all", or frames a comma apart
constexpr const char* EnvShared = "QUORVANE_OFFSCREEN_SHARED";  // the shared memory file for pixels
constexpr const char* EnvFree = "QUORVANE_OFFSCREEN_FREE";      // the read end of the slots given back
constexpr const char* EnvProgress = "QUORVANE_OFFSCREEN_PROGRESS";  // the shared file holding Progress

constexpr int FrameSlots = 3;

enum class RecordKind : std::uint32_t {
    Loaded = 1,   // the library is in the program
    Window = 2,   // a: width, b: height
    Frame = 3,    // a frame whose pixels the recorder keeps: a: frame number,
                  // b: width, c: height, time: virtual ms; pixels: bytes in
                  // the shared file at offset (RGB rows bottom-up, as read back)
    Done = 4,     // every frame asked for is drawn; time: when the next timer
                  // would fire (-1: none)
    Problem = 5,  // payload: what went wrong, one line; the program exits next
};

struct RecordHeader {
    RecordKind kind;
    std::uint32_t a, b, c;
    std::int64_t time;
    std::uint64_t length;  // bytes of payload that follow
    std::uint64_t offset, pixels;
};

// The start of the progress file: frames drawn so far, stored by the program
// after each frame. Lock-free, so it works between processes.
struct Progress {
    std::atomic<std::int64_t> framesDrawn;
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the frame count is shared between processes");
constexpr std::size_t ProgressBytes = 4096;

// The exit status of a program the off-screen GLUT stopped over a Problem.
constexpr int ProblemStatus = 3;

}  // namespace quorvane::offscreen
