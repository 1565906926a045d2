// The builders' shapes drawn lit in Mesa look like the shapes: every probed
// point of a smooth sphere has the shade the light gives the true sphere's
// normal there; a cylinder's cap is one flat shade, its smooth side the shade
// of the true side's normal, the same all the way up. Each checker is shown
// to reject the wrong pictures: faceted, normals inward, no caps, no light.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <quorvane/draw/color.h>
#include <quorvane/draw/mesh.h>
#include <quorvane/draw/mesh_builders.h>
#include <quorvane/geom/vector.h>
#include <quorvane/shell/camera.h>

#include "render_support.h"

using namespace quorvane;

namespace {

constexpr double Pi = 3.141592653589793;

struct Vec {
    double x, y, z;
};
double dotOf(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
Vec unit(Vec a) { return scaled(1 / std::sqrt(dotOf(a, a)), a); }
Point3 point(Vec a) { return Point3{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)}; }

// One directional light from the upper left in front (eye coordinates, which
// the initial camera makes the world's), the surface colour as material.
const Vec Light = unit({-0.3, 0.3, 1.0});
constexpr float Surface = 0.8f;

// GL's lighting for a unit normal n: global ambient 0.2 plus the full diffuse.
double litShade(Vec n) { return 255.0 * Surface * (0.2 + std::max(0.0, dotOf(n, Light))); }

// What glRotatef(TiltDegrees, 1, 0, 0) does: the top turns toward the eye.
constexpr float TiltDegrees = 30;
Vec tilted(Vec v) {
    const double t = TiltDegrees * Pi / 180;
    return {v.x, v.y * std::cos(t) - v.z * std::sin(t), v.y * std::sin(t) + v.z * std::cos(t)};
}

std::string text(Vec v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

class Builders : public RenderTest {
protected:
    // The viewer's camera, back faces culled (no depth buffer), lit or not.
    void setUpScene(bool lit) {
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
        if (lit) {
            const GLfloat direction[4] = {static_cast<GLfloat>(Light.x), static_cast<GLfloat>(Light.y),
                                          static_cast<GLfloat>(Light.z), 0};
            glLightfv(GL_LIGHT0, GL_POSITION, direction);
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_LIGHTING);
        }
        glEnable(GL_CULL_FACE);
        setColor(Surface, Surface, Surface);
    }
};

// The grey level at a world point, and the first finding if it is off the
// expected shade by more than the tolerance or not grey.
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

// ---- the sphere ----------------------------------------------------------

constexpr double Radius = 200;

// A smooth sphere: at points all over the half turned to the eye (not near the
// rim, where the polygons' chords leave the true outline), the shade of the
// true normal there, within 5 levels: Gouraud shading between 32 x 24 vertices
// differs from the true sphere's by up to 3.7 at these points; a facet's by up to 20.
std::vector<std::string> sphereMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    for (double theta = 0.3; theta < 2.9; theta += 0.2) {
        for (double phi = -1.2; phi <= 1.2; phi += 0.2) {
            const Vec n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            if (n.z < 0.5) continue;
            expectShade(picture, scaled(Radius, n), litShade(n), 5, "sphere", findings);
        }
    }
    // Nothing outside it.
    for (Vec outside : {Vec{0, 1.1 * Radius, 0}, Vec{1.1 * Radius, 0, 0}, Vec{-0.8 * Radius, -0.8 * Radius, 0}}) {
        const Pixel p = pixelAt(projectInitialView(point(outside)));
        if (!sameColor(picture.at(p.x, p.y), ClearColor)) findings.push_back("something drawn at " + text(outside));
    }
    return findings;
}

TEST_F(Builders, ASmoothSphereHasTheTrueSpheresShading) {
    auto sphere = std::make_unique<SmoothMesh>();
    ASSERT_TRUE(buildSphere(sphere.get(), Radius, 32, 24));
    setUpScene(true);
    drawSmoothMeshShaded(sphere.get());
    const auto findings = sphereMismatches(snapshot("sphere"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST_F(Builders, TheSphereCheckerRejectsWrongSpheres) {
    auto sphere = std::make_unique<SmoothMesh>();
    ASSERT_TRUE(buildSphere(sphere.get(), Radius, 32, 24));
    setUpScene(true);
    drawSmoothMeshFaceted(sphere.get());
    EXPECT_FALSE(sphereMismatches(snapshot("sphere-faceted")).empty()) << "faceted";

    auto inward = std::make_unique<SmoothMesh>(*sphere);
    for (int i = 0; i < inward->vertexCount; ++i) inward->normals[i] = negate(inward->normals[i]);
    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshShaded(inward.get());
    EXPECT_FALSE(sphereMismatches(snapshot("sphere-inward")).empty()) << "normals inward";

    ASSERT_TRUE(buildSphere(sphere.get(), 0.8f * Radius, 32, 24));
    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshShaded(sphere.get());
    EXPECT_FALSE(sphereMismatches(snapshot("sphere-smaller")).empty()) << "a smaller sphere";

    ASSERT_TRUE(buildSphere(sphere.get(), Radius, 32, 24));
    setUpScene(false);
    drawSmoothMeshShaded(sphere.get());
    EXPECT_FALSE(sphereMismatches(snapshot("sphere-unlit")).empty()) << "unlit";
}

// ---- the cylinder --------------------------------------------------------

constexpr double CylinderRadius = 150;
constexpr double HalfHeight = 120;

// The cap, tilted toward the eye: one shade, the light's for the tilted +Y,
// within 2 (GL lights in float and rounds once), at points across it.
std::vector<std::string> capMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    const double want = litShade(tilted({0, 1, 0}));
    for (double r : {0.0, 0.4, 0.8}) {
        for (double a = 0; a < 2 * Pi; a += Pi / 3) {
            const Vec at{r * CylinderRadius * std::sin(a), HalfHeight, r * CylinderRadius * std::cos(a)};
            expectShade(picture, tilted(at), want, 2, "cap", findings);
        }
    }
    return findings;
}

// The smooth side: at each height, the shade of the tilted normal straight
// out from the axis, within 3 (Gouraud between 32 slices differs by up to 1.5
// here), so the same shade all the way up.
std::vector<std::string> sideMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    for (double phi = -0.9; phi <= 0.9; phi += 0.15) {
        const Vec n = tilted({std::sin(phi), 0, std::cos(phi)});
        for (double y : {-0.8 * HalfHeight, 0.0, 0.8 * HalfHeight}) {
            const Vec at{CylinderRadius * std::sin(phi), y, CylinderRadius * std::cos(phi)};
            expectShade(picture, tilted(at), litShade(n), 3, "side", findings);
        }
    }
    return findings;
}

TEST_F(Builders, ACylinderHasAFlatCapAndASmoothSide) {
    auto cylinder = std::make_unique<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(cylinder.get(), CylinderRadius, 2 * HalfHeight, 32, true));
    setUpScene(true);
    glRotatef(TiltDegrees, 1, 0, 0);
    drawSmoothMeshShaded(cylinder.get());
    const Picture picture = snapshot("cylinder");
    const auto cap = capMismatches(picture);
    const auto side = sideMismatches(picture);
    EXPECT_TRUE(cap.empty()) << joined(cap);
    EXPECT_TRUE(side.empty()) << joined(side);
}

// The flat form has the same cap, and a side of flat faces: the side checker
// rejects it. Without caps the top shows nothing (the inside is culled), and
// inward normals or no light are wrong everywhere.
TEST_F(Builders, TheCylinderCheckersRejectWrongCylinders) {
    auto flat = std::make_unique<FlatMesh>();
    ASSERT_TRUE(buildCylinder(flat.get(), CylinderRadius, 2 * HalfHeight, 32, true));
    setUpScene(true);
    glPushMatrix();
    glRotatef(TiltDegrees, 1, 0, 0);
    drawFlatMesh(flat.get());
    const Picture faceted = snapshot("cylinder-flat");
    EXPECT_TRUE(capMismatches(faceted).empty()) << joined(capMismatches(faceted));
    EXPECT_FALSE(sideMismatches(faceted).empty()) << "flat side";

    auto open = std::make_unique<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(open.get(), CylinderRadius, 2 * HalfHeight, 32, false));
    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshShaded(open.get());
    const Picture tube = snapshot("cylinder-open");
    EXPECT_FALSE(capMismatches(tube).empty()) << "no caps";
    EXPECT_TRUE(sideMismatches(tube).empty()) << joined(sideMismatches(tube));

    auto inward = std::make_unique<SmoothMesh>();
    ASSERT_TRUE(buildCylinder(inward.get(), CylinderRadius, 2 * HalfHeight, 32, true));
    for (int i = 0; i < inward->vertexCount; ++i) inward->normals[i] = negate(inward->normals[i]);
    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshShaded(inward.get());
    const Picture backwards = snapshot("cylinder-inward");
    EXPECT_FALSE(capMismatches(backwards).empty()) << "cap normals inward";
    EXPECT_FALSE(sideMismatches(backwards).empty()) << "side normals inward";
    glPopMatrix();

    setUpScene(false);
    glRotatef(TiltDegrees, 1, 0, 0);
    drawSmoothMeshShaded(inward.get());
    EXPECT_FALSE(capMismatches(snapshot("cylinder-unlit")).empty()) << "unlit";
}

}  // namespace
