// What both sides of the retained-mesh benchmark draw: a lit smooth sphere
// of BENCH_TRIANGLES triangles (100,000 unless set), the same vertices and
// indices, under the same light, in the viewer's window and view.
#pragma once

#include <cstdlib>

#include <quorvane/draw/model.h>

// Slices and stacks of a sphere of makeSphereMesh with about this many
// triangles (2 * slices * (stacks - 1)): 250 x 201 gives 100,000 exactly,
// 1000 x 501 1,000,000.
inline quorvane::TriangleMesh benchSphere() {
    const char* wanted = std::getenv("BENCH_TRIANGLES");
    const long triangles = wanted != nullptr ? std::atol(wanted) : 100000;
    const int slices = triangles >= 1000000 ? 1000 : triangles >= 100000 ? 250 : 50;
    const int stacks = static_cast<int>(triangles / (2 * slices)) + 1;
    return quorvane::makeSphereMesh(200, slices, stacks);
}

// The light: a far one from the upper left, in front; white; the surface's
// colour is the current colour (GL_COLOR_MATERIAL).
constexpr float BenchLight[4] = {-1, 1, 1, 0};
constexpr float BenchColor[3] = {0.8f, 0.6f, 0.3f};
