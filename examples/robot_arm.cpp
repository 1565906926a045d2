// A robot arm on pushTransform and popTransform: a base turns about the
// vertical, the upper arm bends at the shoulder, the forearm at the elbow,
// and the two fingers of the hand open and close. Each part is drawn where
// the part before it left the matrix, so moving the shoulder carries the
// whole arm with it; the angles come from the time. One-call shapes, lit by a
// light from the upper left; the depth test lets nearer parts cover farther.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Lengths in world units.
constexpr float UpperArm = 170, Forearm = 140, ArmRadius = 18;
const Point3 Origin = makePoint3(0, 0, 0);

// An angle swinging by amplitude about middle, once every period seconds.
float swing(double seconds, float middle, float amplitude, double period) {
    return middle + amplitude * floatSin(static_cast<float>(2 * 3.14159265358979 * seconds / period));
}

// One finger: a thin box standing up from where the hand is, slid sideways.
void finger(float side) {
    pushTransform();
    translate(side, 40, 0);
    scale(0.25f, 1, 0.6f);
    fillCube(Origin, 60, colors::Tomato);
    popTransform();
}

void drawRobotArm() {
    const double t = elapsedSeconds();
    const float base = swing(t, 0, radians(50), 6);
    const float shoulder = swing(t, radians(-35), radians(25), 4);
    const float elbow = swing(t, radians(70), radians(30), 3);
    const float grip = swing(t, 22, 10, 2);

    setDirectionalLight(0, makeVector4(1, -1, -1), colors::White);

    fillCylinder(makePoint3(0, -230, 0), 110, 25, colors::DarkGray);  // the floor plate

    pushTransform();
    translate(0, -205, 0);
    rotateY(base);
    fillCylinder(Origin, 45, 50, colors::SlateGray);  // the turning base

    translate(0, 50, 0);
    rotateZ(shoulder);
    fillSphere(Origin, 30, colors::Gold);  // the shoulder
    fillCylinder(Origin, ArmRadius, UpperArm, colors::SteelBlue);

    translate(0, UpperArm, 0);
    rotateZ(elbow);
    fillSphere(Origin, 24, colors::Gold);  // the elbow
    fillCylinder(Origin, ArmRadius * 0.8f, Forearm, colors::SteelBlue);

    translate(0, Forearm, 0);
    fillCube(Origin, 40, colors::Crimson);  // the wrist
    drawCube(Origin, 40, colors::Black);
    finger(-grip);
    finger(grip);
    popTransform();

    lightsOff();  // the axes after the scene stay unlit
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Robot arm";
    options.background = colors::Lavender;
    options.depthTest = true;
    return startViewer(argc, argv, drawRobotArm, options);
}
