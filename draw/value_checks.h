// Internal to the toolkit: the friendly checks of the values given to the
// calls of transform.h, lights.h, solids.h, points.h, palette.h and random.h,
// and of the viewer's camera calls (see draw/checks.h). Compiled in only with QUORVANE_CHECKS.
#pragma once

#include "draw/checks.h"

#if QUORVANE_CHECKS

#include <initializer_list>

#include <quorvane/geom/values.h>

namespace quorvane::detail {

// Reports values given to call that are not all finite numbers; what names
// them in the message ("offset" of translate, "position" of setLight).
void checkFiniteValues(const char* call, const char* what, std::initializer_list<float> values);
// The same for the sixteen entries of a matrix.
void checkFiniteMatrix(const char* call, const Matrix4& m);
// Reports a NaN or infinite colour among colors[0 .. count-1] (none for a null list), the first only.
void checkFiniteColors(const char* call, const Color3* colors, int count);

// The checks of a one-call shape (operation): its place (the centre, or the
// base), its colour, and each size, which must be finite and 0 or more (the
// shape draws nothing otherwise). A place reported here is not reported again
// for the vertices drawn from it.
void checkShape(const CheckedOperation& operation, Point3 place, const char* placeName, Color3 color);
void checkSize(const CheckedOperation& operation, const char* what, float value);

// Reports a light index outside 0 to MaxLights - 1 given to call, which set nothing.
void reportLightIndex(const char* call, int index);
// Reports a directional light given the direction (0, 0, 0), which set nothing.
void reportZeroDirection(const char* call);
// Reports drawPoints given no points for count of them, which drew nothing.
void reportNullPoints(int count);

// The checks of a plane given to call (the viewer's mouseOnPlane): a NaN or
// infinite point or normal, a normal of length 0 (no plane: the call answers
// false) and a null pointer for the point found (which is then lost).
void checkPlane(const char* call, Point3 point, Vector4 normal, const Point3* hit);

}  // namespace quorvane::detail

#endif
