// Many points in one primitive: a cloud, particles, a scatter plot.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// The points[0 .. count-1] as one GL_POINTS primitive, point i in colors[i]
// (the last of them stays current) or, with colors null, all in the current
// colour. count <= 0 draws nothing; so do null points (a mistake the checks report).
void drawPoints(const Point3* points, const Color3* colors, int count);

}  // namespace quorvane
