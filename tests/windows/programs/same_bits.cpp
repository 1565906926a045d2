// Prints the bits of what the math gives for a fixed sample, one value a line:
// the float sine, cosine and square root (inline in the public headers, so
// compiled into the scene program by its own compiler and C library),
// rotations of large angles, and ellipses' points (made in the toolkit in
// double). tests/windows/test.sh runs it built for Linux and for Windows and
// compares the two outputs line by line: every line must match.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float floatOf(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

void printFloatForms(float x) {
    std::printf("sin %08x %08x\n", bitsOf(x), bitsOf(floatSin(x)));
    std::printf("cos %08x %08x\n", bitsOf(x), bitsOf(floatCos(x)));
    std::printf("sqrt %08x %08x\n", bitsOf(x), bitsOf(floatSqrt(x)));
}

}  // namespace

int main() {
    // Every 65521st bit pattern: all exponents and signs, NaNs and infinities.
    for (std::uint64_t u = 0; u <= 0xffffffffu; u += 65521) printFloatForms(floatOf(static_cast<std::uint32_t>(u)));
    // Angles a scene turns by: dense in [-8, 8], and multiples of a quarter
    // turn, where sine and cosine pass through the axes.
    for (int i = -8000; i <= 8000; ++i) printFloatForms(i / 1000.0f);
    for (int k = -2000; k <= 2000; ++k) printFloatForms(k * 1.5707963267948966f);
    // Rotations by angles from 1 to about 1e16 radians, spread evenly over
    // their bit patterns: what a scene that adds to its angle every frame for
    // long enough reaches.
    for (std::uint32_t i = 0; i < 2000; ++i) {
        const float angle = floatOf(0x3f800000u + i * ((0x5a000000u - 0x3f800000u) / 2000));
        const Matrix4 r = rotationZ(angle);
        std::printf("rotationZ %08x %08x %08x\n", bitsOf(angle), bitsOf(r.m[0][0]), bitsOf(r.m[1][0]));
    }
    // Ellipses centred on the origin (the face's head), off it, and thin.
    const float boxes[][4] = {{-200, 200, 200, -200}, {-60, 40, -20, 10}, {130, -30, 210, -130}, {-300, 1, 300, -1}};
    for (const auto& b : boxes) {
        Point3 points[EllipseSegments];
        makeEllipsePoints(b[0], b[1], b[2], b[3], points, EllipseSegments);
        for (int i = 0; i < EllipseSegments; ++i)
            std::printf("ellipse %g,%g,%g,%g #%d %08x %08x\n", static_cast<double>(b[0]), static_cast<double>(b[1]),
                        static_cast<double>(b[2]), static_cast<double>(b[3]), i, bitsOf(points[i].x),
                        bitsOf(points[i].y));
    }
    return 0;
}
