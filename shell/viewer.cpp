#include <quorvane/shell/viewer.h>

#include <quorvane/gl.h>

#include <cstdio>
#include <cstdlib>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/camera.h>

#include "shell/clock_state.h"
#include "shell/frame_state.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/view_state.h"

namespace quorvane {

namespace {

[[noreturn]] void refuse(const char* why) {
    std::fprintf(stderr, "quorvane: %s\n", why);
    std::exit(EXIT_FAILURE);
}

// Start-up up to the callbacks: the window as options say, then the timer.
void openWindow(int& argc, char** argv, const ViewerOptions& options) {
    glutInit(&argc, argv);
    glutInitDisplayMode(options.depthTest ? GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH : GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(options.width, options.height);
    glutCreateWindow(options.title);
    detail::input.windowOpen = true;
    glClearColor(options.background.r, options.background.g, options.background.b, 0.0f);
    glViewport(0, 0, options.width, options.height);
    // The first frame comes as soon as the loop runs, not a whole period later.
    glutTimerFunc(1, onTimer, 0);
    glutDisplayFunc(displayFrame);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutKeyboardFunc(onKeyboard);
    detail::startInputRecording(argc > 0 ? argv[0] : nullptr);
    if (detail::recordingInput()) detail::registerRecordingCallbacks();
}

}  // namespace

int startViewer(int argc, char** argv, void (*drawScene)()) {
    if (drawScene == nullptr) {
        refuse("startViewer was given no scene (drawScene is null); "
               "pass the function that draws your scene, as in startViewer(argc, argv, drawMyScene)");
    }
    detail::setScene(drawScene);
    openWindow(argc, argv, ViewerOptions{});
    glutMainLoop();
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
    detail::ViewState& view = detail::view;
    view.withOptions = true;
    view.axes = options.axes;
    view.depthTest = options.depthTest;
    view.orbit = options.orbit;
    view.width = options.width;
    view.height = options.height;
    view.aspect = static_cast<double>(options.width) / options.height;
    openWindow(argc, argv, options);
    glutReshapeFunc(detail::onReshape);
    detail::wireInput();
    detail::runClockFromNextFrame();
    glutMainLoop();
    return 0;
}

}  // namespace quorvane
