// Geometry: the shared value types and the point, vector and matrix operations.
#pragma once

#include "geom/fmath.h"
#include "geom/matrix.h"
#include "geom/values.h"
#include "geom/vector.h"
