// Without the friendly checks: nothing is reported, and the calls the checks
// would report do nothing (checks_on.cpp is the other kind).
#include <GL/gl.h>

#include "checks.h"

namespace quorvane_web {

void noteEnable(GLenum, bool) {}
void noteFrame() {}

}  // namespace quorvane_web

extern "C" {

void glTexGeni(GLenum, GLenum, GLint) {}
void glTexGenfv(GLenum, GLenum, const GLfloat*) {}

}  // extern "C"
