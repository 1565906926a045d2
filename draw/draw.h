// The drawing toolkit: everything draws into the current OpenGL state, with no
// depth test, so the order of calls decides what covers what. A colour set by
// one call stays current for the next.
#pragma once

#include <quorvane/draw/color.h>
#include <quorvane/draw/ellipse.h>
#include <quorvane/draw/image.h>
#include <quorvane/draw/lights.h>
#include <quorvane/draw/lines.h>
#include <quorvane/draw/mesh.h>
#include <quorvane/draw/mesh_builders.h>
#include <quorvane/draw/model.h>
#include <quorvane/draw/palette.h>
#include <quorvane/draw/points.h>
#include <quorvane/draw/points2d.h>
#include <quorvane/draw/polygons.h>
#include <quorvane/draw/random.h>
#include <quorvane/draw/shapes.h>
#include <quorvane/draw/solids.h>
#include <quorvane/draw/text.h>
#include <quorvane/draw/transform.h>
#include <quorvane/geom/types.h>
