/*
 * Starts the viewer and hands control to the platform's loop. If the host has set takeScene,
 * startViewer passes the scene on and returns 0 at once. Otherwise it checks its arguments, ending
 * the process on a bad one before a window opens, then stores the scene, opens the window and runs
 * the loop. The overload with options also copies them into the shared viewer.view, which must
 * come before openWindow, since that reads view.orbit from it.
 */
#include <quorvane/shell/viewer.h>

#include <quorvane/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
                          {options.width, options.height, options.title, options.depthTest || viewer.host.depthBuffer,
                           viewer.view.orbit});
    // From here on windowSize may ask the platform, so this is set only after the window has been
    // opened.
    viewer.input.windowOpen = true;
    glClearColor(options.background.r, options.background.g, options.background.b, 0.0f);
    glViewport(0, 0, options.width, options.height);
    // The first frame comes as soon as the loop runs, not a whole period later.
    platform().setTimer(1, onTimer, 0);
    // The reshape callback is left out here; the overload with options passes it to listen itself.
    detail::Callbacks callbacks;
    callbacks.display = displayFrame;
    callbacks.mouse = onMouseButton;
    callbacks.motion = onMouseDrag;
    callbacks.keyboard = onKeyboard;
    platform().listen(callbacks);
    // argv[0] is read only if argc, which openWindow may have changed through the pointer, is
    // still above 0.
    detail::startInputRecording(argc > 0 ? argv[0] : nullptr);
    if (detail::recordingInput()) detail::listenForRecording();
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Returns an empty text when the camera can be used, else the first problem found.
std::string detail::cameraOptionsProblem(const ViewerOptions& o) {
    std::string why;
    // Each test is a negated condition so that a NaN, which fails every comparison, is refused
    // too. The planes are checked before the distance is measured against them: with planes 100
    // and 1300 a distance of 50 gets as far as the last test and fails there.
    if (!(o.fieldOfView > 0 && o.fieldOfView < 180)) {
        why = "a fieldOfView of " + number(o.fieldOfView) + " degrees; give ViewerOptions one above 0 and below 180";
    } else if (!(o.nearPlane > 0 && o.farPlane > o.nearPlane && std::isfinite(o.farPlane))) {
        why = "a nearPlane of " + number(o.nearPlane) + " and a farPlane of " + number(o.farPlane) +
              "; give ViewerOptions a nearPlane above 0 and a finite farPlane beyond it";
    } else if (!(o.distance >= o.nearPlane && o.distance <= o.farPlane)) {
        why = "a distance of " + number(o.distance) + ", not between its nearPlane " + number(o.nearPlane) +
              " and farPlane " + number(o.farPlane) +
              ", so the origin the camera looks at would not be drawn; give ViewerOptions a distance between them";
    }
    return why.empty() ? why : "startViewer was given " + why;
}

namespace {

// The camera's options as numbers a perspective can be made of, or the
// process ends with why, before any window opens.
void checkCamera(const ViewerOptions& o) {
    const std::string why = detail::cameraOptionsProblem(o);
    if (!why.empty()) refuse(why.c_str());
}

}  // namespace

int startViewer(int argc, char** argv, void (*drawScene)()) {
    // The host comes before the null check, so it is handed a null drawScene as well; the null
    // second argument says that there are no options.
    if (viewer.host.takeScene != nullptr) {
        viewer.host.takeScene(drawScene, nullptr);
        return 0;
    }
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
    if (viewer.host.takeScene != nullptr) {
        viewer.host.takeScene(drawScene, &options);
        return 0;
    }
    if (drawScene == nullptr) {
        refuse("startViewer was given no scene (drawScene is null); "
               "pass the function that draws your scene, as in startViewer(argc, argv, drawMyScene, options)");
    }
    // This also guards the division for view.aspect below. The message carries numbers, so it is
    // printed here and not by refuse, which takes a finished text.
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr,
                     "quorvane: startViewer was given a window of %d x %d pixels; give ViewerOptions a width and a "
                     "height of at least 1\n",
                     options.width, options.height);
        std::exit(EXIT_FAILURE);
    }
    if (options.title == nullptr) refuse("startViewer was given no title (options.title is null); give it a text");
    checkCamera(options);
    detail::setScene(drawScene);
    detail::ViewState& view = viewer.view;
    // Makes windowSize answer from view.width and view.height, which onReshape then keeps up to
    // date.
    view.withOptions = true;
    view.axes = options.axes;
    view.depthTest = options.depthTest;
    view.orbit = options.orbit;
    view.width = options.width;
    view.height = options.height;
    view.aspect = static_cast<double>(options.width) / options.height;
    view.fieldOfView = options.fieldOfView;
    view.nearPlane = options.nearPlane;
    view.farPlane = options.farPlane;
    view.distance = options.distance;
    view.zoom = options.zoom;
    detail::startZoom();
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
