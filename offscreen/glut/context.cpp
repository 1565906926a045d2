// The drawing surface: Mesa through EGL's surfaceless platform, no X server.
// A pbuffer gives the context a real default framebuffer, so programs that
// name GL_BACK or bind framebuffer 0 draw where they expect; the program's GL
// calls go through glvnd's libGL to whichever context is current, this one.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include <string>
#include <vector>

#include "offscreen/glut/state.h"

namespace quorvane::offscreen {

namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLConfig config = nullptr;
EGLSurface surface = EGL_NO_SURFACE;
EGLContext context = EGL_NO_CONTEXT;

std::string eglProblem(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    return std::string("off-screen OpenGL: ") + what + " failed (EGL error " + code +
           "); is Mesa's EGL installed (libegl1, libegl-mesa0, libgl1-mesa-dri)?";
}

EGLint channelBits(EGLConfig candidate, EGLint attribute) {
    EGLint bits = -1;
    eglGetConfigAttrib(display, candidate, attribute, &bits);
    return bits;
}

EGLSurface makeSurface(int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, attributes);
}

}  // namespace

void createContext(int width, int height) {
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getDisplay == nullptr) problem(eglProblem("eglGetPlatformDisplayEXT"));
    display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        problem(eglProblem("opening Mesa's surfaceless display"));
    if (!eglBindAPI(EGL_OPENGL_API)) problem(eglProblem("eglBindAPI(EGL_OPENGL_API)"));

    const unsigned mode = glut.displayMode;
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, (mode & GLUT_ALPHA) ? 8 : 0,
        EGL_DEPTH_SIZE, (mode & GLUT_DEPTH) ? 24 : 0,
        EGL_STENCIL_SIZE, (mode & GLUT_STENCIL) ? 8 : 0,
        EGL_NONE};
    // EGL sizes are minimums, and Mesa lists its 10-bit configurations
    // first: take the first with exactly 8 bits a channel (and alpha only if
    // asked for), as the desktop's 24-bit visual has, so the frames are
    // rounded as on the desktop (and read back without conversion).
    EGLint found = 0;
    if (!eglChooseConfig(display, configAttributes, nullptr, 0, &found) || found < 1)
        problem(eglProblem("choosing an RGB pbuffer configuration"));
    std::vector<EGLConfig> configs(static_cast<std::size_t>(found));
    if (!eglChooseConfig(display, configAttributes, configs.data(), found, &found) || found < 1)
        problem(eglProblem("choosing an RGB pbuffer configuration"));
    config = configs[0];
    for (int i = 0; i < found; ++i) {
        if (channelBits(configs[i], EGL_RED_SIZE) == 8 && channelBits(configs[i], EGL_GREEN_SIZE) == 8 &&
            channelBits(configs[i], EGL_BLUE_SIZE) == 8 &&
            channelBits(configs[i], EGL_ALPHA_SIZE) == ((mode & GLUT_ALPHA) ? 8 : 0)) {
            config = configs[i];
            break;
        }
    }

    std::vector<EGLint> contextAttributes;
    if (glut.contextMajor > 1 || glut.contextMinor > 0) {
        contextAttributes.insert(contextAttributes.end(), {EGL_CONTEXT_MAJOR_VERSION, glut.contextMajor,
                                                           EGL_CONTEXT_MINOR_VERSION, glut.contextMinor});
    }
    if (glut.contextProfile != 0) {
        contextAttributes.insert(contextAttributes.end(),
                                 {EGL_CONTEXT_OPENGL_PROFILE_MASK, glut.contextProfile == GLUT_CORE_PROFILE
                                                                       ? EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT
                                                                       : EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT});
    }
    if (glut.contextFlags & GLUT_DEBUG) contextAttributes.insert(contextAttributes.end(), {EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE});
    if (glut.contextFlags & GLUT_FORWARD_COMPATIBLE)
        contextAttributes.insert(contextAttributes.end(), {EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE});
    contextAttributes.push_back(EGL_NONE);
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes.data());
    if (context == EGL_NO_CONTEXT) problem(eglProblem("creating the OpenGL context"));

    surface = makeSurface(width, height);
    if (surface == EGL_NO_SURFACE) problem(eglProblem("creating the pbuffer"));
    if (!eglMakeCurrent(display, surface, surface, context)) problem(eglProblem("eglMakeCurrent"));
}

void resizeSurface(int width, int height) {
    const EGLSurface resized = makeSurface(width, height);
    if (resized == EGL_NO_SURFACE) problem(eglProblem("resizing the pbuffer"));
    if (!eglMakeCurrent(display, resized, resized, context)) problem(eglProblem("eglMakeCurrent"));
    eglDestroySurface(display, surface);
    surface = resized;
}

void readPixels(int width, int height, std::uint8_t* rgb) {
    // The program's read and pixel-store state are its own: read the window's
    // back buffer with the defaults, then put its state back. Only calls that
    // are valid in every profile, so no error is left for the program's
    // glGetError.
    const GLenum names[] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS};
    GLint saved[4] = {};
    for (int i = 0; i < 4; ++i) glGetIntegerv(names[i], &saved[i]);
    GLint readFramebuffer = 0, packBuffer = 0, readBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    if (readFramebuffer != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    if (packBuffer != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    if (readBuffer != GL_BACK) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    if (readBuffer != GL_BACK) glReadBuffer(static_cast<GLenum>(readBuffer));
    for (int i = 0; i < 4; ++i) glPixelStorei(names[i], saved[i]);
    if (packBuffer != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    if (readFramebuffer != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}

void finishFrame() { glFinish(); }

}  // namespace quorvane::offscreen
