// One whole viewer frame rendered by Mesa into an off-screen buffer, through
// displayFrame() and through the same calls written by hand. The buffer swap
// is glFinish, so each frame's rendering is done before the next one starts.
#include <GL/osmesa.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "hand_frame.h"
#include "pairs.h"
#include "scene/bounce_state.h"

using namespace quorvane;

// The viewer's library calls these GLUT functions; off screen there is no
// window, and swapping means waiting for the frame to be finished.
void glutSwapBuffers() { glFinish(); }
void glutTimerFunc(unsigned int, void (*)(int), int) {}
int glutGet(GLenum) { return 0; }
void glutPostRedisplay() {}
void glutKeyboardUpFunc(void (*)(unsigned char, int, int)) {}
void glutSpecialFunc(void (*)(int, int, int)) {}
void glutSpecialUpFunc(void (*)(int, int, int)) {}
void glutPassiveMotionFunc(void (*)(int, int)) {}
void glutEntryFunc(void (*)(int)) {}
void glutMouseWheelFunc(void (*)(int, int, int, int)) {}
// And these, which only start-up calls, through the same platform table.
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int, int) {}
int glutCreateWindow(const char*) { return 1; }
void glutDisplayFunc(void (*)()) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutMainLoop() {}

namespace {

constexpr int Width = 640, Height = 480;
std::vector<unsigned char> pixels(Width * Height * 4);
HandFrameState hand;

OSMesaContext context = nullptr;

bool makeContext() {
    // RGBA with no depth, stencil or accumulation buffer, like the viewer's window.
    context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, Width, Height)) return false;
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, Width, Height);
    return true;
}

void resetBounce() {
    detail::bounce.bounceVelocity = 10;
    detail::bounce.bouncePosition = 0;
    hand = HandFrameState{};
}

// The first frames of both, from the same start, must be the same image, and
// one that differs (a later bounce height) must not be.
bool sameFirstFrames() {
    bool same = true;
    std::vector<unsigned char> ours;
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 0) resetBounce();
        displayFrame();
        ours = pixels;
        drawHandFrame(hand);
        if (std::memcmp(ours.data(), pixels.data(), pixels.size()) != 0) {
            std::fprintf(stderr, "frame %d: displayFrame and the hand-written frame differ\n", frame);
            same = false;
        }
    }
    displayFrame();
    displayFrame();  // one bounce step ahead of the hand side now
    ours = pixels;
    drawHandFrame(hand);
    if (std::memcmp(ours.data(), pixels.data(), pixels.size()) == 0) {
        std::fprintf(stderr, "frames at different heights compare equal: the check sees nothing\n");
        same = false;
    }
    resetBounce();
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (!makeContext()) {
        std::fprintf(stderr, "no OSMesa context\n");
        return 1;
    }
    if (!sameFirstFrames()) {
        OSMesaDestroyContext(context);
        return 1;
    }
    registerPair("frame/displayFrame(mesa)", "hand", [] { displayFrame(); }, [] { drawHandFrame(hand); }, true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OSMesaDestroyContext(context);
    return 0;
}
