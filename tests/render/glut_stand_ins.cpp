// The frame loop ends each frame with glutSwapBuffers and re-arms its timer
// with glutTimerFunc, so the core needs both to link. The rendering tests draw
// into an off-screen Mesa buffer, not a GLUT window, and link these stand-ins
// in place of freeglut: freeglut's functions need glutInit and a window on an X
// display (without them freeglut ends the process), and linking it would bring
// libGL's GLX dispatch, one more set of gl* entry points beside OSMesa's.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include "render_support.h"

// The off-screen buffer has no front and back: what it holds at the swap is
// what the window would show after it. Recorded so a test sees the frame as it
// stood at the swap.
void glutSwapBuffers() {
    ++swapRecord.count;
    swapRecord.picture = readPicture();
}

void glutTimerFunc(unsigned int, void (*)(int), int) { ADD_FAILURE() << "the rendering tests run no frame timer"; }
