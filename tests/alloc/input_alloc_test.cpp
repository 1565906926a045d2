// Reading the keyboard and the mouse costs a scene no allocation, frame after
// frame. A program of its own: it replaces operator new to count, which
// valgrind's run of the call-level tests must not meet.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <quorvane/quorvane.h>

#include "shell/frame_state.h"
#include "shell/input_state.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

// Allocations made through operator new while counting is on.
long allocations = 0;
bool countAllocations = false;

}  // namespace

void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(InputAllocations, QueriesAllocateNothing) {
    detail::resetViewer();
    resetStandIn();
    char name[] = "scene";
    char* argv[] = {name, nullptr};
    startViewer(1, argv, [] {
        for (int k = 0; k < 512; ++k) {
            isKeyDown(k);
            wasKeyPressed(k);
        }
        mousePosition();
        isMouseButtonDown(MouseLeft);
        wasMouseButtonPressed(MouseRight);
        frameNumber();
        elapsedSeconds();
        frameSeconds();
    });
    displayFrame();  // wires the callbacks
    resetStandIn(GlMode::Count);
    displayFrame();  // the stand-in's own counts are set up
    allocations = 0;
    countAllocations = true;
    for (int frame = 0; frame < 50; ++frame) {
        onKeyboard('q', 0, 0);
        detail::onSpecialKey(GLUT_KEY_LEFT, 0, 0);
        detail::onPointerMove(frame, frame);
        onMouseButton(GLUT_LEFT_BUTTON, frame % 2 ? GLUT_UP : GLUT_DOWN, frame, frame);
        displayFrame();
    }
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
