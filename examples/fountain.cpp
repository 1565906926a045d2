// A fountain of 2,000 drops. Each drop leaves the nozzle at a speed and a
// slant of its own, drawn once with the toolkit's random numbers (the same
// with every compiler and in the browser), flies under gravity and starts
// again from the nozzle, forever, each a part of its flight ahead of the
// others. All 2,000 are one drawPoints call, each in a colour mixed from
// white as it leaves to blue as it falls; the basin is a lit cylinder.
#include <cmath>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

constexpr int Drops = 2000;
constexpr float Gravity = -400;  // world units a second, each second
constexpr double Flight = 2.2;   // seconds of a flight, up and back down past the nozzle
const Point3 Nozzle = makePoint3(0, -170, 0);

struct Drop {
    float vx, vy, vz;  // its speed
    double ahead;      // seconds of its flight it is ahead of the clock
};
Drop drops[Drops];
Point3 places[Drops];
Color3 colours[Drops];

// Each drop's speed and start, one number into each variable: C++ leaves the
// order of a call's arguments to the compiler.
void makeDrops() {
    seedRandom(2024);
    for (Drop& d : drops) {
        const float up = randomFloat(380, 440);
        const float slant = randomFloat(0, 90);
        const float heading = randomFloat(0, 2 * Pi);
        const float ahead = randomFloat(0, 1);
        d = Drop{slant * floatCos(heading), up, slant * floatSin(heading), ahead * Flight};
    }
}

void drawFountain() {
    const double t = elapsedSeconds();
    for (int i = 0; i < Drops; ++i) {
        const Drop& d = drops[i];
        const double age = std::fmod(t + d.ahead, Flight);
        const float a = static_cast<float>(age);
        places[i] = makePoint3(Nozzle.x + d.vx * a, Nozzle.y + d.vy * a + 0.5f * Gravity * a * a, Nozzle.z + d.vz * a);
        colours[i] = mixColors(colors::White, colors::DeepSkyBlue, static_cast<float>(age / Flight));
    }

    setDirectionalLight(0, makeVector4(0.5f, -1, -0.5f), colors::White);
    fillCylinder(makePoint3(0, -230, 0), 150, 40, colors::SlateGray);  // the basin
    lightsOff();

    drawPoints(places, colours, Drops);
}

}  // namespace

int main(int argc, char** argv) {
    makeDrops();
    ViewerOptions options;
    options.title = "Fountain";
    options.background = colors::Navy;
    return startViewer(argc, argv, drawFountain, options);
}
