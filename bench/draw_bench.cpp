// The toolkit's drawing operations against the same vertices issued by hand
// with glBegin/glVertex3f, both into a GL sink that only counts.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>
#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "draw/font/font.h"
#include "hand_frame.h"
#include "pairs.h"
#include "scene/bounce_state.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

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

// ---- the hand-written references: plain functions, as a user would write them ----

BENCHED void handEllipse(float x1, float y1, float x2, float y2, Color3 c) {
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_POLYGON);
    handEllipseVertices(x1, y1, x2, y2);
    glEnd();
}

BENCHED void handPolyline(const Point3* p, int n) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

BENCHED void handPolygon(const Point3* p, int n, Color3 c) {
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

BENCHED void handPolygon(const Point3* p, const Color3* c, int n) {
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) {
        glColor3f(c[i].r, c[i].g, c[i].b);
        glVertex3f(p[i].x, p[i].y, p[i].z);
    }
    glEnd();
}

BENCHED void handPolygon(const Point3* p, int n, Vector4 m) {
    glBegin(GL_POLYGON);
    glNormal3f(m.x, m.y, m.z);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

BENCHED void handPolygon(const Point3* p, const Vector4* m, int n) {
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) {
        glNormal3f(m[i].x, m[i].y, m[i].z);
        glVertex3f(p[i].x, p[i].y, p[i].z);
    }
    glEnd();
}

// The 2D forms as the toolkit must do them: one heap list per call, lifted
// to z = 0, drawn, released ...
BENCHED void handPolyline2D(const Point2* p, int n) {
    Point3* list = new Point3[n];
    for (int i = 0; i < n; ++i) list[i] = Point3{p[i].x, p[i].y, 0.0f};
    handPolyline(list, n);
    delete[] list;
}

BENCHED void handPolygon2D(const Point2* p, const Color3* c, int n) {
    Point3* list = new Point3[n];
    for (int i = 0; i < n; ++i) list[i] = Point3{p[i].x, p[i].y, 0.0f};
    handPolygon(list, c, n);
    delete[] list;
}

// ... and, for information, straight from the 2D points with no list at all.
BENCHED void directPolyline2D(const Point2* p, int n) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, 0.0f);
    glEnd();
}

BENCHED void directPolygon2D(const Point2* p, const Color3* c, int n) {
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) {
        glColor3f(c[i].r, c[i].g, c[i].b);
        glVertex3f(p[i].x, p[i].y, 0.0f);
    }
    glEnd();
}

// A well-formed mesh drawn with no checks: the polygons in use, each one
// glBegin, its normal(s), its corners, glEnd.
BENCHED void handFlatMesh(const FlatMesh* mesh) {
    const int polygons = mesh->polygonCount;
    for (int p = 0; p < polygons; ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        const int count = polygon.count;
        glBegin(GL_POLYGON);
        glNormal3f(polygon.normal.x, polygon.normal.y, polygon.normal.z);
        for (int k = 0; k < count; ++k) {
            const Point3& v = mesh->vertices[polygon.indices[k]];
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

BENCHED void handSmoothMeshShaded(const SmoothMesh* mesh) {
    const int polygons = mesh->polygonCount;
    for (int p = 0; p < polygons; ++p) {
        const MeshPolygon& polygon = mesh->polygons[p];
        const int count = polygon.count;
        glBegin(GL_POLYGON);
        for (int k = 0; k < count; ++k) {
            const int i = polygon.indices[k];
            glNormal3f(mesh->normals[i].x, mesh->normals[i].y, mesh->normals[i].z);
            glVertex3f(mesh->vertices[i].x, mesh->vertices[i].y, mesh->vertices[i].z);
        }
        glEnd();
    }
}

// Text as a careful person would draw the font's strokes for printable ASCII
// and newlines, each stroke one strip of vertices straight from the table
// (the same float steps as the toolkit's, so the calls match bit for bit).
BENCHED void handText(float x, float y, float height, const char* text) {
    using namespace detail;
    const float scale = height / 21.0f;
    int pen = 0, line = 0;
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '\n') {
            pen = 0;
            line += 32;
            continue;
        }
        const int g = *c - 32;
        for (int s = fontGlyphs[g].firstStroke; s < fontGlyphs[g + 1].firstStroke; ++s) {
            glBegin(GL_LINE_STRIP);
            for (int i = fontStrokes[s]; i < fontStrokes[s + 1]; ++i) {
                glVertex3f(x + static_cast<float>(pen + fontPoints[i].x) * scale,
                           y + static_cast<float>(fontPoints[i].y - line) * scale, 0.0f);
            }
            glEnd();
        }
        pen += fontGlyphs[g].advance;
    }
}

// ---- the sketch calls, by hand ----

BENCHED void handPoints(const Point3* p, const Color3* c, int n) {
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i) {
        glColor3f(c[i].r, c[i].g, c[i].b);
        glVertex3f(p[i].x, p[i].y, p[i].z);
    }
    glEnd();
}

// The solids as a careful person writes them for a scene with no depth
// buffer: the culling turned on around the faces if it is off, the corners
// worked out once, the slices' sines and cosines once per call.
struct HandCulling {
    bool wasOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    HandCulling() {
        if (!wasOn) glEnable(GL_CULL_FACE);
    }
    ~HandCulling() {
        if (!wasOn) glDisable(GL_CULL_FACE);
    }
};

BENCHED void handCube(Point3 c, float size, Color3 color) {
    static const int faces[6][4] = {{5, 1, 3, 7}, {0, 4, 6, 2}, {6, 7, 3, 2}, {0, 1, 5, 4}, {4, 5, 7, 6}, {1, 0, 2, 3}};
    static const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    glColor3f(color.r, color.g, color.b);
    const float h = 0.5f * size;
    Point3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = Point3{i & 1 ? c.x + h : c.x - h, i & 2 ? c.y + h : c.y - h, i & 4 ? c.z + h : c.z - h};
    const HandCulling culling;
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3f(normals[f][0], normals[f][1], normals[f][2]);
        for (int k = 0; k < 4; ++k) {
            const Point3& v = corner[faces[f][k]];
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}

BENCHED void handCubeEdges(Point3 c, float size, Color3 color) {
    const float s = 0.70710678f;
    static const int ends[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const float normals[12][3] = {{0, -s, -s}, {0, s, -s}, {0, -s, s}, {0, s, s}, {-s, 0, -s}, {s, 0, -s},
                                  {-s, 0, s},  {s, 0, s},  {-s, -s, 0}, {s, -s, 0}, {-s, s, 0}, {s, s, 0}};
    glColor3f(color.r, color.g, color.b);
    const float h = 0.5f * size;
    Point3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = Point3{i & 1 ? c.x + h : c.x - h, i & 2 ? c.y + h : c.y - h, i & 4 ? c.z + h : c.z - h};
    glBegin(GL_LINES);
    for (int e = 0; e < 12; ++e) {
        glNormal3f(normals[e][0], normals[e][1], normals[e][2]);
        const Point3 &a = corner[ends[e][0]], &b = corner[ends[e][1]];
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
}

// A unit normal and the point radius along it from c, as one vertex.
inline void handRound(Point3 c, float r, float nx, float ny, float nz) {
    glNormal3f(nx, ny, nz);
    glVertex3f(c.x + r * nx, c.y + r * ny, c.z + r * nz);
}

BENCHED void handSphere(Point3 c, float r, Color3 color) {
    constexpr int slices = 32, stacks = 16;
    glColor3f(color.r, color.g, color.b);
    float sliceSin[slices + 1], sliceCos[slices + 1], ringSin[stacks + 1], ringCos[stacks + 1];
    for (int j = 0; j < slices; ++j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(slices);
        sliceSin[j] = floatSin(a);
        sliceCos[j] = floatCos(a);
    }
    sliceSin[slices] = sliceSin[0];
    sliceCos[slices] = sliceCos[0];
    for (int i = 0; i <= stacks; ++i) {
        const float a = Pi * static_cast<float>(i) / static_cast<float>(stacks);
        ringSin[i] = floatSin(a);
        ringCos[i] = floatCos(a);
    }
    const HandCulling culling;
    glBegin(GL_TRIANGLE_FAN);
    handRound(c, r, 0, 1, 0);
    for (int j = 0; j <= slices; ++j) handRound(c, r, ringSin[1] * sliceSin[j], ringCos[1], ringSin[1] * sliceCos[j]);
    glEnd();
    for (int i = 1; i + 1 < stacks; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= slices; ++j) {
            handRound(c, r, ringSin[i] * sliceSin[j], ringCos[i], ringSin[i] * sliceCos[j]);
            handRound(c, r, ringSin[i + 1] * sliceSin[j], ringCos[i + 1], ringSin[i + 1] * sliceCos[j]);
        }
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    handRound(c, r, 0, -1, 0);
    const int last = stacks - 1;
    for (int j = slices; j >= 0; --j)
        handRound(c, r, ringSin[last] * sliceSin[j], ringCos[last], ringSin[last] * sliceCos[j]);
    glEnd();
}

BENCHED void handCylinder(Point3 b, float r, float height, Color3 color) {
    constexpr int slices = 32;
    glColor3f(color.r, color.g, color.b);
    float sine[slices + 1], cosine[slices + 1];
    for (int j = 0; j < slices; ++j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(slices);
        sine[j] = floatSin(a);
        cosine[j] = floatCos(a);
    }
    sine[slices] = sine[0];
    cosine[slices] = cosine[0];
    const float top = b.y + height;
    const HandCulling culling;
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= slices; ++j) {
        glNormal3f(sine[j], 0, cosine[j]);
        glVertex3f(b.x + r * sine[j], top + r * 0.0f, b.z + r * cosine[j]);
        glVertex3f(b.x + r * sine[j], b.y + r * 0.0f, b.z + r * cosine[j]);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 1, 0);
    glVertex3f(b.x, top, b.z);
    for (int j = 0; j <= slices; ++j) glVertex3f(b.x + r * sine[j], top + r * 0.0f, b.z + r * cosine[j]);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, -1, 0);
    glVertex3f(b.x, b.y, b.z);
    for (int j = slices; j >= 0; --j) glVertex3f(b.x + r * sine[j], b.y + r * 0.0f, b.z + r * cosine[j]);
    glEnd();
}

// A second copy of handPolyline for the control row: the same code at
// another address, timed the same way as every other row.
BENCHED void handPolylineCopy(const Point3* p, int n) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) glVertex3f(p[i].x, p[i].y, p[i].z);
    glEnd();
}

HandFrameState handState;
BENCHED void handFrame() { drawHandFrame(handState); }

// Each side is called as f(args...) through an identical small lambda.
template <class... Args>
void addPair(const std::string& row, const char* reference, void (*project)(Args...), void (*hand)(Args...),
             Args... args) {
    check(row, [=] { project(args...); }, [=] { hand(args...); }, [] {});
    registerPair(row, reference, [=] { project(args...); }, [=] { hand(args...); });
}

void registerAll() {
    static const Color3 yellow{1, 1, 0};
    addPair("draw/fillEllipse", "hand", fillEllipse, handEllipse, -120.0f, -40.0f, 120.0f, -150.0f, yellow);

    // Lists, kept for the whole run.
    static std::vector<std::unique_ptr<Lists>> keep;
    const auto lists = [](int n) {
        keep.push_back(std::make_unique<Lists>(makeLists(n)));
        return static_cast<const Lists*>(keep.back().get());
    };
    for (int n : {10, 100, 1000, 10000, 100000}) {
        const Lists* l = lists(n);
        const std::string size = "/n:" + std::to_string(n);
        addPair("draw/drawPolyline" + size, "hand", drawPolyline, handPolyline, l->points3.data(), n);
        addPair("draw/drawPolyline2D" + size, "hand", drawPolyline2D, handPolyline2D, l->points2.data(), n);
        addPair("draw/fillPolygon2D(colors)" + size, "hand", fillPolygon2D, handPolygon2D, l->points2.data(),
                l->colors.data(), n);
        addPair("info/drawPolyline2D(no list)" + size, "direct", drawPolyline2D, directPolyline2D,
                l->points2.data(), n);
        addPair("info/fillPolygon2D(colors, no list)" + size, "direct", fillPolygon2D, directPolygon2D,
                l->points2.data(), l->colors.data(), n);
    }
    for (int n : {4, 100}) {
        const Lists* l = lists(n);
        const std::string size = "/n:" + std::to_string(n);
        const Point3* p = l->points3.data();
        addPair("draw/fillPolygon(color)" + size, "hand", fillPolygon, handPolygon, p, n,
                l->colors[0]);
        addPair("draw/fillPolygon(colors)" + size, "hand", fillPolygon, handPolygon, p,
                l->colors.data(), n);
        addPair("draw/fillPolygon(normal)" + size, "hand", fillPolygon, handPolygon, p, n,
                l->normals[0]);
        addPair("draw/fillPolygon(normals)" + size, "hand", fillPolygon, handPolygon, p,
                l->normals.data(), n);
    }

    // Meshes: triangles of a grid, from 100 polygons up to the record's capacity.
    for (int n : {100, 1000, 10000, MeshMaxPolygons}) {
        auto* flat = new FlatMesh();  // kept for the whole run
        fillGridMesh(flat, n);
        auto* smooth = new SmoothMesh();
        fillGridMesh(smooth, n);
        fillVertexNormals(smooth);
        const std::string size = "/polygons:" + std::to_string(n);
        addPair("draw/drawFlatMesh" + size, "hand", drawFlatMesh, handFlatMesh, static_cast<const FlatMesh*>(flat));
        addPair("draw/drawSmoothMeshShaded" + size, "hand", drawSmoothMeshShaded, handSmoothMeshShaded,
                static_cast<const SmoothMesh*>(smooth));
    }

    // Text: a score, a sentence, and a paragraph of eight lines of it.
    static const std::string sentence = "The quick brown fox jumps over the lazy dog.";
    static std::string paragraph;
    for (int line = 0; line < 8; ++line) paragraph += (line > 0 ? "\n" : "") + sentence;
    for (const char* text : {"Score: 1234", sentence.c_str(), paragraph.c_str()}) {
        addPair("draw/drawText/chars:" + std::to_string(std::strlen(text)), "hand", drawText, handText, -300.0f,
                120.0f, 24.0f, text);
    }

    // The sketch calls: 2,000 coloured points, as a fountain's drops; the
    // solids at a size the viewer shows whole.
    {
        const Lists* l = lists(2000);
        addPair("draw/drawPoints(colors)/n:2000", "hand", drawPoints, handPoints, l->points3.data(), l->colors.data(),
                2000);
    }
    static const Color3 teal{0.2f, 0.65f, 0.7f};
    addPair("draw/fillCube", "hand", fillCube, handCube, Point3{10, -20, 30}, 150.0f, teal);
    addPair("draw/drawCube", "hand", drawCube, handCubeEdges, Point3{10, -20, 30}, 150.0f, teal);
    addPair("draw/fillSphere", "hand", fillSphere, handSphere, Point3{10, -20, 30}, 150.0f, teal);
    addPair("draw/fillCylinder", "hand", fillCylinder, handCylinder, Point3{10, -20, 30}, 80.0f, 150.0f, teal);

    // Control: the same function against a copy of itself. How far this ratio
    // strays from 1 is how far code placement alone moves a ratio.
    addPair("control/drawPolyline n:100 (A/A)", "copy", handPolyline, handPolylineCopy, lists(100)->points3.data(),
            100);

    // The whole frame into the stand-in, for comparison with the Mesa row.
    const auto reset = [] {
        detail::bounce.bounceVelocity = 10;
        detail::bounce.bouncePosition = 0;
        handState = HandFrameState{};
    };
    check("frame/displayFrame(counting)", displayFrame, handFrame, reset);
    registerPair("frame/displayFrame(counting)", "hand", displayFrame, handFrame);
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
