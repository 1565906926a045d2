// The four fillPolygon forms and the six 2D point-list operations with any
// float bits and any count. A negative count must make the 2D operations throw
// std::bad_array_new_length before anything is allocated or drawn (only
// drawPolyline2D with a colour has set it by then); the Point3 forms issue an
// empty primitive and read nothing. Positive counts are folded into
// 0 .. MaxCount so memory stays small; every list is exactly count long.
//
// Input: operation (u8, 0..9), count (i32), colour (3 x f32), normal
// (4 x f32); the rest is a pool of floats cycled over the points, colours and
// normals.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include <GL/gl.h>

#include <quorvane/draw/points2d.h>
#include <quorvane/draw/polygons.h>

#include "fail.h"
#include "input.h"
#include "standin/standin.h"

using namespace quorvane;

namespace {

constexpr int MaxCount = 1024;

enum Op {
    FillColor,
    FillColors,
    FillNormal,
    FillNormals,
    Polyline2D,
    Polyline2DColor,
    Closed2D,
    Closed2DColor,
    Fill2DColor,
    Fill2DColors,
    OpCount
};

bool takes2D(int op) { return op >= Polyline2D; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int op = in.u8() % OpCount;
    std::int32_t count = in.i32();
    if (count > MaxCount) count %= MaxCount + 1;
    const Color3 color{in.f32(), in.f32(), in.f32()};
    const Vector4 normal{in.f32(), in.f32(), in.f32(), in.f32()};
    FloatPool pool(in);

    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<Point2> flatPoints(n);
    std::vector<Point3> points(n);
    std::vector<Color3> colors(n);
    std::vector<Vector4> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        flatPoints[i] = Point2{pool.next(), pool.next()};
        points[i] = Point3{pool.next(), pool.next(), pool.next()};
        colors[i] = Color3{pool.next(), pool.next(), pool.next()};
        normals[i] = Vector4{pool.next(), pool.next(), pool.next(), pool.next()};
    }

    // What must be drawn.
    CallTrace expected;
    const bool throws = takes2D(op) && count < 0;
    if (op == FillColor || op == Polyline2DColor || (!throws && (op == Closed2DColor || op == Fill2DColor)))
        expected.color(color.r, color.g, color.b);
    if (!throws) {
        const GLenum mode = op == Polyline2D || op == Polyline2DColor ? GL_LINE_STRIP
                            : op == Closed2D || op == Closed2DColor   ? GL_LINE_LOOP
                                                                      : GL_POLYGON;
        expected.begin(mode);
        if (op == FillNormal) expected.normal(normal.x, normal.y, normal.z);
        for (std::size_t i = 0; i < n; ++i) {
            if (op == FillColors || op == Fill2DColors) expected.color(colors[i].r, colors[i].g, colors[i].b);
            if (op == FillNormals) expected.normal(normals[i].x, normals[i].y, normals[i].z);
            if (takes2D(op))
                expected.vertex(flatPoints[i].x, flatPoints[i].y, 0.0f);
            else
                expected.vertex(points[i].x, points[i].y, points[i].z);
        }
        expected.end();
    }

    resetStandIn(GlMode::Trace);
    bool threw = false;
    try {
        switch (op) {
        case FillColor: fillPolygon(points.data(), count, color); break;
        case FillColors: fillPolygon(points.data(), colors.data(), count); break;
        case FillNormal: fillPolygon(points.data(), count, normal); break;
        case FillNormals: fillPolygon(points.data(), normals.data(), count); break;
        case Polyline2D: drawPolyline2D(flatPoints.data(), count); break;
        case Polyline2DColor: drawPolyline2D(flatPoints.data(), count, color); break;
        case Closed2D: drawClosedPolyline2D(flatPoints.data(), count); break;
        case Closed2DColor: drawClosedPolyline2D(flatPoints.data(), count, color); break;
        case Fill2DColor: fillPolygon2D(flatPoints.data(), count, color); break;
        default: fillPolygon2D(flatPoints.data(), colors.data(), count); break;
        }
    } catch (const std::bad_array_new_length&) {
        threw = true;
    }
    if (threw != throws) fuzzFail(throws ? "a negative count did not throw" : "a drawable count threw");
    if (glState.inPrimitive) fuzzFail("a primitive was left open");
    if (glTrace.hash != expected.hash) fuzzFail("the calls differ from the expected primitive");
    return 0;
}
