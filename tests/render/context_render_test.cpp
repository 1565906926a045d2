// The camera's GLU calls must reach the off-screen Mesa context. libGLU is
// linked against libOpenGL, whose gl* entry points do nothing here; if the link
// order let GLU's glMultMatrixd land there, the matrices below would stay at
// the identity and every picture would be wrong without saying why.
#include <GL/gl.h>

#include <cmath>

#include <quorvane/shell/camera.h>

#include "render_support.h"

using namespace quorvane;

namespace {

using Context = RenderTest;

TEST_F(Context, CameraMatricesLandInTheMesaContext) {
    updateCamera();
    GLdouble projection[16], view[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);

    // gluPerspective(40, 4:3, 100, 1300), column by column.
    const double focal = 1.0 / std::tan(20.0 * 3.141592653589793 / 180.0);
    const double wantProjection[16] = {focal * 3 / 4, 0, 0, 0, 0, focal, 0, 0,
                                       0, 0, -1400.0 / 1200, -1, 0, 0, -2 * 1300.0 * 100 / 1200, 0};
    // gluLookAt from (0, 0, 700): a shift of 700 along -Z.
    const double wantView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -700, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(projection[i], wantProjection[i], 1e-5 * (1 + std::fabs(wantProjection[i]))) << "projection " << i;
        EXPECT_NEAR(view[i], wantView[i], 1e-4) << "model-view " << i;
    }
}

}  // namespace
