// The toolkit's drawing operations against the same vertices issued by hand
// with glBegin/glVertex3f, both into a GL sink that only counts.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "hand_frame.h"
#include "pairs.h"
#include "scene/bouncing_face.h"
#include "shell/viewer.h"
#include "standin/standin.h"

namespace {

// Hides where a pointer leads from the optimiser, so neither side can fold
// constant inputs into its code.
template <class T>
T* opaque(T* p) {
    benchmark::DoNotOptimize(p);
    return p;
}

bool allAgree = true;

// Runs each side once from the same start, logging the calls, and insists
// they issue the same calls with the same argument bits before anything is timed.
template <class Project, class Reference, class Reset>
void check(const std::string& row, Project project, Reference reference, Reset reset) {
    reset();
    startCallLog();
    project();
    const auto ours = stopCallLog();
    reset();
    startCallLog();
    reference();
    const auto theirs = stopCallLog();
    reset();
    const std::string difference = describeDifference(ours, theirs);
    if (!difference.empty() || ours.empty()) {
        std::fprintf(stderr, "%s: the two sides differ: %s\n", row.c_str(),
                     ours.empty() ? "no calls" : difference.c_str());
        allAgree = false;
    }
}

template <class Project, class Reference>
void addPair(const std::string& row, Project project, Reference reference) {
    check(row, project, reference, [] {});
    registerPair(row, "hand", project, reference);
}

// ---- inputs ----

struct Lists {
    std::vector<Point3> points3;
    std::vector<Point2> points2;
    std::vector<Color3> colors;
    std::vector<Vector4> normals;
};

Lists makeLists(int n) {
    const auto f = randomFloats(static_cast<std::size_t>(n) * 12, 7u + static_cast<unsigned>(n), -300, 300);
    Lists l;
    for (int i = 0; i < n; ++i) {
        const float* p = &f[static_cast<std::size_t>(i) * 12];
        l.points3.push_back(Point3{p[0], p[1], p[2]});
        l.points2.push_back(Point2{p[3], p[4]});
        l.colors.push_back(Color3{p[5] / 300, p[6] / 300, p[7] / 300});
        l.normals.push_back(Vector4{p[8], p[9], p[10], p[11]});
    }
    return l;
}

// A triangulated 128 x 64 grid gently waved in z: 8192 vertices (the
// capacity), 16002 distinct triangles, reused from the start past that.
template <class Mesh>
void fillGridMesh(Mesh* mesh, int polygonCount) {
    constexpr int W = 128, H = 64;
    mesh->vertexCount = W * H;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            mesh->vertices[y * W + x] = Point3{x * 4.0f - 256, y * 4.0f - 128, ((x * 7 + y * 3) % 11) * 0.5f};
        }
    }
    std::vector<MeshPolygon> triangles;
    for (int y = 0; y + 1 < H; ++y) {
        for (int x = 0; x + 1 < W; ++x) {
            const auto at = [](int cx, int cy) { return static_cast<std::int16_t>(cy * W + cx); };
            triangles.push_back(MeshPolygon{3, {at(x, y), at(x + 1, y), at(x + 1, y + 1)}, {0.1f, -0.2f, 1, 0}});
            triangles.push_back(MeshPolygon{3, {at(x, y), at(x + 1, y + 1), at(x, y + 1)}, {-0.1f, 0.2f, 1, 0}});
        }
    }
    mesh->polygonCount = polygonCount;
    for (int p = 0; p < polygonCount; ++p) mesh->polygons[p] = triangles[p % triangles.size()];
}

void fillVertexNormals(SmoothMesh* mesh) {
    const auto f = randomFloats(MeshMaxVertices * 3, 99u, -1, 1);
    for (int i = 0; i < MeshMaxVertices; ++i) mesh->normals[i] = Vector4{f[i * 3], f[i * 3 + 1], 1 + f[i * 3 + 2], 0};
}

// ---- the hand-written references ----

void handPolygonNormal(const FlatMesh* mesh) {
    for (int p = 0; p < mesh->polygonCount; ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        glBegin(GL_POLYGON);
        glNormal3f(polygon.normal.x, polygon.normal.y, polygon.normal.z);
        for (int k = 0; k < polygon.count; ++k) {
            const Point3& v = mesh->vertices[polygon.indices[k]];
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

void handPolygonShaded(const SmoothMesh* mesh) {
    for (int p = 0; p < mesh->polygonCount; ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        glBegin(GL_POLYGON);
        for (int k = 0; k < polygon.count; ++k) {
            const Vector4& n = mesh->normals[polygon.indices[k]];
            glNormal3f(n.x, n.y, n.z);
            const Point3& v = mesh->vertices[polygon.indices[k]];
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

// Two copies of one hand loop, kept apart (not inlined, not folded into one),
// for a control row that compares the same code at two addresses.
KEEP_APART void handStripA(const Point3* p, int n) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}
KEEP_APART void handStripB(const Point3* p, int n) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

// The 2D forms: the same single heap list per call, filled and then drawn.
template <class Draw>
void handWith2DList(const Point2* points, int count, Draw draw) {
    Point3* list = new Point3[count];
    for (int i = 0; i < count; ++i) list[i] = Point3{points[i].x, points[i].y, 0.0f};
    draw(list);
    delete[] list;
}

void registerAll() {
    // Ellipses: 100 points each, from corner coordinates.
    {
        static const float corners[4] = {-120, -40, 120, -150};
        static const Color3 color{1, 1, 0};
        addPair(
            "draw/fillEllipse",
            [] {
                const float* c = opaque(corners);
                fillEllipse(c[0], c[1], c[2], c[3], *opaque(&color));
            },
            [] {
                const float* c = opaque(corners);
                const Color3 k = *opaque(&color);
                glColor3f(k.r, k.g, k.b);
                glBegin(GL_POLYGON);
                handEllipseVertices(c[0], c[1], c[2], c[3]);
                glEnd();
            });
    }

    // Point3 polylines and the four filled polygon forms.
    static std::vector<std::unique_ptr<Lists>> keep;
    for (int n : {10, 100, 1000, 10000, 100000}) {
        keep.push_back(std::make_unique<Lists>(makeLists(n)));
        const Lists* l = keep.back().get();
        addPair(
            "draw/drawPolyline/n:" + std::to_string(n), [l, n] { drawPolyline(opaque(l)->points3.data(), n); },
            [l, n] {
                const Point3* p = opaque(l)->points3.data();
                glBegin(GL_LINE_STRIP);
                for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
                glEnd();
            });
    }
    for (int n : {4, 100}) {
        keep.push_back(std::make_unique<Lists>(makeLists(n)));
        const Lists* l = keep.back().get();
        const std::string size = "/n:" + std::to_string(n);
        addPair(
            "draw/fillPolygon(color)" + size,
            [l, n] { fillPolygon(opaque(l)->points3.data(), n, opaque(l)->colors[0]); },
            [l, n] {
                const Point3* p = opaque(l)->points3.data();
                const Color3 c = opaque(l)->colors[0];
                glColor3f(c.r, c.g, c.b);
                glBegin(GL_POLYGON);
                for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
                glEnd();
            });
        addPair(
            "draw/fillPolygon(colors)" + size,
            [l, n] { fillPolygon(opaque(l)->points3.data(), opaque(l)->colors.data(), n); },
            [l, n] {
                const Point3* p = opaque(l)->points3.data();
                const Color3* c = opaque(l)->colors.data();
                glBegin(GL_POLYGON);
                for (int i = 0; i < n; ++i) {
                    glColor3f(c[i].r, c[i].g, c[i].b);
                    glVertex3f(p[i].x, p[i].y, p[i].z);
                }
                glEnd();
            });
        addPair(
            "draw/fillPolygon(normal)" + size,
            [l, n] { fillPolygon(opaque(l)->points3.data(), n, opaque(l)->normals[0]); },
            [l, n] {
                const Point3* p = opaque(l)->points3.data();
                const Vector4 m = opaque(l)->normals[0];
                glBegin(GL_POLYGON);
                glNormal3f(m.x, m.y, m.z);
                for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
                glEnd();
            });
        addPair(
            "draw/fillPolygon(normals)" + size,
            [l, n] { fillPolygon(opaque(l)->points3.data(), opaque(l)->normals.data(), n); },
            [l, n] {
                const Point3* p = opaque(l)->points3.data();
                const Vector4* m = opaque(l)->normals.data();
                glBegin(GL_POLYGON);
                for (int i = 0; i < n; ++i) {
                    glNormal3f(m[i].x, m[i].y, m[i].z);
                    glVertex3f(p[i].x, p[i].y, p[i].z);
                }
                glEnd();
            });
    }

    // 2D point lists: one heap list per call on both sides.
    for (int n : {10, 100, 1000, 10000, 100000}) {
        keep.push_back(std::make_unique<Lists>(makeLists(n)));
        const Lists* l = keep.back().get();
        const std::string size = "/n:" + std::to_string(n);
        addPair(
            "draw/drawPolyline2D" + size, [l, n] { drawPolyline2D(opaque(l)->points2.data(), n); },
            [l, n] {
                handWith2DList(opaque(l)->points2.data(), n, [n](const Point3* p) {
                    glBegin(GL_LINE_STRIP);
                    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
                    glEnd();
                });
            });
        addPair(
            "draw/fillPolygon2D(colors)" + size,
            [l, n] { fillPolygon2D(opaque(l)->points2.data(), opaque(l)->colors.data(), n); },
            [l, n] {
                const Color3* c = opaque(l)->colors.data();
                handWith2DList(opaque(l)->points2.data(), n, [n, c](const Point3* p) {
                    glBegin(GL_POLYGON);
                    for (int i = 0; i < n; ++i) {
                        glColor3f(c[i].r, c[i].g, c[i].b);
                        glVertex3f(p[i].x, p[i].y, p[i].z);
                    }
                    glEnd();
                });
            });
    }

    // Meshes: triangles of a grid, from 100 polygons up to the record's capacity.
    static std::unique_ptr<FlatMesh> flat[4];
    static std::unique_ptr<SmoothMesh> smooth[4];
    const int polygonCounts[4] = {100, 1000, 10000, MeshMaxPolygons};
    for (int i = 0; i < 4; ++i) {
        const int n = polygonCounts[i];
        flat[i] = std::make_unique<FlatMesh>();
        fillGridMesh(flat[i].get(), n);
        smooth[i] = std::make_unique<SmoothMesh>();
        fillGridMesh(smooth[i].get(), n);
        fillVertexNormals(smooth[i].get());
        const FlatMesh* f = flat[i].get();
        const SmoothMesh* s = smooth[i].get();
        const std::string size = "/polygons:" + std::to_string(n);
        addPair(
            "draw/drawFlatMesh" + size, [f] { drawFlatMesh(opaque(f)); }, [f] { handPolygonNormal(opaque(f)); });
        addPair(
            "draw/drawSmoothMeshShaded" + size, [s] { drawSmoothMeshShaded(opaque(s)); },
            [s] { handPolygonShaded(opaque(s)); });
    }

    // Control: the same loop against itself at another address. How far this
    // ratio strays from 1 is how far code placement alone moves a ratio.
    {
        keep.push_back(std::make_unique<Lists>(makeLists(100)));
        const Lists* l = keep.back().get();
        addPair(
            "control/hand drawPolyline n:100 (A/A)", [l] { handStripA(opaque(l)->points3.data(), 100); },
            [l] { handStripB(opaque(l)->points3.data(), 100); });
    }

    // The whole frame into the counting sink, for comparison with the Mesa row.
    static HandFrameState hand;
    const auto reset = [] {
        bounceVelocity = 10;
        bouncePosition = 0;
        hand = HandFrameState{};
    };
    check("frame/displayFrame(counting)", [] { displayFrame(); }, [] { drawHandFrame(hand); }, reset);
    registerPair("frame/displayFrame(counting)", "hand", [] { displayFrame(); }, [] { drawHandFrame(hand); });
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    if (!allAgree) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
