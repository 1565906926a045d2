// The real viewer with a scene that makes one mistake, named on the command
// line: `check_mistakes NAME [GLUT options]`. The scene makes it in FrameCount
// frames, then ends the program with status 0, so the count at exit is printed.
// "none" is the bouncing face, which makes no mistake.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <quorvane/draw/draw.h>
#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

using namespace quorvane;

namespace {

constexpr int FrameCount = 5;
int frames = 0;
void (*mistake)() = nullptr;

const Point3 Square[4] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};

// A lit square: with lighting on and nothing else set up it comes out black.
void litSquare() {
    glEnable(GL_LIGHTING);
    fillPolygon(Square, 4, makeColor3(1, 0.5f, 0));
}

void brokenMesh() {
    static FlatMesh mesh;
    mesh.vertices[0] = {-50, -50, 0};
    mesh.vertices[1] = {50, -50, 0};
    mesh.vertices[2] = {0, 50, 0};
    mesh.polygonCount = 2;
    mesh.polygons[0] = MeshPolygon{3, {0, 1, 2}, {0, 0, 1, 1}};
    mesh.polygons[1] = MeshPolygon{3, {0, 1, 9000}, {0, 0, 1, 1}};
    drawFlatMesh(&mesh);
}

struct Case {
    const char* name;
    void (*scene)();
};

const Case Cases[] = {
    {"none", drawBouncingFace},
    {"lighting", litSquare},
    {"depth_test", [] { glEnable(GL_DEPTH_TEST); }},
    {"cull_face", [] { glEnable(GL_CULL_FACE); }},
    {"texture_2d", [] { glEnable(GL_TEXTURE_2D); }},
    {"blend", [] { glEnable(GL_BLEND); }},
    {"push_without_pop", [] { glPushMatrix(); }},
    {"pop_without_push", [] { glPopMatrix(); }},
    {"projection_push",
     [] {
         glMatrixMode(GL_PROJECTION);
         glPushMatrix();
         glMatrixMode(GL_MODELVIEW);
     }},
    {"matrix_mode", [] { glMatrixMode(GL_PROJECTION); }},
    {"open_begin",
     [] {
         glBegin(GL_LINES);
         glVertex3f(0, 0, 0);
         glVertex3f(100, 100, 0);
     }},
    {"gl_error", [] { glMatrixMode(GL_MODELVIEW_MATRIX); }},
    {"negative_count", [] { drawPolyline(Square, -4); }},
    {"nan", [] { drawLine(0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 100, 0); }},
    {"mesh", brokenMesh},
    {"nan_value",
     [] {
         pushTransform();
         translate(0, std::numeric_limits<float>::quiet_NaN(), 0);
         fillCube(makePoint3(0, 0, 0), 50, colors::Tomato);
         popTransform();
     }},
    {"shape_size", [] { fillSphere(makePoint3(0, 0, 0), -30, colors::Teal); }},
    {"light_index",
     [] {
         setLight(8, makePoint3(0, 0, 300), colors::White);
         fillSphere(makePoint3(0, 0, 0), 80, colors::Teal);
         lightsOff();
     }},
    {"null_points", [] { drawPoints(nullptr, nullptr, 2000); }},
    {"overlay_open",
     [] {
         beginOverlay();
         drawText(-300, 200, 20, "Score 0");
     }},
    {"overlay_unbegun",
     [] {
         drawText(-300, 200, 20, "Score 0");
         endOverlay();
     }},
    {"null_hit", [] { static_cast<void>(mouseOnPlane(makePoint3(0, 0, 0), makeVector4(0, 0, 1), nullptr)); }},
    {"zero_normal",
     [] {
         Point3 hit;
         if (mouseOnPlane(makePoint3(0, 0, 0), makeVector4(0, 0, 0), &hit)) drawPoint(hit.x, hit.y, hit.z);
     }},
    {"nan_plane",
     [] {
         Point3 hit;
         const float height = std::numeric_limits<float>::quiet_NaN();
         if (mouseOnPlane(makePoint3(0, height, 0), makeVector4(0, 1, 0), &hit)) drawPoint(hit.x, hit.y, hit.z);
     }},
    {"camera_nowhere", [] { setCamera(makePoint3(0, 0, 300), makePoint3(0, 0, 300), makeVector4(0, 1, 0)); }},
};

// Ends the program as the frame after the last one starts, so the checks
// after the scene have run for all FrameCount frames.
void scene() {
    if (frames++ == FrameCount) std::exit(EXIT_SUCCESS);
    mistake();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MISTAKE [GLUT options]\n", argv[0]);
        return 2;
    }
    for (const Case& c : Cases) {
        if (std::strcmp(c.name, argv[1]) == 0) mistake = c.scene;
    }
    if (mistake == nullptr) {
        std::fprintf(stderr, "%s: no mistake named %s\n", argv[0], argv[1]);
        return 2;
    }
    argv[1] = argv[0];
    return startViewer(argc - 1, argv + 1, scene);
}
