// The web layer's friendly checks (see checks.h), in the layer's archive of a
// build with the checks in the place of checks_off.cpp. The calls that would
// throw are skipped after the report.
#include <GL/gl.h>
#include <emscripten.h>

#include <cstdio>
#include <set>
#include <string>

#include "checks.h"
#include "shell/frame_state.h"

// The viewer's frame loop, when the program has the viewer; weak, so that a
// program of the toolkit alone links without it.
namespace quorvane::detail {
extern FrameLoopState frameLoop __attribute__((weak));
}

extern "C" void quorvaneWarn(const char* text);  // page.js

namespace {

std::set<std::string> reported;

void reportOnce(const std::string& call, const char* what) {
    if (!reported.insert(call).second) return;
    const std::string text = "quorvane: " + call + " " + what +
                             " in the browser; web/README.md lists what a scene may call there.";
    quorvaneWarn(text.c_str());
}

std::string capabilityName(GLenum cap) {
    switch (cap) {
    case GL_LINE_STIPPLE: return "GL_LINE_STIPPLE";
    case GL_LINE_SMOOTH: return "GL_LINE_SMOOTH";
    case GL_POINT_SMOOTH: return "GL_POINT_SMOOTH";
    case GL_POLYGON_SMOOTH: return "GL_POLYGON_SMOOTH";
    case GL_POLYGON_STIPPLE: return "GL_POLYGON_STIPPLE";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
    case GL_TEXTURE_GEN_S: return "GL_TEXTURE_GEN_S";
    case GL_TEXTURE_GEN_T: return "GL_TEXTURE_GEN_T";
    case GL_COLOR_LOGIC_OP: return "GL_COLOR_LOGIC_OP";
    case GL_AUTO_NORMAL: return "GL_AUTO_NORMAL";
    default: {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex = "0x";
        for (int shift = 12; shift >= 0; shift -= 4) hex += digits[(cap >> shift) & 15];
        return hex;
    }
    }
}

EM_JS(int, quorvanePageHidden, (), { return document.hidden ? 1 : 0; });

// Frames are counted over windows of 2 s of the page's clock, after its first second.
constexpr double WindowMs = 2000;
double windowStart = -1;
int windowFrames = 0;
bool slowReported = false;

}  // namespace

namespace quorvane_web {

void noteEnable(GLenum cap, bool kept) {
    if (!kept) reportOnce("glEnable(" + capabilityName(cap) + ")", "has no effect");
}

void noteFrame() {
    if (slowReported) return;
    const double now = emscripten_get_now();
    if (windowStart < 0) {
        windowStart = now + 1000;  // loading and the first frames are not counted
        return;
    }
    if (now < windowStart) return;
    ++windowFrames;
    const double elapsed = now - windowStart;
    if (elapsed < WindowMs) return;
    const int periodMs = &quorvane::detail::frameLoop != nullptr ? quorvane::detail::frameLoop.framePeriodMs : 20;
    const double rate = windowFrames * 1000.0 / elapsed;
    const double wanted = 1000.0 / (periodMs > 0 ? periodMs : 1);
    // Below 80%: a busy machine's timers come a little late. A hidden page's
    // timers are slowed by the browser, not by the scene.
    if (rate < 0.8 * wanted && !quorvanePageHidden()) {
        slowReported = true;
        char text[400];
        std::snprintf(text, sizeof text,
                      "quorvane: the page draws %.1f frames a second, fewer than the %.0f its frame period of %d ms "
                      "asks for: a frame comes every %.1f ms. web/README.md says what is quick in the browser.",
                      rate, wanted, periodMs, elapsed / windowFrames);
        quorvaneWarn(text);
    }
    windowStart = now;
    windowFrames = 0;
}

}  // namespace quorvane_web

extern "C" {

void glTexGeni(GLenum, GLenum, GLint) { reportOnce("glTexGeni", "is skipped: it does not work"); }
void glTexGenfv(GLenum, GLenum, const GLfloat*) {
    reportOnce("glTexGenfv", "is skipped: it does not work");
}

}  // extern "C"
