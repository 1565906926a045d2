// The checks around the scene call of each frame: with QUORVANE_CHECKS the
// viewer looks at the OpenGL state right before and right after the scene
// and reports on stderr what the scene left behind (docs/toolkit.md, "When
// something goes wrong"). Without it, runScene is the bare call.
#pragma once

#if QUORVANE_CHECKS

// Calls drawScene between the two looks at the state. After the scene, each
// of these is reported once per run (later frames only counted):
// - a model-view or projection stack deeper or shallower than before it;
// - a matrix mode other than GL_MODELVIEW;
// - a glBegin without its glEnd;
// - an error in glGetError;
// - GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_2D or GL_BLEND enabled.
// Only queries are added (glGetIntegerv, glIsEnabled, glGetError): the frame's
// other calls stay as they are, and nothing is repaired.
namespace quorvane::detail {
void runScene(void (*drawScene)());
}  // namespace quorvane::detail

#else

namespace quorvane::detail {
inline void runScene(void (*drawScene)()) { drawScene(); }
}  // namespace quorvane::detail

#endif
