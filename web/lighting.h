// Fixed-function lighting evaluated per vertex on the CPU, as OpenGL defines
// it, from the state the program set with plain GL calls (glLightfv,
// glMaterialfv, glLightModelfv, glColorMaterial, glEnable of GL_LIGHTING,
// GL_LIGHT0..7, GL_NORMALIZE, GL_RESCALE_NORMAL, GL_COLOR_MATERIAL).
//
// The browser's emulation lights only with directional lights (a light at a
// point shines from the origin's direction instead), has no attenuation, spot
// or emission, and throws on several of these calls, so a positional light
// left lit spheres black. None of that state reaches the emulation: lighting
// stays off there and each vertex is handed on with the colour computed here.
#pragma once

#include <GL/gl.h>

namespace quorvane_web {

// Whether GL_LIGHTING is on (the emulation never sees it).
bool lightingOn();

// Captures the model-view matrix for the primitive about to be lit.
void startLitPrimitive();

// The lit colour of a vertex (object coordinates), its normal and the current
// colour when it was given, in the eye space of startLitPrimitive's matrix.
void lightVertex(const GLfloat position[3], const GLfloat normal[3], const GLfloat color[4], GLfloat out[4]);

// The current colour changed outside glBegin ... glEnd, or a primitive ended
// with this colour current: under GL_COLOR_MATERIAL it becomes the material's.
void trackCurrentColor(const GLfloat color[4]);

// glEnable/glDisable of a capability kept here; false for any other.
bool setLightingCapability(GLenum cap, bool on);
// glIsEnabled of a capability kept here: 0 or 1, or -1 for any other.
int lightingCapability(GLenum cap);

}  // namespace quorvane_web
