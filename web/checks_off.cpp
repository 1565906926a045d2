// Without the friendly checks: nothing is reported, and the calls the checks
// would skip go on to the emulation (checks_on.cpp is the other kind).
#include <GL/gl.h>

#include "checks.h"

extern "C" {
void __real_glTexGeni(GLenum coord, GLenum name, GLint param);
void __real_glTexGenfv(GLenum coord, GLenum name, const GLfloat* params);
}

namespace quorvane_web {

void noteEnable(GLenum, bool) {}

}  // namespace quorvane_web

extern "C" {

void __wrap_glTexGeni(GLenum coord, GLenum name, GLint param) { __real_glTexGeni(coord, name, param); }
void __wrap_glTexGenfv(GLenum coord, GLenum name, const GLfloat* params) { __real_glTexGenfv(coord, name, params); }

}  // extern "C"
