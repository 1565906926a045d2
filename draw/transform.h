// Moving, turning and scaling what is drawn next: each call multiplies
// OpenGL's current matrix (the model-view matrix in a scene) on the right, so
// it acts on what follows as if applied first, before everything set earlier,
// as glTranslatef and glRotatef do. Save and restore the matrix around a part
// with pushTransform and popTransform. Angles are radians.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Saves the current matrix (glPushMatrix): pair each with one popTransform in the same frame.
void pushTransform();
// Puts back the matrix the matching pushTransform saved (glPopMatrix).
void popTransform();

// Moves what follows by (x, y, z): the current matrix times translationMatrix(x, y, z).
void translate(float x, float y, float z);
// Turns what follows about X, +y toward +z: the current matrix times rotationX(angle).
void rotateX(float angle);
// Turns what follows about Y, +z toward +x: the current matrix times rotationY(angle).
void rotateY(float angle);
// Turns what follows about Z, +x toward +y: the current matrix times rotationZ(angle).
void rotateZ(float angle);
// Scales what follows by x, y and z along the axes: the current matrix times scalingMatrix(x, y, z).
void scale(float x, float y, float z);
// Scales what follows by s along every axis: scale(s, s, s).
void scale(float s);

// The current matrix times m (glMultMatrixf with m's columns in the order OpenGL
// reads them): what follows is transformed by m, as transform(m, v) does on the CPU.
void multiplyMatrix(Matrix4 m);

}  // namespace quorvane
