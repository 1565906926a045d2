// A solar system: a sun, a planet that orbits it and a moon that orbits the
// planet. Each body is placed by the one it circles (push, turn, move out,
// draw, and the moon inside the planet's push), the angles come from the time,
// so the pace is the same at any frame rate, and a depth buffer lets what is
// nearer cover what is farther whatever the order of drawing. The sun is the
// light: the planet and the moon are lit on the side that faces it.
#include <quorvane/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Sizes in world units; times in seconds for one full turn.
constexpr float SunRadius = 70, PlanetRadius = 28, MoonRadius = 10;
constexpr float PlanetOrbit = 190, MoonOrbit = 50;
constexpr double PlanetYear = 8, MoonMonth = 2;
constexpr int OrbitPoints = 100;

// Mesh records are large: static, built once in main, drawn every frame.
SmoothMesh sun, planet, moon;
Point3 orbit[OrbitPoints];  // the planet's path, in the plane y = 0

// Degrees turned after seconds, for one turn every period seconds.
float turnAfter(double seconds, double period) { return static_cast<float>(360 * seconds / period); }

void drawSolarSystem() {
    const double t = elapsedSeconds();

    // Tip the whole system towards us, so the orbits (in the plane y = 0) show
    // as ellipses rather than edge on.
    glRotatef(25, 1, 0, 0);

    // The sun gives light rather than receives it: drawn unlit, in its own colour.
    setColor(1.0f, 0.85f, 0.2f);
    drawSmoothMeshShaded(&sun);
    setColor(0.35f, 0.35f, 0.5f);
    drawClosedPolyline(orbit, OrbitPoints);

    // A light at the sun's centre (w = 1: a position, not a direction). Its
    // position is taken through the current matrix, so it is set here, after
    // the tip, where the sun is.
    const GLfloat atTheSun[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, atTheSun);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);  // setColor becomes each body's material

    glPushMatrix();
    glRotatef(turnAfter(t, PlanetYear), 0, 1, 0);  // round the sun ...
    glTranslatef(PlanetOrbit, 0, 0);               // ... at the planet's distance
    setColor(0.2f, 0.5f, 0.95f);
    drawSmoothMeshShaded(&planet);

    // Inside the planet's push: the moon is placed from where the planet is.
    glRotatef(turnAfter(t, MoonMonth), 0, 1, 0);
    glTranslatef(MoonOrbit, 0, 0);
    setColor(0.8f, 0.8f, 0.75f);
    drawSmoothMeshShaded(&moon);
    glPopMatrix();

    // Left as found, so the axes drawn after the scene are not lit.
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
}

}  // namespace

int main(int argc, char** argv) {
    buildSphere(&sun, SunRadius, 32, 16);
    buildSphere(&planet, PlanetRadius, 24, 12);
    buildSphere(&moon, MoonRadius, 12, 6);
    makeEllipsePoints(-PlanetOrbit, -PlanetOrbit, PlanetOrbit, PlanetOrbit, orbit, OrbitPoints);
    for (Point3& p : orbit) p = Point3{p.x, 0, -p.y};  // from the plane z = 0 into y = 0

    ViewerOptions options;
    options.title = "Solar system";
    options.background = {0.02f, 0.02f, 0.08f};
    options.depthTest = true;  // nearer covers farther: the planet can pass behind the sun
    return startViewer(argc, argv, drawSolarSystem, options);
}
