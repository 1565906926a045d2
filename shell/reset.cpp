// Kept apart from startViewer: a program with a scene of its own links the
// shell without the bouncing face, which only this reset needs.
#include "scene/bouncing_face.h"
#include "shell/viewer.h"

void resetViewer() {
    resetCamera();
    lastKey = -1;
    resetFrameLoop();
    resetBounce();
}
