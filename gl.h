// OpenGL, GLU and GLUT, included the way each system needs them: the one
// include for them in the library, its examples and scene code
// (#include <quorvane/gl.h>).
// - Windows: <windows.h> first, as Microsoft's <GL/gl.h> needs its APIENTRY
//   and WINGDIAPI; without its min and max macros and the rarely used parts.
// - macOS: Apple's frameworks, <OpenGL/gl.h> and <GLUT/glut.h>, with the
//   warnings that mark them deprecated silenced, so warnings-as-errors builds
//   still build.
// - Elsewhere (Linux, MinGW's headers, Emscripten): <GL/gl.h>, <GL/glu.h>, <GL/glut.h>.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#if defined(__APPLE__)
#ifndef GL_SILENCE_DEPRECATION
#define GL_SILENCE_DEPRECATION
#endif
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#include <GLUT/glut.h>
#else
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#endif
