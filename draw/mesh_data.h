// Internal to the toolkit: what drawTriangleMesh, makeModel and the file
// loaders share about a TriangleMesh.
#pragma once

#include <string>
#include <vector>

#include <quorvane/draw/model.h>

namespace quorvane::detail {

// Why the mesh breaks the rules of model.h (an index out of range, a list
// of normals, texture coordinates or colours of another length than the
// positions, indices not in threes, a NaN or an infinity), or "".
std::string meshFault(const TriangleMesh& mesh);

// One unit normal per position: the sum of the normals of the triangles
// that use it (each as long as twice the triangle's area, so a large
// triangle counts more than a sliver), made unit. A position no triangle of
// any area uses gets (0, 0, 0).
std::vector<Vector4> sharedNormals(const TriangleMesh& mesh);

// A normal worked out in double, where no float coordinate's square or
// product overflows, and the sum of such normals.
struct Normal {
    double x = 0, y = 0, z = 0;
};
inline Normal operator+(Normal a, Normal b) { return Normal{a.x + b.x, a.y + b.y, a.z + b.z}; }
// The normal of the triangle a, b, c wound counter-clockwise: cross(b - a,
// c - a), as long as twice its area.
Normal triangleNormal(Point3 a, Point3 b, Point3 c);
// n made unit and rounded to float (w = 1); (0, 0, 0) for a length of 0.
Vector4 unitNormal(Normal n);

// The smallest box about the points; all 0 for none.
Bounds3 boundsOf(const std::vector<Point3>& points);

}  // namespace quorvane::detail
