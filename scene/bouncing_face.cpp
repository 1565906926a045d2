/*
 * Steps an integer bounce once per call, shifts the model-view matrix to the new height and draws
 * a flat face there from ellipses and a line. The height and velocity live in one process-wide
 * state, so the motion depends on the number of calls, not on elapsed time.
 */
#include <quorvane/scene/bouncing_face.h>

#include <quorvane/gl.h>

#include <quorvane/draw/color.h>
#include <quorvane/draw/ellipse.h>
#include <quorvane/draw/lines.h>

#include "scene/bounce_state.h"

namespace quorvane {

namespace detail {

BounceState bounce;

void advanceBounce() {
    constexpr int Floor = -100;
    bounce.bounceVelocity -= 1;
    bounce.bouncePosition += bounce.bounceVelocity;
    // Strictly below, so landing exactly on -100 does not reflect yet. From the initial state,
    // step 27 gives velocity -17 and height -108, which becomes 17 and -92.
    if (bounce.bouncePosition < Floor) {
        bounce.bounceVelocity = -bounce.bounceVelocity;
        bounce.bouncePosition = 2 * Floor - bounce.bouncePosition;
    }
}

}  // namespace detail

namespace {

// Later shapes cover earlier ones: outlines over fills, pupils over eyes, the
// mouth over the lower ends of the eyes.
void drawFace() {
    const Color3 head = makeColor3(0.8f, 0.8f, 0.5f);
    const Color3 white = makeColor3(1, 1, 1);
    const Color3 black = makeColor3(0, 0, 0);
    const Color3 mouth = makeColor3(1, 1, 0);
    fillEllipse(-200, 200, 200, -200, head);
    drawEllipse(-200, 200, 200, -200, black);
    fillEllipse(-100, 130, -10, -100, white);
    drawEllipse(-100, 130, -10, -100, black);
    fillEllipse(-70, 50, -30, -50, black);
    fillEllipse(30, 130, 120, -100, white);
    drawEllipse(30, 130, 120, -100, black);
    fillEllipse(90, 50, 50, -50, black);
    fillEllipse(-120, -40, 120, -150, mouth);
    drawEllipse(-120, -40, 120, -150, black);
    drawLine2D(-120, -95, 120, -95, black);
}

}  // namespace

void drawBouncingFace() {
    detail::advanceBounce();
    glTranslatef(0, static_cast<float>(detail::bounce.bouncePosition), 0);
    drawFace();
}

}  // namespace quorvane
