/*
 * Emits points as one GL_POINTS primitive, in the current colour or one colour each, after turning
 * away a null list.
 */
#include <quorvane/draw/points.h>

#include "draw/checks.h"
#include "draw/emit.h"
#include "draw/value_checks.h"

namespace quorvane {

void drawPoints(const Point3* points, const Color3* colors, int count) {
    TOOLKIT_COUNTED_OPERATION(count);
    if (points == nullptr && count > 0) {
        TOOLKIT_CHECK(detail::reportNullPoints(count));
        return;
    }
    TOOLKIT_CHECK(detail::checkFiniteColors("drawPoints", colors, count));
    if (colors == nullptr) {
        emitPrimitive(GL_POINTS, points, count);
        return;
    }
    emitPrimitive(GL_POINTS, count, [points, colors](int i) {
        // The colour goes first, because a vertex takes the colour current when it is issued.
        emitColor(colors[i]);
        emitVertex(points[i]);
    });
}

}  // namespace quorvane
