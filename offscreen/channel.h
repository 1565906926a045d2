// What the off-screen GLUT, inside the recorded program, tells quorvane-record
// through the pipe the recorder hands it: a record for every frame drawn, with
// the frame's pixels after it when the recorder keeps them. Both ends are
// built from this tree at once, so the records are plain structures in the
// machine's own byte order; the recorder still checks every field, as a
// program may write anything anywhere.
//
// The pipe's write end is close-on-exec in the program: a child the scene
// starts neither inherits it nor loads the library.
#pragma once

#include <cstdint>

namespace quorvane::offscreen {

// The environment the recorder sets for the program.
constexpr const char* EnvFd = "QUORVANE_OFFSCREEN_FD";          // the pipe's write end
constexpr const char* EnvFrames = "QUORVANE_OFFSCREEN_FRAMES";  // frames to draw, then stop
constexpr const char* EnvSize = "QUORVANE_OFFSCREEN_SIZE";      // WxH, or unset: the program's own
constexpr const char* EnvInput = "QUORVANE_OFFSCREEN_INPUT";    // a descriptor holding the script's text, or unset
constexpr const char* EnvPixels = "QUORVANE_OFFSCREEN_PIXELS";  // "all", or frames a comma apart

enum class RecordKind : std::uint32_t {
    Loaded = 1,       // the library is in the program
    Window = 2,       // width, height: the window opened
    Frame = 3,        // frame drawn at time (virtual ms), width x height; length: 0, or
                      // the pixels that follow (RGB rows bottom-up, as read back)
    Done = 4,         // every frame asked for is drawn; time: when the next timer
                      // would fire (-1: none)
    Problem = 5,      // length: bytes of what went wrong, one line; the program exits next
    OutOfMemory = 6,  // an allocation failed in frame (the program goes on as it will)
};

struct RecordHeader {
    RecordKind kind;
    std::uint32_t width, height;
    std::uint32_t unused;
    std::int64_t frame;
    std::int64_t time;
    std::uint64_t length;  // bytes that follow
};

// What a record can hold: a window no larger than the recorder allows, and a
// problem's line of text.
constexpr std::uint32_t MaxSide = 16384;
constexpr std::uint64_t MaxProblemBytes = 4096;

// The exit status of a program the off-screen GLUT stopped over a Problem.
constexpr int ProblemStatus = 3;

}  // namespace quorvane::offscreen
