// A fixture whose tests each start from a freshly launched viewer and an
// empty call record.
#pragma once

#include <gtest/gtest.h>

#include <quorvane/quorvane.h>

#include "shell/frame_state.h"
#include "shell/reset.h"
#include "standin/standin.h"

inline void resetViewerState() {
    quorvane::detail::resetViewer();
    resetStandIn();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { resetViewerState(); }
};
