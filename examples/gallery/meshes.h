// Meshes the gallery builds in code: the toolkit has no loader or builder.
#pragma once

#include <quorvane/draw/mesh.h>

// A cube of side 2 * half about the origin: 8 shared corners and 6 square
// faces, each wound counter-clockwise seen from outside, with its face normal.
void buildCube(quorvane::FlatMesh* mesh, float half);

// A sphere of the given radius about the origin, poles on the Y axis: a
// triangle fan at each pole and quadrilateral bands between, slices around and
// stacks from pole to pole. Face normals from the corners; vertex normals point
// straight out from the centre. Faces are wound counter-clockwise from outside.
void buildSphere(quorvane::SmoothMesh* mesh, float radius, int slices, int stacks);
