// Puts the viewer's file-scope state back to its start-up values, so a test or
// a fuzz input starts from a freshly launched viewer. Free of gtest and of any
// GL stand-in: the fuzz targets include it by path from a build without tests.
#pragma once

#include "scene/bouncing_face.h"
#include "shell/viewer.h"

inline void resetViewerGlobals() {
    dragMode = DragMode::Idle;
    pressX = pressY = dragX = dragY = 0;
    elevation = azimuth = committedElevation = committedAzimuth = 0;
    lastKey = -1;
    framePeriodMs = 20;
    bounceVelocity = 10;
    bouncePosition = 0;
    setScene(drawBouncingFace);
}
