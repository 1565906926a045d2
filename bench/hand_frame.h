// One viewer frame written by hand in immediate mode: the same calls, with the
// same arguments, that displayFrame() makes when no drag is in progress.
// It keeps its own bounce state, starting where the viewer's starts.
#pragma once

#include <quorvane/geom/values.h>

struct HandFrameState {
    int bounceVelocity = 10;
    int bouncePosition = 0;
    float elevation = 0, azimuth = 0;
};

void drawHandFrame(HandFrameState& state);

// The ellipse of the toolkit written out by hand: vertices straight into the
// open primitive, computed with the same double steps.
void handEllipseVertices(float x1, float y1, float x2, float y2);
