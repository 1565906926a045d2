// A lit mesh scene for the browser tests: two octahedra under GL_LIGHT0, the
// left one faceted (one normal per face), the right one smooth (a normal per
// vertex). Nothing moves, so every frame draws the same picture.
#pragma once

void drawLitMeshes();
