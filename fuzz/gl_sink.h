// A fast stand-in for the GL, GLU and GLUT functions the core calls, for the
// fuzz targets. It records nothing: each drawing call is folded into a running
// hash, so a target can compare what was drawn with what it expected without
// storing calls. It also checks the call protocol as it goes (no nested or
// unmatched glBegin/glEnd, no matrix pop below the bottom, no swap inside a
// primitive) and keeps the last eye handed to gluLookAt.
#pragma once

#include <cstdint>
#include <cstring>

// FNV-1a over 32-bit words. Floats are folded by their bits, so NaN payloads
// and signed zeros count.
struct CallTrace {
    std::uint64_t hash = 14695981039346656037ull;

    void word(std::uint32_t w) { hash = (hash ^ w) * 1099511628211ull; }
    void real(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    void begin(unsigned mode) {
        word(1);
        word(mode);
    }
    void end() { word(2); }
    void vertex(float x, float y, float z) {
        word(3);
        real(x);
        real(y);
        real(z);
    }
    void color(float r, float g, float b) {
        word(4);
        real(r);
        real(g);
        real(b);
    }
    void normal(float x, float y, float z) {
        word(5);
        real(x);
        real(y);
        real(z);
    }
};

struct GlSink {
    CallTrace trace;        // glBegin, glEnd, glVertex3f, glColor3f, glNormal3f in order
    bool inPrimitive = false;
    int matrixDepth = 0;    // pushes minus pops since the reset
    long frames = 0;        // glutSwapBuffers calls
    double eye[3] = {0, 0, 0};  // the last gluLookAt eye
    long lookAts = 0;
};

extern GlSink glSink;

// Forgets everything seen so far.
void resetGlSink();

// Reports a broken expectation and aborts, so libFuzzer keeps the input.
[[noreturn]] void fuzzFail(const char* what);
