// The desktop's picture of a frame, for the browser tests to compare with:
// the viewer's frame loop drawn into Mesa's off-screen buffer, with mouse and
// key events in between, as the steps on the command line say.
//
//   web_reference SCENE OUT.ppm STEP...
//   SCENE   face | lit-mesh | scoreboard (the examples examples/lit_mesh.cpp,
//           examples/scoreboard.cpp) | lit-spheres | primitives | sketch-calls
//           (the test pages pages/lit_spheres.cpp, pages/primitives.cpp,
//           pages/sketch_calls.cpp)
//   STEP    frames=N | press=X,Y | move=X,Y | release | key=C
//
// Events go to the viewer's own GLUT callbacks, so a move draws a frame as it
// does in a window. The picture is the buffer after the last step.
//
// An example's own main runs here under another name (its source is built
// with -Dmain=litMeshExample, ...) and hands its scene to the startViewer below,
// which keeps it instead of opening a window.
#include <GL/gl.h>
#include <GL/glut.h>
#include <GL/osmesa.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/camera.h>
#include <quorvane/shell/viewer.h>

#include "shell/frame_state.h"

using namespace quorvane;

int litMeshExample(int argc, char** argv);
int litSpheresScene(int argc, char** argv);
int primitivesScene(int argc, char** argv);
int scoreboardExample(int argc, char** argv);
int sketchCallsScene(int argc, char** argv);

// The frame loop's GLUT calls go to the GLUT stand-in: the buffer is the
// window, no timer runs here.

int startViewer(int, char**, void (*drawScene)()) {
    detail::setScene(drawScene);
    return 0;
}

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

bool writePpm(const std::vector<unsigned char>& rgba, const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", Width, Height);
    for (int y = Height - 1; y >= 0; --y) {  // GL rows run bottom-up
        for (int x = 0; x < Width; ++x) std::fwrite(&rgba[4 * (y * Width + x)], 1, 3, f);
    }
    return std::fclose(f) == 0;
}

bool step(const std::string& s) {
    int a = 0, b = 0;
    char c = 0;
    if (std::sscanf(s.c_str(), "frames=%d", &a) == 1) {
        for (int i = 0; i < a; ++i) displayFrame();
    } else if (std::sscanf(s.c_str(), "press=%d,%d", &a, &b) == 2) {
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, a, b);
    } else if (std::sscanf(s.c_str(), "move=%d,%d", &a, &b) == 2) {
        onMouseDrag(a, b);
    } else if (s == "release") {
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
    } else if (std::sscanf(s.c_str(), "key=%c", &c) == 1) {
        onKeyboard(static_cast<unsigned char>(c), 0, 0);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: web_reference face|lit-mesh|lit-spheres|primitives|scoreboard|sketch-calls OUT.ppm STEP...\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "face") == 0) {
        detail::setScene(drawBouncingFace);
    } else if (std::strcmp(argv[1], "lit-mesh") == 0) {
        litMeshExample(1, argv);
    } else if (std::strcmp(argv[1], "lit-spheres") == 0) {
        litSpheresScene(1, argv);
    } else if (std::strcmp(argv[1], "primitives") == 0) {
        primitivesScene(1, argv);
    } else if (std::strcmp(argv[1], "scoreboard") == 0) {
        scoreboardExample(1, argv);
    } else if (std::strcmp(argv[1], "sketch-calls") == 0) {
        sketchCallsScene(1, argv);
    } else {
        std::fprintf(stderr, "web_reference: unknown scene %s\n", argv[1]);
        return 2;
    }
    std::vector<unsigned char> buffer(4 * Width * Height);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    if (context == nullptr || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, Width, Height)) {
        std::fputs("web_reference: no OSMesa context\n", stderr);
        return 1;
    }
    // The window set-up of startViewer that concerns the picture.
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, Width, Height);
    for (int i = 3; i < argc; ++i) {
        if (!step(argv[i])) {
            std::fprintf(stderr, "web_reference: unknown step %s\n", argv[i]);
            return 2;
        }
    }
    glFinish();
    const bool written = writePpm(buffer, argv[2]);
    OSMesaDestroyContext(context);
    return written ? 0 : 1;
}
