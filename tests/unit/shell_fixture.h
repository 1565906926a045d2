// Puts the viewer's file-scope state back to its start-up values, so each
// test starts from a freshly launched viewer.
#pragma once

#include <gtest/gtest.h>

#include "fake/fake_gl.h"
#include "scene/bouncing_face.h"
#include "shell/viewer.h"

inline void resetViewerState() {
    dragMode = DragMode::Idle;
    pressX = pressY = dragX = dragY = 0;
    elevation = azimuth = committedElevation = committedAzimuth = 0;
    lastKey = -1;
    framePeriodMs = 20;
    bounceVelocity = 10;
    bouncePosition = 0;
    resetFakeGl();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { resetViewerState(); }
};
