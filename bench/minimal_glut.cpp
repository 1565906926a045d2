// The reference for the off-screen platform's speed: the smallest GLUT a
// careful person would write to run a viewer program off-screen for a fixed
// number of frames. The window is an EGL pbuffer in Mesa (the off-screen
// GLUT's context, made the same way); glutMainLoop fires the timer callback
// over and over, each swap only finishes the frame, and the program ends after
// MINIMAL_GLUT_FRAMES swaps. No clock, no events, no pipe, no recorder: what
// the off-screen platform adds to the drawing is what this leaves out.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int width = 640, height = 480;
void (*timer)(int) = nullptr;
int timerValue = 0;
void (*display)() = nullptr;
long frames = 0, framesWanted = 100;

}  // namespace

void glutInit(int*, char**) {
    if (const char* n = std::getenv("MINIMAL_GLUT_FRAMES")) framesWanted = std::atol(n);
}
unsigned displayMode = GLUT_RGB;
void glutInitDisplayMode(unsigned int mode) { displayMode = mode; }
void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int w, int h) {
    width = w;
    height = h;
}
int glutCreateWindow(const char*) {
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay egl = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0, found = 0;
    eglInitialize(egl, &major, &minor);
    eglBindAPI(EGL_OPENGL_API);
    // The buffers the program asked for, with exactly 8 bits a channel, as a
    // desktop's 24-bit visual has (Mesa lists 10-bit configurations first).
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                 EGL_DEPTH_SIZE, (displayMode & GLUT_DEPTH) ? 24 : 0, EGL_NONE};
    EGLConfig configs[256];
    eglChooseConfig(egl, attributes, configs, 256, &found);
    EGLConfig config = found > 0 ? configs[0] : nullptr;
    for (int i = 0; i < found; ++i) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(egl, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(egl, configs[i], EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(egl, configs[i], EGL_ALPHA_SIZE, &alpha);
        if (red == 8 && green == 8 && blue == 8 && alpha == 0) {
            config = configs[i];
            break;
        }
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(egl, config, size);
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(egl, surface, surface, context)) {
        std::fputs("minimal GLUT: no EGL context\n", stderr);
        std::exit(1);
    }
    return 1;
}
void glutDisplayFunc(void (*callback)()) { display = callback; }
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
// Input the viewer registers; with no input, none of it is ever called.
void glutKeyboardUpFunc(void (*)(unsigned char, int, int)) {}
void glutSpecialFunc(void (*)(int, int, int)) {}
void glutSpecialUpFunc(void (*)(int, int, int)) {}
void glutPassiveMotionFunc(void (*)(int, int)) {}
void glutEntryFunc(void (*)(int)) {}
void glutMouseWheelFunc(void (*)(int, int, int, int)) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutPostRedisplay() {}
void glutTimerFunc(unsigned int, void (*callback)(int), int value) {
    timer = callback;
    timerValue = value;
}
// With MINIMAL_GLUT_SHOT set, the last frame is written there as a binary
// PPM, so that a benchmark can show both sides drew the same picture.
void glutSwapBuffers() {
    glFinish();
    if (++frames < framesWanted) return;
    if (const char* shot = std::getenv("MINIMAL_GLUT_SHOT")) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (std::FILE* f = std::fopen(shot, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", width, height);
            for (int y = height - 1; y >= 0; --y) std::fwrite(&rgb[static_cast<std::size_t>(y) * width * 3], 1, width * 3, f);
            std::fclose(f);
        }
    }
    std::exit(0);
}
int glutGet(GLenum) { return 0; }
void glutMainLoop() {
    while (timer) timer(timerValue);
    while (display) display();
}
