// Lights for the toolkit's shapes, meshes and normals. Setting a light turns
// lighting on and makes the colours given to the drawing calls the surfaces'
// colour (GL_COLOR_MATERIAL); lightsOff turns it all off again. While lighting
// is on everything drawn is lit, the viewer's axes too: call lightsOff before
// your scene returns.
//
// A light is placed like a vertex drawn at the same moment: its position (or
// direction) goes through the current matrix, so one set at the start of a
// scene is fixed in the world however the camera turns.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Lights a scene may set at once: indices 0 to MaxLights - 1.
constexpr int MaxLights = 8;

// Light number index (0 to 7) becomes a point light at position shining in
// color, the same way all round and as strong at any distance, and lighting is
// turned on. An index outside 0 to 7 sets nothing.
void setLight(int index, Point3 position, Color3 color);
// The same for a light as far away as the sun: its rays all run along
// direction (w ignored; any length but 0). A zero direction, or an index
// outside 0 to 7, sets nothing.
void setDirectionalLight(int index, Vector4 direction, Color3 color);
// Turns lighting and all eight lights off, and colours stop being the
// surfaces' colour: what follows is drawn flat in its colours again.
void lightsOff();

}  // namespace quorvane
