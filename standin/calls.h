// What the stand-in's GL, GLU and GLUT functions share: the mode, recording a
// call, reporting a broken protocol. Private to standin/.
#pragma once

#include <initializer_list>
#include <string>

#include "standin/standin.h"

extern GlMode glMode;

// Counts a call other than a primitive call and records it in Record mode.
void noteCall(const char* name, std::initializer_list<double> args = {}, std::string text = {});
// Records a call in Record mode; counts nothing.
void recordCall(const char* name, std::initializer_list<double> args);

void violation(const char* what);
inline void outsidePrimitive(const char* what) {
    if (glState.inPrimitive) violation(what);
}

// The oldest queued error, or GL_NO_ERROR.
unsigned takeQueuedError();

// Whether a capability (or a client array) is on.
bool isEnabled(GLenum cap);
// glGetIntegerv of the state arrays.cpp models (textures, buffers, blending);
// false for any other name.
bool arrayStateInteger(GLenum name, GLint* value);
// Whether a client array (GL_VERTEX_ARRAY, ...) is on, in on; false for any other capability.
bool arrayEnabled(GLenum cap, bool& on);
