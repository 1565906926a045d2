// The transform calls: each is the one OpenGL matrix call it stands for, with
// the matrix the CPU math makes; a Matrix4 reaches OpenGL column by column.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/draw/transform.h>
#include <quorvane/geom/types.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

using Args = std::vector<double>;

// The 16 floats a Matrix4 should reach OpenGL as: column after column.
Args columnMajor(const Matrix4& m) {
    Args out;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) out.push_back(m.m[row][column]);
    return out;
}

TEST(Transform, EachCallIsItsOneMatrixCall) {
    struct Case {
        const char* what;
        void (*call)();
        const char* name;
        Args args;
    };
    const Case cases[] = {
        {"pushTransform", [] { pushTransform(); }, "glPushMatrix", {}},
        {"popTransform", [] { popTransform(); }, "glPopMatrix", {}},
        {"translate", [] { translate(1.5f, -2, 0.25f); }, "glTranslatef", {1.5, -2, 0.25}},
        {"scale", [] { scale(2, 0.5f, -1); }, "glScalef", {2, 0.5, -1}},
        {"uniform scale", [] { scale(3); }, "glScalef", {3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetStandIn();
        if (std::string(c.what) == "popTransform") glPushMatrix(), glCalls.clear();
        c.call();
        ASSERT_EQ(callNames(), std::vector<std::string>{c.name});
        EXPECT_EQ(glCalls[0].args, c.args);
    }
}

// A translation sits in elements 12, 13 and 14 of OpenGL's array, where
// glTranslatef puts it; a matrix of distinct entries shows every place.
TEST(Transform, MultiplyMatrixHandsOverColumnAfterColumn) {
    resetStandIn();
    multiplyMatrix(translationMatrix(7, 8, 9));
    ASSERT_EQ(callNames(), std::vector<std::string>{"glMultMatrixf"});
    EXPECT_EQ(glCalls[0].args, (Args{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}));

    Matrix4 m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m.m[row][column] = static_cast<float>(10 * row + column);
    resetStandIn();
    multiplyMatrix(m);
    EXPECT_EQ(glCalls[0].args, (Args{0, 10, 20, 30, 1, 11, 21, 31, 2, 12, 22, 32, 3, 13, 23, 33}));
}

// The turns are the CPU's rotation matrices to the bit, so what a scene
// computes with rotationZ and transform is where OpenGL draws.
TEST(Transform, RotationsAreTheCpuRotationMatrices) {
    struct Case {
        const char* what;
        void (*rotate)(float);
        Matrix4 (*matrix)(float);
    };
    const Case cases[] = {{"rotateX", rotateX, rotationX}, {"rotateY", rotateY, rotationY}, {"rotateZ", rotateZ, rotationZ}};
    for (const auto& c : cases) {
        for (float angle : {0.0f, 0.3f, Pi / 2, -2.5f}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(angle));
            resetStandIn();
            c.rotate(angle);
            ASSERT_EQ(callNames(), std::vector<std::string>{"glMultMatrixf"});
            EXPECT_EQ(glCalls[0].args, columnMajor(c.matrix(angle)));
        }
    }
    // Which way: rotateZ(Pi / 2) takes +X toward +Y (element 1 is m[1][0], the sine).
    resetStandIn();
    rotateZ(Pi / 2);
    EXPECT_EQ(glCalls[0].args[1], 1.0);
    EXPECT_EQ(glCalls[0].args[4], -1.0);
}

}  // namespace
