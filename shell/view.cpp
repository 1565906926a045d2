/*
 * Keeps the window's size and the projection's aspect in viewer.view. windowSize answers from
 * there, or asks the platform once the window is open without options.
 */
#include <quorvane/gl.h>

#include <quorvane/shell/viewer.h>

#include "shell/platform.h"
#include "shell/state.h"

namespace quorvane::detail {

void onReshape(int width, int height) {
    ViewState& view = viewer.view;
    glViewport(0, 0, width, height);
    view.width = width;
    view.height = height;
    // With a height of 0 the last aspect stays, so nothing is divided by zero.
    if (width > 0 && height > 0) view.aspect = static_cast<double>(width) / height;
}

void windowSize(int& width, int& height) {
    if (viewer.view.withOptions || !viewer.input.windowOpen) {
        width = viewer.view.width;
        height = viewer.view.height;
        return;
    }
    platform().windowSize(&width, &height);
}

}  // namespace quorvane::detail

namespace quorvane {

int windowWidth() {
    int width = 0, height = 0;
    detail::windowSize(width, height);
    return width;
}

int windowHeight() {
    int width = 0, height = 0;
    detail::windowSize(width, height);
    return height;
}

}  // namespace quorvane
