// The overlay: what a scene draws between beginOverlay and endOverlay lands in
// window pixels, in mousePosition()'s coordinates, over everything else of
// the frame. The projection is the library's own, worked out from the
// window's size (never read back from GL), and the state the scene had is
// put back with queries a page's GL answers too.
#include <quorvane/gl.h>

#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "draw/overlay_state.h"
#include "shell/state.h"

namespace quorvane {

namespace {

using detail::viewer;

// What the overlay draws from z = -OverlayDepth to OverlayDepth (a solid of
// the toolkit too), with no depth test.
constexpr double OverlayDepth = 1e6;

// mousePosition()'s coordinates as window pixels: (x, y) is the middle of
// the pixel x + width / 2 from the left and height / 2 - 1 - y from the top
// (the width and height mousePosition counts from), so the pixels' edges lie
// half a unit either side of whole numbers. The window's real size gives the
// extent, so one unit is one pixel whatever the size.
void multiplyByPixelProjection() {
    int width = 0, height = 0;
    detail::windowSize(width, height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    const double cx = viewer.view.width / 2, cy = viewer.view.height / 2 - 1;
    const double left = -cx - 0.5, right = width - cx - 0.5;
    const double bottom = cy + 0.5 - height, top = cy + 0.5;
    // glOrtho(left, right, bottom, top, -OverlayDepth, OverlayDepth), column by column.
    const GLfloat m[16] = {static_cast<GLfloat>(2 / (right - left)), 0, 0, 0,
                           0, static_cast<GLfloat>(2 / (top - bottom)), 0, 0,
                           0, 0, static_cast<GLfloat>(-1 / OverlayDepth), 0,
                           static_cast<GLfloat>(-(right + left) / (right - left)),
                           static_cast<GLfloat>(-(top + bottom) / (top - bottom)), 0, 1};
    glMultMatrixf(m);
}

void setEnabled(GLenum capability, bool on) {
    const bool now = glIsEnabled(capability) == GL_TRUE;
    if (on && !now) glEnable(capability);
    if (!on && now) glDisable(capability);
}

#if QUORVANE_CHECKS
void reportOverlay(const std::string& what, const std::string& advice) {
    detail::reportMistake("an overlay not begun or not ended", what, advice, "an-overlay-not-begun-or-not-ended");
}
#endif

}  // namespace

void beginOverlay() {
    detail::OverlayState& o = viewer.overlay;
    if (!viewer.frameLoop.inScene) {
        TOOLKIT_CHECK(reportOverlay("beginOverlay was called outside your scene function, so it did nothing",
                                    "Call beginOverlay and endOverlay in the function you give startViewer, "
                                    "where the frame is drawn."));
        return;
    }
    if (detail::drawingInOverlay) {
        TOOLKIT_CHECK(reportOverlay("beginOverlay was called inside an overlay already begun, so it did nothing",
                                    "Call endOverlay once before you begin the overlay again."));
        return;
    }
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    o.matrixMode = mode;
    o.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    o.lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glGetFloatv(GL_CURRENT_COLOR, o.color);
    if (o.lighting) glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    detail::drawFrontAxes();  // the 3D picture is finished: the overlay lies over all of it
    if (o.depthTest) glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    multiplyByPixelProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    detail::drawingInOverlay = true;
}

void endOverlay() {
    detail::OverlayState& o = viewer.overlay;
    if (!detail::drawingInOverlay) {
        TOOLKIT_CHECK(reportOverlay("endOverlay was called with no overlay begun, so it did nothing",
                                    "Pair each endOverlay with a beginOverlay before it, in the same frame."));
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    setEnabled(GL_DEPTH_TEST, o.depthTest);
    setEnabled(GL_LIGHTING, o.lighting);
    // As the scene had it; a colour of the toolkit's would lose the alpha.
    glColor4f(o.color[0], o.color[1], o.color[2], o.color[3]);
    if (o.matrixMode != GL_MODELVIEW) glMatrixMode(static_cast<GLenum>(o.matrixMode));
    detail::drawingInOverlay = false;
}

bool insideOverlay() { return detail::drawingInOverlay; }

void detail::closeOverlayLeftOpen() {
    if (!detail::drawingInOverlay) return;
    TOOLKIT_CHECK(reportOverlay("your scene returned inside an overlay (a beginOverlay without its endOverlay), "
                                "so the viewer ended it",
                                "Call endOverlay once you have drawn what goes over the scene, before your scene "
                                "returns."));
    endOverlay();
}

}  // namespace quorvane
