// The web layer's friendly checks (see checks.h), in the layer's archive of a
// build with the checks in the place of checks_off.cpp. The calls that would
// throw are skipped after the report.
#include <GL/gl.h>

#include <set>
#include <string>

#include "checks.h"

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

}  // namespace

namespace quorvane_web {

void noteEnable(GLenum cap, bool kept) {
    if (!kept) reportOnce("glEnable(" + capabilityName(cap) + ")", "has no effect");
}

}  // namespace quorvane_web

extern "C" {

void __wrap_glTexGeni(GLenum, GLenum, GLint) { reportOnce("glTexGeni", "is skipped: it does not work"); }
void __wrap_glTexGenfv(GLenum, GLenum, const GLfloat*) {
    reportOnce("glTexGenfv", "is skipped: it does not work");
}

}  // extern "C"
