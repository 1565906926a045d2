// Meshes under lighting, which scene code enables: a flat cube shows each face
// in its own uniform shade, a sphere drawn with its vertex normals shades
// smoothly, and the same sphere drawn with its face normals shows facets.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include <quorvane/draw/color.h>
#include <quorvane/draw/mesh.h>
#include <quorvane/shell/camera.h>

#include "render_support.h"

using namespace quorvane;

namespace {

constexpr double Pi = 3.141592653589793;

struct Vec {
    double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec unit(Vec a) { return (1.0 / std::sqrt(dot(a, a))) * a; }
Point3 point(Vec a) { return Point3{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)}; }
Vector4 vector(Vec a) { return Vector4{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z), 0}; }

// Light comes from the upper left, in front: a direction in eye coordinates.
const Vec Light = unit({-0.2, 0.5, 1.0});
// The surface colour, taken as material for ambient and diffuse light.
constexpr float Surface = 0.8f;

// The channel value GL's default lighting gives a surface with unit normal n
// (eye coordinates): global ambient 0.2 plus the light's full diffuse, no
// specular, times the surface colour.
double litShade(Vec n) { return 255.0 * Surface * (0.2 + std::max(0.0, dot(n, Light))); }

class Meshes : public RenderTest {
protected:
    // The viewer's camera, then what scene code would add to light a mesh:
    // one directional light set in eye coordinates and the current colour as
    // material. Back faces are culled: the viewer has no depth buffer, and a
    // convex mesh then needs none.
    void setUpScene(bool lit) {
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
        if (lit) {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glEnable(GL_COLOR_MATERIAL);
            const GLfloat direction[4] = {static_cast<GLfloat>(Light.x), static_cast<GLfloat>(Light.y),
                                          static_cast<GLfloat>(Light.z), 0};
            glLightfv(GL_LIGHT0, GL_POSITION, direction);
        }
        glEnable(GL_CULL_FACE);
        setColor(Surface, Surface, Surface);
    }
};

// ---- The cube ------------------------------------------------------------

constexpr double Half = 120;
constexpr float TiltDegrees = 30;   // about X: the top comes into view
constexpr float TurnDegrees = -40;  // about Y: the right side comes into view

Vec rotated(Vec v) {  // what glRotatef(Tilt, X) then glRotatef(Turn, Y) do to v
    const double t = TiltDegrees * Pi / 180, u = TurnDegrees * Pi / 180;
    const Vec y{v.x * std::cos(u) + v.z * std::sin(u), v.y, -v.x * std::sin(u) + v.z * std::cos(u)};
    return {y.x, y.y * std::cos(t) - y.z * std::sin(t), y.y * std::sin(t) + y.z * std::cos(t)};
}

struct CubeFace {
    Vec normal;         // outward, unit
    Vec centre, u, v;   // corners at centre +-u +-v, with u x v along the normal
};

std::vector<CubeFace> cubeFaces() {
    const Vec axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<CubeFace> faces;
    for (int a = 0; a < 3; ++a) {
        for (double sign : {1.0, -1.0}) {
            Vec u = Half * axes[(a + 1) % 3], v = Half * axes[(a + 2) % 3];
            if (sign < 0) std::swap(u, v);
            faces.push_back({sign * axes[a], (sign * Half) * axes[a], u, v});
        }
    }
    return faces;
}

// Eight shared corners, six quadrilaterals wound counter-clockwise seen from
// outside. The face normals are twice unit length: the viewer's GL_NORMALIZE
// must bring them back.
std::unique_ptr<FlatMesh> makeCube() {
    auto cube = std::make_unique<FlatMesh>();
    const auto corner = [](Vec p) { return (p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0); };
    cube->vertexCount = 8;
    for (int i = 0; i < 8; ++i) cube->vertices[i] = point({i & 1 ? Half : -Half, i & 2 ? Half : -Half, i & 4 ? Half : -Half});
    for (const auto& f : cubeFaces()) {
        MeshPolygon& polygon = cube->polygons[cube->polygonCount++];
        const Vec corners[4] = {f.centre + -1 * f.u + -1 * f.v, f.centre + f.u + -1 * f.v, f.centre + f.u + f.v,
                                f.centre + -1 * f.u + f.v};
        polygon.count = 4;
        for (int k = 0; k < 4; ++k) polygon.indices[k] = static_cast<std::int16_t>(corner(corners[k]));
        polygon.normal = vector(2.0 * f.normal);
    }
    return cube;
}

// Each face turned toward the eye must show one uniform shade, the one the
// light gives its normal (within 2: GL lights in float and rounds once), and
// the faces must differ from each other by at least 20 levels. Probed at each
// face's centre and 60% of the way to each corner.
std::vector<std::string> cubeMismatches(const Picture& picture) {
    std::vector<std::string> findings;
    std::vector<int> shades;
    for (const auto& f : cubeFaces()) {
        const Vec n = rotated(f.normal);
        if (n.z <= 0) continue;
        const double want = litShade(n);
        const Vec probes[5] = {f.centre, f.centre + 0.6 * (f.u + f.v), f.centre + 0.6 * (f.u + -1 * f.v),
                               f.centre + 0.6 * (-1 * f.u + f.v), f.centre + -0.6 * (f.u + f.v)};
        for (const auto& probe : probes) {
            const Pixel p = pixelAt(projectInitialView(point(rotated(probe))));
            const Rgb got = picture.at(p.x, p.y);
            if (std::fabs(got.r - want) > 2 || got.g != got.r || got.b != got.r) {
                std::ostringstream finding;
                finding << "face with normal (" << f.normal.x << ", " << f.normal.y << ", " << f.normal.z << ") at ("
                        << p.x << ", " << p.y << "): " << describe(got) << ", want " << want;
                findings.push_back(finding.str());
            }
        }
        const Pixel centre = pixelAt(projectInitialView(point(rotated(f.centre))));
        shades.push_back(picture.at(centre.x, centre.y).r);
    }
    if (shades.size() != 3) findings.push_back("expected three faces toward the eye");
    for (std::size_t i = 0; i < shades.size(); ++i) {
        for (std::size_t j = i + 1; j < shades.size(); ++j) {
            if (std::abs(shades[i] - shades[j]) < 20) {
                findings.push_back("two faces in nearly the same shade: " + std::to_string(shades[i]) + " and " +
                                   std::to_string(shades[j]));
            }
        }
    }
    return findings;
}

// ---- The sphere ----------------------------------------------------------

constexpr double Radius = 200;
constexpr int Slices = 24;  // around Y, 15 degrees each
constexpr int Stacks = 16;  // pole to pole, 11.25 degrees each

// A UV sphere: poles on Y, triangles at the caps and quadrilaterals between,
// counter-clockwise seen from outside. Vertex normals are the normalised
// positions; face normals point through the middle of each polygon.
std::unique_ptr<SmoothMesh> makeSphere() {
    auto sphere = std::make_unique<SmoothMesh>();
    const auto add = [&](Vec direction) {
        sphere->vertices[sphere->vertexCount] = point(Radius * direction);
        sphere->normals[sphere->vertexCount] = vector(direction);
        return static_cast<std::int16_t>(sphere->vertexCount++);
    };
    const std::int16_t north = add({0, 1, 0});
    for (int i = 1; i < Stacks; ++i) {
        const double theta = Pi * i / Stacks;
        for (int j = 0; j < Slices; ++j) {
            const double phi = 2 * Pi * j / Slices;
            add({std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)});
        }
    }
    const std::int16_t south = add({0, -1, 0});
    const auto ring = [&](int i, int j) { return static_cast<std::int16_t>(1 + (i - 1) * Slices + j % Slices); };
    const auto polygon = [&](std::initializer_list<std::int16_t> corners) {
        MeshPolygon& p = sphere->polygons[sphere->polygonCount++];
        Vec middle{0, 0, 0};
        for (std::int16_t index : corners) {
            p.indices[p.count++] = index;
            const Point3 v = sphere->vertices[index];
            middle = middle + Vec{v.x, v.y, v.z};
        }
        p.normal = vector(unit(middle));
    };
    for (int j = 0; j < Slices; ++j) {
        polygon({north, ring(1, j), ring(1, j + 1)});
        for (int i = 1; i < Stacks - 1; ++i) polygon({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), ring(i, j + 1)});
        polygon({ring(Stacks - 1, j), south, ring(Stacks - 1, j + 1)});
    }
    return sphere;
}

// The red channel along one row of the sphere, through the middle of the
// stack just above the equator, between the points whose normals lean 0.7 to
// either side: the silhouette, where facets are squeezed, stays out.
std::vector<int> sphereScan(const Picture& picture) {
    const double y = Radius * std::cos(Pi * (Stacks / 2 - 0.5) / Stacks);
    const double x = 0.7 * Radius;
    const double z = std::sqrt(Radius * Radius - x * x - y * y);
    const Pixel left = pixelAt(projectInitialView(point({-x, y, z})));
    const Pixel right = pixelAt(projectInitialView(point({x, y, z})));
    std::vector<int> values;
    for (int px = left.x; px <= right.x; ++px) values.push_back(picture.at(px, left.y).r);
    return values;
}

// Smooth: the shade runs through many values in small steps. Along this row
// the vertex-normal shading changes by at most 2 levels per pixel; 3 leaves
// room, while the facet edges the row crosses jump by 10 or more.
std::vector<std::string> smoothMismatches(const std::vector<int>& scan) {
    int largestStep = 0;
    for (std::size_t i = 1; i < scan.size(); ++i) largestStep = std::max(largestStep, std::abs(scan[i] - scan[i - 1]));
    const std::size_t distinct = std::set<int>(scan.begin(), scan.end()).size();
    std::vector<std::string> findings;
    if (largestStep > 3) findings.push_back("a step of " + std::to_string(largestStep) + " levels between neighbours");
    if (distinct < 30) findings.push_back("only " + std::to_string(distinct) + " different shades");
    return findings;
}

// Faceted: flat runs with jumps. At least 90% of neighbouring pixels are equal
// (inside a facet) and at least 3 facet edges jump by 6 levels or more.
std::vector<std::string> facetedMismatches(const std::vector<int>& scan) {
    int flat = 0, jumps = 0;
    for (std::size_t i = 1; i < scan.size(); ++i) {
        const int step = std::abs(scan[i] - scan[i - 1]);
        if (step == 0) ++flat;
        if (step >= 6) ++jumps;
    }
    std::vector<std::string> findings;
    if (flat < 0.9 * (static_cast<double>(scan.size()) - 1)) {
        findings.push_back(std::to_string(flat) + " of " + std::to_string(scan.size() - 1) + " steps flat");
    }
    if (jumps < 3) findings.push_back("only " + std::to_string(jumps) + " jumps of 6 levels or more");
    return findings;
}

TEST_F(Meshes, LitFlatCubeShowsThreeFacesInTheirOwnShades) {
    const auto cube = makeCube();
    setUpScene(true);
    glRotatef(TiltDegrees, 1, 0, 0);
    glRotatef(TurnDegrees, 0, 1, 0);
    drawFlatMesh(cube.get());
    const auto findings = cubeMismatches(snapshot("cube"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST_F(Meshes, SphereShadedIsSmoothAndFacetedShowsFacets) {
    const auto sphere = makeSphere();
    setUpScene(true);
    drawSmoothMeshShaded(sphere.get());
    const auto shaded = sphereScan(snapshot("shaded"));

    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshFaceted(sphere.get());
    const auto faceted = sphereScan(snapshot("faceted"));

    EXPECT_TRUE(smoothMismatches(shaded).empty()) << joined(smoothMismatches(shaded));
    EXPECT_TRUE(facetedMismatches(faceted).empty()) << joined(facetedMismatches(faceted));
    // Each criterion tells the two pictures apart.
    EXPECT_FALSE(smoothMismatches(faceted).empty());
    EXPECT_FALSE(facetedMismatches(shaded).empty());
}

// Without lighting every polygon takes the plain current colour: the cube's
// faces look alike and the sphere is neither smooth nor faceted.
TEST_F(Meshes, CheckersRejectUnlitMeshes) {
    const auto cube = makeCube();
    setUpScene(false);
    glPushMatrix();
    glRotatef(TiltDegrees, 1, 0, 0);
    glRotatef(TurnDegrees, 0, 1, 0);
    drawFlatMesh(cube.get());
    glPopMatrix();
    EXPECT_FALSE(cubeMismatches(snapshot("cube-unlit")).empty());

    const auto sphere = makeSphere();
    glClear(GL_COLOR_BUFFER_BIT);
    drawSmoothMeshShaded(sphere.get());
    const auto scan = sphereScan(snapshot("sphere-unlit"));
    EXPECT_FALSE(smoothMismatches(scan).empty());
    EXPECT_FALSE(facetedMismatches(scan).empty());
}

}  // namespace
