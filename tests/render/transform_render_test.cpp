// The transform calls, points and named colours in Mesa: a point drawn
// after translate, rotateZ and scale lands on the pixel the CPU math puts it
// on, pushTransform and popTransform put the matrix back, multiplyMatrix
// leaves OpenGL's matrix the product the CPU makes, and drawPoints' pixels
// have their colours exactly.
#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include <quorvane/draw/draw.h>
#include <quorvane/shell/camera.h>

#include "render_support.h"

using namespace quorvane;

namespace {

class Transforms : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        glClear(GL_COLOR_BUFFER_BIT);
        updateCamera();
    }
};

// The pixel a world point lands on, and whether it alone is lit around there.
bool onlyPixelLit(const Picture& picture, Pixel at, Color3 color) {
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const bool here = dx == 0 && dy == 0;
            const Rgb pixel = picture.at(at.x + dx, at.y + dy);
            if (here != sameColor(pixel, color)) return false;
        }
    }
    return true;
}

Point3 moved(const Matrix4& m, Point3 p) {
    const Vector4 v = transform(m, makeVector4(p.x, p.y, p.z));
    return Point3{v.x, v.y, v.z};
}

// The points sit off pixel edges (checked), so a rounding either way of a
// point's place cannot move it to the next pixel.
TEST_F(Transforms, APointLandsWhereTheCpuMathPutsIt) {
    const Point3 p{30, 10, 0};
    const Matrix4 m =
        multiply(multiply(translationMatrix(50, 20, 0), rotationZ(0.5f)), scalingMatrix(2, 1.5f, 1));
    const WindowPoint want = projectInitialView(moved(m, p));
    ASSERT_GT(std::fabs(want.x - std::floor(want.x) - 0.5), 0.05);
    ASSERT_GT(std::fabs(want.y - std::floor(want.y) - 0.5), 0.05);
    pushTransform();
    translate(50, 20, 0);
    rotateZ(0.5f);
    scale(2, 1.5f, 1);
    drawPoints(&p, &colors::Red, 1);
    popTransform();
    const Picture picture = snapshot("moved");
    EXPECT_TRUE(onlyPixelLit(picture, pixelAt(want), colors::Red));
    // Not where the calls in the other order would put it.
    const Matrix4 reversed =
        multiply(multiply(scalingMatrix(2, 1.5f, 1), rotationZ(0.5f)), translationMatrix(50, 20, 0));
    EXPECT_FALSE(onlyPixelLit(picture, pixelAt(projectInitialView(moved(reversed, p))), colors::Red));
}

TEST_F(Transforms, PopTransformPutsTheMatrixBack) {
    const Point3 p{40.3f, -60.3f, 0};
    pushTransform();
    translate(100, 100, 0);
    rotateX(1);
    pushTransform();
    scale(3);
    popTransform();
    popTransform();
    drawPoints(&p, &colors::Blue, 1);
    EXPECT_TRUE(onlyPixelLit(snapshot("back"), pixelAt(projectInitialView(p)), colors::Blue));
}

// OpenGL's model-view matrix after multiplyMatrix is the view times m, as
// multiply computes it; and the point lands where transform puts it.
TEST_F(Transforms, MultiplyMatrixIsTheCpuProduct) {
    Matrix4 m = multiply(translationMatrix(-30, 45, 10), multiply(rotationY(0.8f), rotationX(-0.3f)));
    m.m[3][0] = 0;  // a proper transform: the last row (0, 0, 0, 1)
    GLfloat view[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    multiplyMatrix(m);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    Matrix4 v;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) v.m[row][column] = view[4 * column + row];
    const Matrix4 want = multiply(v, m);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(after[4 * column + row], want.m[row][column], 1e-4) << row << ", " << column;
    const Point3 p{20.2f, 30.3f, -10.1f};
    drawPoints(&p, &colors::Green, 1);
    EXPECT_TRUE(onlyPixelLit(snapshot("product"), pixelAt(projectInitialView(moved(m, p))), colors::Green));
}

// One unit a pixel, origin at the bottom-left corner: each point at a pixel's
// centre fills that pixel, in its colour to the level.
TEST_F(Transforms, DrawPointsFillsEachPixelInItsColour) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, FrameWidth, 0, FrameHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Point3 points[4] = {{10.5f, 20.5f, 0}, {11.5f, 20.5f, 0}, {300.5f, 400.5f, 0}, {639.5f, 0.5f, 0}};
    const Color3 colours[4] = {colors::Tomato, colors::Gold, colors::SteelBlue, colors::Purple};
    drawPoints(points, colours, 4);
    const Picture picture = snapshot("points");
    const char* want[4] = {"(255, 99, 71)", "(255, 215, 0)", "(70, 130, 180)", "(128, 0, 128)"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(describe(picture.at(int(points[i].x), int(points[i].y))), want[i]) << i;
    EXPECT_TRUE(sameColor(picture.at(12, 20), ClearColor));
    // Without colours: all in the current one, the last colour given above.
    const Point3 more[2] = {{100.5f, 100.5f, 0}, {101.5f, 102.5f, 0}};
    drawPoints(more, nullptr, 2);
    const Picture after = snapshot("current-colour");
    EXPECT_EQ(describe(after.at(100, 100)), "(128, 0, 128)");
    EXPECT_EQ(describe(after.at(101, 102)), "(128, 0, 128)");
}

}  // namespace
