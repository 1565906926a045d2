// Colours and the current OpenGL colour.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// The colour (r, g, b).
inline Color3 makeColor3(float r, float g, float b) { return Color3{r, g, b}; }

// Makes (r, g, b) the current colour; it stays current for what follows.
void setColor(float r, float g, float b);
// Makes color the current colour; it stays current for what follows.
void setColor(Color3 color);

}  // namespace quorvane
