#include <quorvane/gl.h>

#include <quorvane/shell/viewer.h>

#include "shell/clock_state.h"
#include "shell/input_record.h"

namespace quorvane {

namespace detail {

ClockState clock;

void beginClockFrame() {
    ++clock.frames;
    if (!clock.running) return;
    const int now = clockNowMs();
    clock.previousMs = clock.started ? clock.currentMs : now;
    if (!clock.started) clock.firstMs = now;
    clock.started = true;
    clock.currentMs = now;
}

void startClock() {
    clock.running = clock.started = true;
    clock.firstMs = clock.previousMs = clock.currentMs = clockNowMs();
}

void runClockFromNextFrame() { clock.running = true; }

}  // namespace detail

using detail::clock;

long frameNumber() { return clock.frames; }

double elapsedSeconds() {
    if (!clock.running) detail::startClock();
    return (clock.currentMs - clock.firstMs) / 1000.0;
}

double frameSeconds() {
    if (!clock.running) detail::startClock();
    return (clock.currentMs - clock.previousMs) / 1000.0;
}

}  // namespace quorvane
