// A solar system: a sun, a planet that orbits it and a moon that orbits the
// planet. Each body is placed by the one it circles (push, turn, move out,
// draw, and the moon inside the planet's push), the angles come from the time,
// so the pace is the same at any frame rate, and a depth buffer lets what is
// nearer cover what is farther whatever the order of drawing. The sun is the
// light: the planet and the moon are lit on the side that faces it. Drag to
// turn the view and turn the wheel to come nearer; click the planet or the
// moon and the camera follows it, click anywhere else and the orbit comes
// back. The years gone by are counted in the corner.
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Sizes in world units; times in seconds for one full turn.
constexpr float SunRadius = 70, PlanetRadius = 28, MoonRadius = 10;
constexpr float PlanetOrbit = 190, MoonOrbit = 50;
constexpr double PlanetYear = 8, MoonMonth = 2;
constexpr int OrbitPoints = 100;
const float Tilt = radians(25);  // the system tipped towards us

const Color3 SunColor = makeColor3(1.0f, 0.85f, 0.2f);
const Color3 PlanetColor = makeColor3(0.2f, 0.5f, 0.95f);
const Color3 MoonColor = makeColor3(0.8f, 0.8f, 0.75f);

Point3 orbit[OrbitPoints];  // the planet's path, in the plane y = 0

// The angle turned after seconds, for one turn every period seconds.
float turnAfter(double seconds, double period) { return static_cast<float>(2 * Pi * seconds / period); }

// How far along the pointer's ray it first meets the sphere, or -1 if it misses it.
float pointedAt(Point3 centre, float radius) {
    const Ray3 ray = mouseRay();
    const Vector4 toCentre = subtract(centre, ray.origin);
    const float along = dot(toCentre, ray.direction);
    const Vector4 across = subtract(toCentre, scale(along, ray.direction));
    const float inside = radius * radius - dot(across, across);
    if (inside < 0 || along < 0) return -1;
    return along - floatSqrt(inside);
}

// The world point at the origin of m: where the turns and moves of m put it.
Point3 placed(Matrix4 m) { return makePoint3(m.m[0][3], m.m[1][3], m.m[2][3]); }

enum class Body { None, Planet, Moon };
Body followed = Body::None;

// A click on the planet or the moon follows it; anywhere else lets it go.
void pick(Point3 planet, Point3 moon) {
    if (!wasMouseClicked(MouseLeft)) return;
    const float toPlanet = pointedAt(planet, PlanetRadius), toMoon = pointedAt(moon, MoonRadius);
    const float toSun = pointedAt(makePoint3(0, 0, 0), SunRadius);
    const auto nearest = [&](float d, float a, float b) { return d >= 0 && (a < 0 || d <= a) && (b < 0 || d <= b); };
    if (nearest(toMoon, toPlanet, toSun)) followed = Body::Moon;
    else if (nearest(toPlanet, toMoon, toSun)) followed = Body::Planet;
    else followed = Body::None;
    if (followed == Body::None) useOrbitCamera();
}

void drawSolarSystem() {
    const double t = elapsedSeconds();
    const float yearTurn = turnAfter(t, PlanetYear), monthTurn = turnAfter(t, MoonMonth);

    // Tip the whole system towards us, so the orbits (in the plane y = 0) show
    // as ellipses rather than edge on.
    rotateX(Tilt);

    // The sun gives light rather than receives it: drawn before any light, in its own colour.
    fillSphere(makePoint3(0, 0, 0), SunRadius, SunColor);
    setColor(0.35f, 0.35f, 0.5f);
    drawClosedPolyline(orbit, OrbitPoints);

    // A light at the sun's centre. Its position is taken through the current
    // matrix, so it is set here, after the tip, where the sun is.
    setLight(0, makePoint3(0, 0, 0), colors::White);

    pushTransform();
    rotateY(yearTurn);           // round the sun ...
    translate(PlanetOrbit, 0, 0);  // ... at the planet's distance
    fillSphere(makePoint3(0, 0, 0), PlanetRadius, PlanetColor);

    // Inside the planet's push: the moon is placed from where the planet is.
    rotateY(monthTurn);
    translate(MoonOrbit, 0, 0);
    fillSphere(makePoint3(0, 0, 0), MoonRadius, MoonColor);
    popTransform();

    // Left as found, so the axes drawn after the scene are not lit.
    lightsOff();

    // The same places on the CPU, for the pointer and the camera.
    const Matrix4 atPlanet = multiply(multiply(rotationX(Tilt), rotationY(yearTurn)),
                                      translationMatrix(PlanetOrbit, 0, 0));
    const Matrix4 atMoon = multiply(multiply(atPlanet, rotationY(monthTurn)), translationMatrix(MoonOrbit, 0, 0));
    const Point3 planet = placed(atPlanet), moon = placed(atMoon);
    pick(planet, moon);
    // Following: from a little above and in front of the body, for the frames that follow.
    if (followed == Body::Planet) setCamera(add(planet, makeVector4(0, 60, 160)), planet, makeVector4(0, 1, 0));
    if (followed == Body::Moon) setCamera(add(moon, makeVector4(0, 25, 60)), moon, makeVector4(0, 1, 0));

    // Over the picture, in pixels: the years so far in the top left corner,
    // whatever the window's size, and what is followed in the top right.
    beginOverlay();
    char text[32];
    std::snprintf(text, sizeof text, "year %.2f", t / PlanetYear);
    setColor(colors::LightGray);
    const float halfWidth = static_cast<float>(windowWidth() / 2), top = static_cast<float>(windowHeight() / 2) - 30;
    drawText(12 - halfWidth, top, 16, text);
    if (followed != Body::None) {
        const char* name = followed == Body::Planet ? "following the planet" : "following the moon";
        drawText(halfWidth - 12 - textWidth(16, name), top, 16, name);
    }
    endOverlay();
}

}  // namespace

int main(int argc, char** argv) {
    makeEllipsePoints(-PlanetOrbit, -PlanetOrbit, PlanetOrbit, PlanetOrbit, orbit, OrbitPoints);
    for (Point3& p : orbit) p = Point3{p.x, 0, -p.y};  // from the plane z = 0 into y = 0

    ViewerOptions options;
    options.title = "Solar system";
    options.background = {0.02f, 0.02f, 0.08f};
    options.depthTest = true;  // nearer covers farther: the planet can pass behind the sun
    return startViewer(argc, argv, drawSolarSystem, options);
}
