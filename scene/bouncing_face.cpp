#include "scene/bouncing_face.h"

#include <GL/gl.h>

#include "draw/color.h"
#include "draw/ellipse.h"
#include "draw/lines.h"

int bounceVelocity = 10;
int bouncePosition = 0;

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

void advanceBounce() {
    constexpr int Floor = -100;
    bounceVelocity -= 1;
    bouncePosition += bounceVelocity;
    if (bouncePosition < Floor) {
        bounceVelocity = -bounceVelocity;
        bouncePosition = 2 * Floor - bouncePosition;
    }
}

void resetBounce() {
    bounceVelocity = 10;
    bouncePosition = 0;
}

void drawBouncingFace() {
    advanceBounce();
    glTranslatef(0, static_cast<float>(bouncePosition), 0);
    drawFace();
}
