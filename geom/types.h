// Geometry: the shared value types and the point, vector and matrix operations.
#pragma once

#include <quorvane/geom/angles.h>
#include <quorvane/geom/fmath.h>
#include <quorvane/geom/matrix.h>
#include <quorvane/geom/values.h>
#include <quorvane/geom/vector.h>
