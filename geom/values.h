// Plain value types shared by the toolkit, the viewer and scene code.
// All single precision, copied freely, passed and returned by value.
#pragma once

namespace quorvane {

// A point in the z = 0 plane.
struct Point2 {
    float x, y;
};

// A point in space. Shapes produce lists of these with z = 0.
struct Point3 {
    float x, y, z;
};

// An RGB colour, each channel in 0..1 as OpenGL takes it.
struct Color3 {
    float r, g, b;
};

// A homogeneous vector. Vector operations return w = 1; normals passed to the
// drawing toolkit have their w ignored.
struct Vector4 {
    float x, y, z, w;
};

// A half-line in space: from origin along direction (of unit length where
// the viewer makes one; w = 1 as every vector operation returns).
struct Ray3 {
    Point3 origin;
    Vector4 direction;
};

// A 4x4 matrix, m[row][column], rows stored one after another. Vectors are
// columns: a matrix multiplies a vector from the left.
struct Matrix4 {
    float m[4][4];
};

}  // namespace quorvane
