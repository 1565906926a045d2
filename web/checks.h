// The web layer's friendly checks: in a build with them (QUORVANE_CHECKS), a
// call that does not work in the browser is reported once, by name, in the
// console; see web/README.md for the list of what does.
#pragma once

#include <GL/gl.h>

namespace quorvane_web {

// glEnable (on) of cap, which the browser kept (glIsEnabled says so) or not.
void noteEnable(GLenum cap, bool kept);

// A frame ended: a page that keeps drawing fewer frames a second than its
// frame period asks for says so once, with how long its frames take.
void noteFrame();

}  // namespace quorvane_web
