/*
 * Keeps the frame count and turns millisecond readings into seconds. Within a frame the readings
 * stay fixed, so repeated queries agree.
 */
#include <quorvane/shell/viewer.h>

#include "shell/input_record.h"
#include "shell/platform.h"
#include "shell/state.h"

namespace quorvane {

namespace detail {

void beginClockFrame() {
    ClockState& clock = viewer.clock;
    ++clock.frames;
    if (!clock.running) return;
    const int now = clockNowMs();
    // Must precede the update of currentMs. The first frame takes now for both, so its
    // frameSeconds() is 0.
    clock.previousMs = clock.started ? clock.currentMs : now;
    if (!clock.started) clock.firstMs = now;
    clock.started = true;
    clock.currentMs = now;
}

void startClock() {
    ClockState& clock = viewer.clock;
    clock.running = clock.started = true;
    clock.firstMs = clock.previousMs = clock.currentMs = clockNowMs();
}

// Leaves started false, so the next beginClockFrame() sets firstMs.
void runClockFromNextFrame() { viewer.clock.running = true; }

}  // namespace detail

using detail::viewer;

long frameNumber() { return viewer.clock.frames; }

double elapsedSeconds() {
    // The first query starts the clock mid-frame and returns 0.
    if (!viewer.clock.running) detail::startClock();
    return (viewer.clock.currentMs - viewer.clock.firstMs) / 1000.0;
}

double frameSeconds() {
    if (!viewer.clock.running) detail::startClock();
    return (viewer.clock.currentMs - viewer.clock.previousMs) / 1000.0;
}

}  // namespace quorvane
