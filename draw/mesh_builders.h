// Builders that fill a mesh record with a sphere, a box or a cylinder about the
// origin; place and turn it with glTranslatef and glRotatef. Each replaces the
// record's contents (vertexCount, the vertices, polygonCount, the polygons;
// for a SmoothMesh the vertex normals too) and writes nothing else.
//
// Faces are wound counter-clockwise seen from outside; every normal points
// outward and has unit length (w = 1). A FlatMesh gets face normals, for
// drawFlatMesh. A SmoothMesh gets the same polygons with the same face normals,
// so drawSmoothMeshFaceted draws exactly what drawFlatMesh draws of the flat
// form, and vertex normals for drawSmoothMeshShaded: a curved surface's own
// normal at each vertex, while a sharp edge (a box's, a cylinder's rim) has its
// vertices once for each face that meets there, each with that face's normal.
//
// Parameters out of range - a size negative, NaN or infinite, fewer slices or
// stacks than the minimum, or more vertices or polygons than the record holds -
// build nothing: the call sets vertexCount and polygonCount to 0, returns false
// and leaves the rest of the record as it was (reported by the friendly checks).
// A null mesh pointer builds nothing and returns false. Sizes may be 0.
//
// The records are large: pass a static one or one on the heap.
#pragma once

#include <quorvane/draw/mesh.h>

namespace quorvane {

// A sphere of the given radius, poles on the Y axis: slices (>= 3) around Y and
// stacks (>= 2) from pole to pole. Vertices: a pole at (0, radius, 0), stacks - 1
// rings of slices each from the top down, slice 0 on +Z and the next toward +X,
// then the pole at (0, -radius, 0): slices * (stacks - 1) + 2 in all (<= MeshMaxVertices).
// Polygons: slices * stacks, per slice a triangle at each pole and quadrilaterals between.
// Vertex normals point from the centre through each vertex.
bool buildSphere(FlatMesh* mesh, float radius, int slices, int stacks);
bool buildSphere(SmoothMesh* mesh, float radius, int slices, int stacks);

// A box of width (X), height (Y) and depth (Z) centred on the origin: 6
// quadrilaterals (+X, -X, +Y, -Y, +Z, -Z). The flat form has 8 shared corners,
// corner i at +x, +y, +z where bits 0, 1, 2 of i are set. The smooth form has
// 24 vertices, 4 per face in the face's order, each with its face's normal:
// a box has no curved surface, so it shades exactly as its flat form.
bool buildBox(FlatMesh* mesh, float width, float height, float depth);
bool buildBox(SmoothMesh* mesh, float width, float height, float depth);

// A cylinder of the given radius and height, its axis on Y from -height/2 to
// height/2, with slices (>= 3) around Y, slice 0 on +Z and the next toward +X;
// with caps closed at both ends by a fan of triangles about the end's centre,
// without caps an open tube. Polygons: slices side quadrilaterals, then with
// caps slices triangles on the top and slices on the bottom.
// Flat form vertices: the top rim, the bottom rim, then with caps the top and
// bottom centres: 2 * slices (+ 2). Smooth form: the side's top and bottom rims
// (normals straight out from the axis), then with caps each cap's own rim and
// centre (normals along the axis): 2 * slices (+ 2 * slices + 2).
bool buildCylinder(FlatMesh* mesh, float radius, float height, int slices, bool caps);
bool buildCylinder(SmoothMesh* mesh, float radius, float height, int slices, bool caps);

}  // namespace quorvane
