#include <quorvane/shell/viewer.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/camera.h>

#include "shell/frame_state.h"

namespace quorvane {

int startViewer(int argc, char** argv, void (*drawScene)()) {
    if (drawScene == nullptr) {
        std::fputs("quorvane: startViewer was given no scene (drawScene is null); "
                   "pass the function that draws your scene, as in startViewer(argc, argv, drawMyScene)\n",
                   stderr);
        std::exit(EXIT_FAILURE);
    }
    detail::setScene(drawScene);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(640, 480);
    glutCreateWindow(ViewerTitle);
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, 640, 480);
    // The first frame comes as soon as the loop runs, not a whole period later.
    glutTimerFunc(1, onTimer, 0);
    glutDisplayFunc(displayFrame);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutKeyboardFunc(onKeyboard);
    glutMainLoop();
    return 0;
}

int startViewer(int argc, char** argv) { return startViewer(argc, argv, drawBouncingFace); }

}  // namespace quorvane
