// Everything a scene uses, in one include: the drawing toolkit and the
// geometry math (<quorvane/draw/draw.h>, which brings <quorvane/geom/types.h>),
// the viewer (<quorvane/shell/viewer.h>), the labelled axes and the orbit
// camera's callbacks, and the bouncing face. All of it is in namespace quorvane.
#pragma once

#include <quorvane/draw/draw.h>
#include <quorvane/geom/types.h>
#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/axes.h>
#include <quorvane/shell/camera.h>
#include <quorvane/shell/frame.h>
#include <quorvane/shell/kept.h>
#include <quorvane/shell/keys.h>
#include <quorvane/shell/viewer.h>
