#include <quorvane/shell/viewer.h>

#include <quorvane/gl.h>

#include <cstdio>
#include <cstdlib>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/camera.h>

#include "shell/input_record.h"
#include "shell/platform.h"
#include "shell/state.h"

namespace quorvane {

namespace {

using detail::platform;
using detail::viewer;

[[noreturn]] void refuse(const char* why) {
    std::fprintf(stderr, "quorvane: %s\n", why);
    std::exit(EXIT_FAILURE);
}

// Start-up up to the callbacks: the window as options say, then the timer.
void openWindow(int& argc, char** argv, const ViewerOptions& options) {
    platform().openWindow(&argc, argv,
                          {options.width, options.height, options.title, options.depthTest, viewer.view.orbit});
    viewer.input.windowOpen = true;
    glClearColor(options.background.r, options.background.g, options.background.b, 0.0f);
    glViewport(0, 0, options.width, options.height);
    // The first frame comes as soon as the loop runs, not a whole period later.
    platform().setTimer(1, onTimer, 0);
    detail::Callbacks callbacks;
    callbacks.display = displayFrame;
    callbacks.mouse = onMouseButton;
    callbacks.motion = onMouseDrag;
    callbacks.keyboard = onKeyboard;
    platform().listen(callbacks);
    detail::startInputRecording(argc > 0 ? argv[0] : nullptr);
    if (detail::recordingInput()) detail::listenForRecording();
}

}  // namespace

int startViewer(int argc, char** argv, void (*drawScene)()) {
    if (drawScene == nullptr) {
        refuse("startViewer was given no scene (drawScene is null); "
               "pass the function that draws your scene, as in startViewer(argc, argv, drawMyScene)");
    }
    detail::setScene(drawScene);
    openWindow(argc, argv, ViewerOptions{});
    platform().run();
    return 0;
}

int startViewer(int argc, char** argv) { return startViewer(argc, argv, drawBouncingFace); }

int startViewer(int argc, char** argv, void (*drawScene)(), const ViewerOptions& options) {
    if (drawScene == nullptr) {
        refuse("startViewer was given no scene (drawScene is null); "
               "pass the function that draws your scene, as in startViewer(argc, argv, drawMyScene, options)");
    }
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr,
                     "quorvane: startViewer was given a window of %d x %d pixels; give ViewerOptions a width and a "
                     "height of at least 1\n",
                     options.width, options.height);
        std::exit(EXIT_FAILURE);
    }
    if (options.title == nullptr) refuse("startViewer was given no title (options.title is null); give it a text");
    detail::setScene(drawScene);
    detail::ViewState& view = viewer.view;
    view.withOptions = true;
    view.axes = options.axes;
    view.depthTest = options.depthTest;
    view.orbit = options.orbit;
    view.width = options.width;
    view.height = options.height;
    view.aspect = static_cast<double>(options.width) / options.height;
    openWindow(argc, argv, options);
    detail::Callbacks reshape;
    reshape.reshape = detail::onReshape;
    platform().listen(reshape);
    detail::wireInput();
    detail::runClockFromNextFrame();
    platform().run();
    return 0;
}

}  // namespace quorvane
