// A particle fountain: the assignment of the grader's test class. Particles
// leave a nozzle two a frame, fly under gravity for 75 frames and fade from
// yellow to red; 'w' turns a wind on. Each submission of the class is this
// file with a few lines of #define in front (make_class.py): a shade a little
// different (SHADE), or one of the bugs students make.
#include <quorvane/gl.h>

#include <cmath>
#include <csignal>
#include <string>
#include <unistd.h>

#include <quorvane/quorvane.h>

#ifndef SHADE
#define SHADE 0.0f
#endif

using namespace quorvane;

namespace {

constexpr int Particles = 150;
constexpr int Life = 75;  // frames
bool wind = false;

// A fixed sequence, the same on every run: the pictures can be compared.
unsigned hashOf(unsigned i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    return i ^ (i >> 15);
}

void drawFountain() {
    const long frame = frameNumber();
#ifdef CRASH_AT
    if (frame == CRASH_AT) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
#endif
#ifdef ENDLESS_LOOP_AT
    if (frame == ENDLESS_LOOP_AT)
        for (volatile unsigned spin = 0;; spin = spin + 1) {
        }
#endif
#ifdef LEAK_MIB
    char* block = new char[LEAK_MIB << 20];
    for (long i = 0; i < (LEAK_MIB << 20); i += 4096) block[i] = 1;
#endif
#ifdef BACKGROUND
    if (frame == 2 && fork() == 0) {
        sleep(600);  // a child that keeps the standard error open, long after the run
        _exit(0);
    }
#endif
#ifdef WRITES_FILES
    saveScreenshot(("frame-" + std::to_string(frame) + ".png").c_str());
#endif
#ifndef IGNORES_KEYS
    if (wasKeyPressed('w')) wind = !wind;
#endif
#ifdef SHIFT_PIXELS
    glTranslatef(SHIFT_PIXELS * 509.6f / 480, 0, 0);  // about 0.94 pixels a unit at z = 0
#endif

    // The nozzle.
    glPushMatrix();
    glTranslatef(0, -180, 0);
    fillRectangle(-12, 10, 12, -30, makeColor3(0.3f, 0.3f, 0.35f));
#ifndef MISSING_POP
    glPopMatrix();
#endif

    for (int i = 0; i < Particles; ++i) {
        const long born = i / 2 + Life * ((frame - i / 2) / Life);
        const long age = frame - born;
        if (age < 0 || age >= Life) continue;
        const float t = age * 0.02f;
        float vx = (static_cast<int>(hashOf(i) % 200) - 100) * 0.6f;
        float vy = 260 + static_cast<float>(hashOf(i + 1000) % 120);
#ifdef NANS_AT
        if (frame >= NANS_AT) vy = std::sqrt(-vy);
#endif
        if (wind) vx += 90;
        const float x = vx * t, y = -170 + vy * t - 150 * t * t;
        const float shade = 1 - static_cast<float>(age) / Life;
#ifdef WRONG_COLOUR
        const Color3 colour = makeColor3(0.2f, 0.4f + 0.5f * shade, 1.0f);
#else
        const Color3 colour = makeColor3(1.0f, 0.25f + 0.6f * shade + SHADE, 0.1f * shade);
#endif
        fillRectangle(x - 4, y + 4, x + 4, y - 4, colour);
    }
#ifdef COMPILE_ERROR
    int forgotten = ;
#endif
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawFountain); }
