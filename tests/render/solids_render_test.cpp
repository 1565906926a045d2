// The one-call solids and the light calls in Mesa, with no depth buffer and
// no culling turned on by the test: each shape comes out as the true shape
// would be lit, probed all over the side toward the eye, so its far side
// never covers its near side. Every checker is shown to reject wrong
// pictures: the far side drawn over the near one, no light, the light from
// elsewhere, a directional light for a point light.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>
#include <quorvane/shell/camera.h>

#include "render_support.h"

using namespace quorvane;

namespace {

struct Vec {
    double x, y, z;
};
double dotOf(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
Vec plus(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec unit(Vec a) { return scaled(1 / std::sqrt(dotOf(a, a)), a); }
Point3 point(Vec a) { return Point3{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)}; }

std::string text(Vec v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// The rays of the light run down, right and away from the eye: it shines
// from the upper left in front. The initial camera's view turns nothing, so
// this is the direction in eye coordinates too.
const Vec Rays = {0.3, -0.3, -1.0};
const Vec TowardLight = unit(scaled(-1, Rays));
constexpr float Surface = 0.8f;
const Color3 Grey80{Surface, Surface, Surface};

// OpenGL's lighting of a surface colour c under one white light with no
// ambient part: the global ambient 0.2, and the diffuse part.
double litShade(Vec n, Vec towardLight, double c = Surface) {
    return 255.0 * c * (0.2 + std::max(0.0, dotOf(n, towardLight)));
}

class Solids : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
        glEnable(GL_NORMALIZE);  // as the viewer does
    }
    void directionalLight() {
        setDirectionalLight(0, makeVector4(static_cast<float>(Rays.x), static_cast<float>(Rays.y),
                                           static_cast<float>(Rays.z)),
                            colors::White);
    }
};

void expectShade(const Picture& picture, Vec at, double want, double tolerance, const std::string& what,
                 std::vector<std::string>& findings) {
    const Pixel p = pixelAt(projectInitialView(point(at)));
    const Rgb got = picture.at(p.x, p.y);
    if (std::fabs(got.r - want) <= tolerance && got.g == got.r && got.b == got.r) return;
    std::ostringstream finding;
    finding << what << " at " << text(at) << ", pixel (" << p.x << ", " << p.y << "): " << describe(got) << ", want "
            << want;
    findings.push_back(finding.str());
}

// ---- the sphere ------------------------------------------------------------

constexpr double Radius = 200;

// Over the half toward the eye, away from the rim: the shade of the true
// normal within the tolerance; nothing around it. towardLight(p) is the unit
// vector from p to the light. Lighting is worked out at the vertices only and
// blended between them: for the directional light below that differs from
// the true sphere's shade by up to 4.0 at these points, for the point light by
// up to 6.5 (there the way to the light turns across each face too).
template <class TowardLight>
std::vector<std::string> sphereMismatches(const Picture& picture, TowardLight towardLight, double tolerance = 6) {
    std::vector<std::string> findings;
    for (double theta = 0.3; theta < 2.9; theta += 0.2) {
        for (double phi = -1.2; phi <= 1.2; phi += 0.2) {
            const Vec n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            if (n.z < 0.6) continue;
            const Vec at = scaled(Radius, n);
            expectShade(picture, at, litShade(n, towardLight(at)), tolerance, "sphere", findings);
        }
    }
    for (Vec outside : {Vec{0, 1.05 * Radius, 0}, Vec{1.05 * Radius, 0, 0}, Vec{-0.75 * Radius, -0.75 * Radius, 0}}) {
        const Pixel p = pixelAt(projectInitialView(point(outside)));
        if (!sameColor(picture.at(p.x, p.y), ClearColor)) findings.push_back("something drawn at " + text(outside));
    }
    return findings;
}

std::vector<std::string> sphereMismatches(const Picture& picture) {
    return sphereMismatches(picture, [](Vec) { return TowardLight; });
}

TEST_F(Solids, ASphereIsLitAsTheTrueSphere) {
    directionalLight();
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    lightsOff();
    const auto findings = sphereMismatches(snapshot("sphere"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST_F(Solids, TheSphereCheckerRejectsWrongSpheres) {
    // Front faces taken as the clockwise ones: the far half is drawn, not the near.
    directionalLight();
    glFrontFace(GL_CW);
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    glFrontFace(GL_CCW);
    EXPECT_FALSE(sphereMismatches(snapshot("far-half")).empty()) << "the far half";

    glClear(GL_COLOR_BUFFER_BIT);
    setDirectionalLight(0, makeVector4(static_cast<float>(-Rays.x), static_cast<float>(Rays.y), static_cast<float>(Rays.z)),
                        colors::White);
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    EXPECT_FALSE(sphereMismatches(snapshot("lit-from-the-right")).empty()) << "lit from the right";

    glClear(GL_COLOR_BUFFER_BIT);
    lightsOff();
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    EXPECT_FALSE(sphereMismatches(snapshot("unlit")).empty()) << "unlit";

    glClear(GL_COLOR_BUFFER_BIT);
    directionalLight();
    fillSphere(Point3{0, 0, 0}, 0.9f * Radius, Grey80);
    lightsOff();
    EXPECT_FALSE(sphereMismatches(snapshot("smaller")).empty()) << "a smaller sphere";
}

// Two spheres apart, each lit in its own colour, the same whichever is drawn
// first: nothing one draws is left behind for the other.
TEST_F(Solids, SpheresDrawnInEitherOrderAreEachLitAlike) {
    directionalLight();
    fillSphere(Point3{-150, 0, 0}, 100, colors::Tomato);
    fillSphere(Point3{150, 0, 0}, 100, colors::SkyBlue);
    lightsOff();
    const Picture first = snapshot("two");
    glClear(GL_COLOR_BUFFER_BIT);
    directionalLight();
    fillSphere(Point3{150, 0, 0}, 100, colors::SkyBlue);
    fillSphere(Point3{-150, 0, 0}, 100, colors::Tomato);
    lightsOff();
    const Picture second = snapshot("two-the-other-way");
    EXPECT_TRUE(first.rgb == second.rgb);
    // Each in its own colour, lit: red most in the left one, blue in the right.
    const Pixel left = pixelAt(projectInitialView(Point3{-150, 0, 100}));
    const Pixel right = pixelAt(projectInitialView(Point3{150, 0, 100}));
    EXPECT_GT(first.at(left.x, left.y).r, first.at(left.x, left.y).b + 100) << describe(first.at(left.x, left.y));
    EXPECT_GT(first.at(right.x, right.y).b, first.at(right.x, right.y).r + 50) << describe(first.at(right.x, right.y));
}

// Seen whole from the viewer's eye 700 away, the sphere's outline is the
// circle of the cone of rays that touch it: its radius in pixels is the
// focal length times tan(asin(r / 700)). The flat pieces lie inside the true
// sphere, by the sag of a slice's chord and of a stack's together at the most
// (1.9 units for radius 200): every pixel whose centre is more than 2 pixels
// inside the circle is drawn (the worst missing one measured 1.8 in), none
// whose centre is outside it.
TEST_F(Solids, ASpheresOutlineIsWithinTwoPixelsOfTheTrueOne) {
    fillSphere(Point3{0, 0, 0}, Radius, colors::Teal);
    const Picture picture = snapshot("outline");
    const double focal = FrameHeight / 2 / std::tan(20 * 3.141592653589793 / 180);
    const double outline = focal * std::tan(std::asin(Radius / 700));
    int inside = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const double d = std::hypot(x + 0.5 - FrameWidth / 2.0, y + 0.5 - FrameHeight / 2.0);
            const bool drawn = sameColor(picture.at(x, y), colors::Teal);
            const bool mustBe = d < outline - 2, mustNot = d > outline;
            inside += mustBe;
            if ((mustBe && !drawn) || (mustNot && drawn)) {
                if (first.empty()) first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at " +
                                           std::to_string(d - outline) + " from the outline";
                ++wrong;
            }
        }
    }
    EXPECT_GT(inside, 100000);
    EXPECT_EQ(wrong, 0) << first;
    // A sphere 1% larger reaches 2 pixels beyond: the check sees it.
    glClear(GL_COLOR_BUFFER_BIT);
    fillSphere(Point3{0, 0, 0}, 1.01f * Radius, colors::Teal);
    const Picture larger = snapshot("larger");
    const Pixel beyond = pixelAt(WindowPoint{FrameWidth / 2.0 + outline + 0.5, FrameHeight / 2.0});
    EXPECT_TRUE(sameColor(larger.at(beyond.x, beyond.y), colors::Teal));
    EXPECT_TRUE(sameColor(picture.at(beyond.x, beyond.y), ClearColor));
}

// ---- the cube, turned --------------------------------------------------------

constexpr float CubeTiltX = 0.5f, CubeTurnY = -0.7f;
constexpr double HalfEdge = 120;

// What rotateX(CubeTiltX) after rotateY(CubeTurnY) does to v: turned about Y first.
Vec turned(Vec v) {
    const double cy = std::cos(CubeTurnY), sy = std::sin(CubeTurnY), cx = std::cos(CubeTiltX), sx = std::sin(CubeTiltX);
    const Vec y{cy * v.x + sy * v.z, v.y, -sy * v.x + cy * v.z};
    return {y.x, cx * y.y - sx * y.z, sx * y.y + cx * y.z};
}

// The three faces toward the eye (+X, +Y and +Z turned), each one flat shade:
// the light's for the face's turned normal, within 2, at points across it.
std::vector<std::string> cubeMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    for (Vec axis : {Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}}) {
        const Vec n = turned(axis);
        if (n.z <= 0.1) {
            findings.push_back("the test's turn hides the face " + text(axis));
            continue;
        }
        // Two axes across the face.
        const Vec u = axis.x != 0 ? Vec{0, 1, 0} : Vec{1, 0, 0};
        const Vec w = axis.z != 0 ? Vec{0, 1, 0} : Vec{0, 0, 1};
        for (double a : {-0.6, 0.0, 0.6}) {
            for (double b : {-0.6, 0.0, 0.6}) {
                const Vec at = plus(scaled(HalfEdge, axis), plus(scaled(a * HalfEdge, u), scaled(b * HalfEdge, w)));
                expectShade(picture, turned(at), litShade(n, TowardLight), 2, "face " + text(axis), findings);
            }
        }
    }
    return findings;
}

void turnedCube(float size) {
    pushTransform();
    rotateX(CubeTiltX);
    rotateY(CubeTurnY);
    fillCube(Point3{0, 0, 0}, size, Grey80);
    popTransform();
}

TEST_F(Solids, ACubeShowsThreeFacesEachInItsShade) {
    directionalLight();
    turnedCube(2 * HalfEdge);
    lightsOff();
    const auto findings = cubeMismatches(snapshot("cube"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST_F(Solids, TheCubeCheckerRejectsWrongCubes) {
    directionalLight();
    glFrontFace(GL_CW);
    turnedCube(2 * HalfEdge);
    glFrontFace(GL_CCW);
    EXPECT_FALSE(cubeMismatches(snapshot("far-faces")).empty()) << "the far faces";
    glClear(GL_COLOR_BUFFER_BIT);
    turnedCube(1.6f * HalfEdge);
    EXPECT_FALSE(cubeMismatches(snapshot("smaller")).empty()) << "a smaller cube";
    glClear(GL_COLOR_BUFFER_BIT);
    pushTransform();
    rotateX(CubeTiltX);
    fillCube(Point3{0, 0, 0}, 2 * HalfEdge, Grey80);  // not turned about Y
    popTransform();
    EXPECT_FALSE(cubeMismatches(snapshot("turned-once")).empty()) << "turned about X only";
    lightsOff();
}

// Its edges: on the outline the edges' colour, within a pixel of the
// corners' projections; none inside a face.
TEST_F(Solids, DrawCubeDrawsTheEdgesOnly) {
    drawCube(Point3{0, 0, 0}, 2 * HalfEdge, colors::Navy);
    const Picture picture = snapshot("edges");
    const Pixel middle = pixelAt(projectInitialView(Point3{0, 0, 120}));
    EXPECT_TRUE(sameColor(picture.at(middle.x, middle.y), ClearColor));
    // The front face's top edge, halfway along, and the back face's.
    for (float z : {120.0f, -120.0f}) {
        const WindowPoint on = projectInitialView(Point3{0, 120, z});
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            found = found || sameColor(picture.at(int(on.x), int(on.y) + dy), colors::Navy);
        EXPECT_TRUE(found) << "no edge at z = " << z;
    }
}

// ---- the cylinder ------------------------------------------------------------

constexpr float CylinderTilt = 0.5f;
constexpr double CylinderRadius = 150, CylinderHeight = 240;

Vec tilted(Vec v) {
    const double c = std::cos(CylinderTilt), s = std::sin(CylinderTilt);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

// The top, tilted toward the eye: one shade; the side: the shade of the
// normal straight out from the axis at each angle, the same all the way up.
std::vector<std::string> cylinderMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    const double top = CylinderHeight / 2;
    for (double r : {0.0, 0.4, 0.8}) {
        for (double a = 0; a < 6.28; a += 1.0471975511965976) {
            const Vec at{r * CylinderRadius * std::sin(a), top, r * CylinderRadius * std::cos(a)};
            expectShade(picture, tilted(at), litShade(tilted({0, 1, 0}), TowardLight), 2, "top", findings);
        }
    }
    for (double phi = -0.9; phi <= 0.9; phi += 0.15) {
        const Vec n = tilted({std::sin(phi), 0, std::cos(phi)});
        for (double y : {-0.8 * top, 0.0, 0.8 * top}) {
            const Vec at{CylinderRadius * std::sin(phi), y, CylinderRadius * std::cos(phi)};
            expectShade(picture, tilted(at), litShade(n, TowardLight), 3, "side", findings);
        }
    }
    return findings;
}

void tiltedCylinder(float height) {
    pushTransform();
    rotateX(CylinderTilt);
    fillCylinder(Point3{0, static_cast<float>(-CylinderHeight / 2), 0}, CylinderRadius, height, Grey80);
    popTransform();
}

TEST_F(Solids, ACylinderHasAFlatTopAndARoundSide) {
    directionalLight();
    tiltedCylinder(CylinderHeight);
    lightsOff();
    const auto findings = cylinderMismatches(snapshot("cylinder"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST_F(Solids, TheCylinderCheckerRejectsWrongCylinders) {
    directionalLight();
    glFrontFace(GL_CW);
    tiltedCylinder(CylinderHeight);
    glFrontFace(GL_CCW);
    EXPECT_FALSE(cylinderMismatches(snapshot("far-side")).empty()) << "the far side and the bottom";
    glClear(GL_COLOR_BUFFER_BIT);
    tiltedCylinder(0.8f * CylinderHeight);
    EXPECT_FALSE(cylinderMismatches(snapshot("shorter")).empty()) << "a shorter cylinder";
    lightsOff();
}

// ---- a point light -------------------------------------------------------------

// A point light near the sphere, up and to the left in front: at each point
// the shade of the way toward the light from there, which a directional
// light or a light at another point do not give.
const Vec LightAt{-150, 150, 350};

Vec towardFrom(Vec light, Vec at) { return unit(minus(light, at)); }

TEST_F(Solids, APointLightShadesByTheWayTowardIt) {
    setLight(3, point(LightAt), colors::White);
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    lightsOff();
    const Picture picture = snapshot("point-light");
    const auto toward = [](Vec at) { return towardFrom(LightAt, at); };
    const auto findings = sphereMismatches(picture, toward, 8);
    EXPECT_TRUE(findings.empty()) << joined(findings);
    const Vec elsewhere{150, 150, 350};
    EXPECT_FALSE(sphereMismatches(picture, [&](Vec at) { return towardFrom(elsewhere, at); }, 8).empty());
    glClear(GL_COLOR_BUFFER_BIT);
    setDirectionalLight(3, makeVector4(150, -150, -350), colors::White);
    fillSphere(Point3{0, 0, 0}, Radius, Grey80);
    lightsOff();
    EXPECT_FALSE(sphereMismatches(snapshot("directional"), toward, 8).empty());
}

// A light's colour tints what it lights, and a second light adds to the first.
TEST_F(Solids, ALightsColourAndASecondLightAddUp) {
    setDirectionalLight(0, makeVector4(0, 0, -1), colors::Red);
    fillCube(Point3{0, 0, -200}, 600, colors::White);
    const Pixel p = pixelAt(projectInitialView(Point3{0, 0, 100}));
    // White surface: 0.2 ambient in every channel, the red light's full diffuse in red.
    const Rgb red = snapshot("red").at(p.x, p.y);
    EXPECT_TRUE(sameColor(red, Color3{1.0f, 0.2f, 0.2f})) << describe(red);
    setDirectionalLight(1, makeVector4(0, 0, -1), Color3{0, 0, 0.5f});
    fillCube(Point3{0, 0, -200}, 600, colors::White);
    lightsOff();
    const Rgb both = snapshot("red-and-blue").at(p.x, p.y);
    EXPECT_TRUE(sameColor(both, Color3{1.0f, 0.2f, 0.7f})) << describe(both);
}

// After lightsOff a shape is flat in its colour, exactly.
TEST_F(Solids, AfterLightsOffAShapeIsItsFlatColour) {
    directionalLight();
    fillCube(Point3{0, 0, -200}, 600, colors::Tomato);
    const Pixel p = pixelAt(projectInitialView(Point3{0, 0, 100}));
    const Rgb lit = snapshot("lit").at(p.x, p.y);
    lightsOff();
    fillCube(Point3{0, 0, -200}, 600, colors::Tomato);
    const Rgb flat = snapshot("flat").at(p.x, p.y);
    EXPECT_EQ(describe(flat), "(255, 99, 71)");
    EXPECT_NE(describe(lit), describe(flat));
}

}  // namespace
