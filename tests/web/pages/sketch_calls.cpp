// The toolkit's sketch calls in one scene that moves a step a frame (not with
// the clock, so the desktop's picture of frame N is known): a cube, a sphere,
// a cylinder and a cube's edges turned by the transform calls and lit by a
// point and a directional light; 1,500 points whose places and colours come
// from the random generator seeded with the frame's number, mixed colours, a
// named colour picked with randomInt, and a Matrix4 handed to OpenGL. Drawn
// the same in the browser and on the desktop only if the generator gives the
// same numbers in both.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

constexpr int Points = 1500;
Point3 places[Points];
Color3 colours[Points];

const Color3 Picks[4] = {colors::Gold, colors::Tomato, colors::SkyBlue, colors::Orchid};

void drawSketch() {
    const long frame = frameNumber();
    const float turn = radians(3) * static_cast<float>(frame);

    seedRandom(static_cast<unsigned>(frame));
    for (int i = 0; i < Points; ++i) {
        const float x = randomFloat(-300, 300);
        const float y = randomFloat(-230, -90);
        places[i] = makePoint3(x, y, 0);
        colours[i] = mixColors(colors::Navy, colors::Crimson, (x + 300) / 600);
    }
    drawPoints(places, colours, Points);
    const Color3 picked = Picks[randomInt(0, 3)];

    setLight(1, makePoint3(-250, 250, 300), colors::White);
    setDirectionalLight(2, makeVector4(0, -1, -1), Color3{0.3f, 0.3f, 0.2f});

    pushTransform();
    translate(-200, 80, 0);
    rotateX(turn);
    rotateY(Pi / 5);
    fillCube(makePoint3(0, 0, 0), 110, picked);
    popTransform();

    pushTransform();
    translate(0, 80, 0);
    scale(1, 1.3f, 1);
    fillSphere(makePoint3(0, 0, 0), 70, colors::Teal);
    popTransform();

    pushTransform();
    // A turn about X as a Matrix4, handed to OpenGL whole.
    multiplyMatrix(multiply(translationMatrix(200, 30, 0), rotationX(radians(30))));
    rotateZ(0.5f * turn);
    fillCylinder(makePoint3(0, 0, 0), 55, 110, colors::Coral);
    popTransform();
    lightsOff();

    pushTransform();
    translate(0, 80, 0);
    rotateY(turn);
    drawCube(makePoint3(0, 0, 0), 200, colors::DarkGreen);
    popTransform();
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawSketch); }
