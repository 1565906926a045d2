/* Preloaded into a viewer program under Xvfb with the real freeglut: after
 * the STOP_AT_FRAME-th buffer swap the picture is made to reach the X server,
 * then the process stops itself (SIGSTOP), so a screenshot shows exactly that
 * frame. For comparing the real GLUT path with the off-screen one. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

static int swaps = 0;

void glutSwapBuffers(void) {
    static void (*real)(void) = 0;
    if (!real) {
        /* POSIX's way to take a function from dlsym without a cast. */
        *(void**)&real = dlsym(RTLD_NEXT, "glutSwapBuffers");
    }
    real();
    const char* stop = getenv("STOP_AT_FRAME");
    if (stop && ++swaps == atoi(stop)) {
        glFinish();
        Display* display = glXGetCurrentDisplay();
        if (display) XSync(display, False);
        raise(SIGSTOP);
    }
}
