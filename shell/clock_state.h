// Internal to the libraries (tests include it): the frame count and the
// scene's clock.
#pragma once

namespace quorvane::detail {

struct ClockState {
    long frames = 0;  // frames begun, the current one included
    // The platform's clock (milliseconds) is read at the start of every frame once
    // running: with options from the first frame, otherwise from the frame a
    // scene first asks for the time, which then counts as its first.
    bool running = false;
    bool started = false;  // the first frame's time is known
    int firstMs = 0, previousMs = 0, currentMs = 0;
};

// At the start of each frame: counts it and reads the clock if running.
void beginClockFrame();
// Starts the clock now, as the time of the current frame.
void startClock();
// Runs the clock from the next frame on, which is then the first.
void runClockFromNextFrame();

}  // namespace quorvane::detail
