// A fixture whose tests each start from a freshly launched viewer and an
// empty call record.
#pragma once

#include <gtest/gtest.h>

#include "standin/standin.h"
#include "viewer_state.h"

inline void resetViewerState() {
    resetViewerGlobals();
    resetStandIn();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { resetViewerState(); }
};
