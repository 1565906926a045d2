// The drawing toolkit: everything draws into the current OpenGL state, with no
// depth test, so the order of calls decides what covers what. A colour set by
// one call stays current for the next.
#pragma once

#include "draw/color.h"
#include "draw/ellipse.h"
#include "draw/lines.h"
#include "draw/mesh.h"
#include "draw/points2d.h"
#include "draw/polygons.h"
#include "draw/shapes.h"
#include "geom/types.h"
