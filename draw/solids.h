// Solid shapes in one call, placed and sized by their parameters: no record to
// fill, nothing kept between calls. Each sets its colour first (it stays
// current) and gives OpenGL a normal with every vertex, so the shapes are lit
// when lighting is on (lights.h) and flat in their colour when it is off.
//
// Without a depth buffer the nearer side of a shape must cover its far side,
// so the filled shapes draw only the faces turned toward the eye: each turns
// on GL_CULL_FACE while it draws if it is off, and turns it off again. Faces
// are wound counter-clockwise seen from outside, as OpenGL's front faces are;
// a transform that mirrors (a negative scale along one or three axes) turns
// them inside out, and a shape drawn under it shows its inside.
//
// A size negative, NaN or infinite draws nothing (the colour is still set); 0
// draws a shape with no area. Curved surfaces are made of flat pieces, fine
// enough that a sphere of radius 200 seen whole in the viewer's window keeps
// within 2 pixels of a true one's outline.
#pragma once

#include <quorvane/geom/values.h>

namespace quorvane {

// Pieces of a sphere around its axis (Y), and from pole to pole.
constexpr int SphereSlices = 32;
constexpr int SphereStacks = 16;
// Pieces of a cylinder around its axis (Y).
constexpr int CylinderSlices = 32;

// A cube with edges size long along the axes, its centre at centre, filled in color.
void fillCube(Point3 centre, float size, Color3 color);
// The twelve edges of that cube in color.
void drawCube(Point3 centre, float size, Color3 color);
// A sphere of the given radius about centre, filled in color and shaded
// smooth: its poles on the Y axis through centre.
void fillSphere(Point3 centre, float radius, Color3 color);
// A closed cylinder standing on base (the centre of its bottom face), its axis
// along +Y up to base.y + height, filled in color: the side shaded smooth, the
// two ends flat.
void fillCylinder(Point3 base, float radius, float height, Color3 color);

}  // namespace quorvane
