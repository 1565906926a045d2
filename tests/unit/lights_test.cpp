// The light calls: every parameter that shapes an OpenGL light is set, so a
// light is the same whatever came before; lighting and colour material go on
// with it and off with lightsOff; an index or direction that names no light
// sets nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <quorvane/draw/lights.h>
#include <quorvane/geom/vector.h>

#include "standin/standin.h"

using namespace quorvane;

namespace {

using Args = std::vector<double>;

bool enabled(GLenum cap) {
    return std::find(glState.enabled.begin(), glState.enabled.end(), cap) != glState.enabled.end();
}

// The calls of light number 2 set with the given GL position.
std::vector<GlCall> lightCalls(double x, double y, double z, double w) {
    const double light = GL_LIGHT2;
    const float r = 0.25f, g = 0.5f, b = 0.75f;
    return {
        {"glLightfv", {light, GL_POSITION, x, y, z, w}, {}},
        {"glLightfv", {light, GL_AMBIENT, 0, 0, 0, 1}, {}},
        {"glLightfv", {light, GL_DIFFUSE, r, g, b, 1}, {}},
        {"glLightfv", {light, GL_SPECULAR, r, g, b, 1}, {}},
        {"glLightf", {light, GL_SPOT_CUTOFF, 180}, {}},
        {"glLightf", {light, GL_CONSTANT_ATTENUATION, 1}, {}},
        {"glLightf", {light, GL_LINEAR_ATTENUATION, 0}, {}},
        {"glLightf", {light, GL_QUADRATIC_ATTENUATION, 0}, {}},
        {"glEnable", {light}, {}},
        {"glEnable", {GL_LIGHTING}, {}},
        {"glEnable", {GL_COLOR_MATERIAL}, {}},
    };
}

const Color3 Tint{0.25f, 0.5f, 0.75f};

TEST(Lights, APointLightIsAtItsPositionWithW1) {
    resetStandIn();
    setLight(2, Point3{10, -20, 30.5f}, Tint);
    EXPECT_EQ(describeDifference(glCalls, lightCalls(10, -20, 30.5, 1)), "");
    EXPECT_TRUE(enabled(GL_LIGHT2) && enabled(GL_LIGHTING) && enabled(GL_COLOR_MATERIAL));
}

// OpenGL wants the way toward the light: the rays' direction turned round, w = 0.
TEST(Lights, ADirectionalLightShinesAlongItsDirection) {
    resetStandIn();
    setDirectionalLight(2, makeVector4(0, -1, 0.5f), Tint);
    EXPECT_EQ(describeDifference(glCalls, lightCalls(0, 1, -0.5, 0)), "");
    // w is ignored.
    resetStandIn();
    setDirectionalLight(2, Vector4{0, -1, 0.5f, 7}, Tint);
    EXPECT_EQ(describeDifference(glCalls, lightCalls(0, 1, -0.5, 0)), "");
}

TEST(Lights, EveryIndexNamesItsOwnLight) {
    for (int i = 0; i < MaxLights; ++i) {
        resetStandIn();
        setLight(i, Point3{0, 0, 0}, Tint);
        EXPECT_EQ(glCalls.front().args[0], double(GL_LIGHT0 + i));
        EXPECT_TRUE(enabled(GL_LIGHT0 + i));
    }
}

// Nothing to set: no call at all, so lighting stays as it was.
TEST(Lights, AnIndexOutsideTheLightsOrAZeroDirectionSetsNothing) {
    for (int index : {-1, 8, 100}) {
        resetStandIn();
        setLight(index, Point3{0, 0, 0}, Tint);
        setDirectionalLight(index, makeVector4(0, 0, 1), Tint);
        EXPECT_EQ(callNames(), std::vector<std::string>{}) << index;
    }
    resetStandIn();
    setDirectionalLight(0, makeVector4(0, 0, 0), Tint);
    setDirectionalLight(0, Vector4{-0.0f, 0, 0, 1}, Tint);
    EXPECT_EQ(callNames(), std::vector<std::string>{});
}

TEST(Lights, LightsOffTurnsAllOfItOff) {
    resetStandIn();
    setLight(0, Point3{0, 0, 0}, Tint);
    setDirectionalLight(7, makeVector4(0, 0, -1), Tint);
    glEnable(GL_LIGHT4);  // one a scene turned on itself
    glCalls.clear();
    lightsOff();
    for (int i = 0; i < MaxLights; ++i) EXPECT_FALSE(enabled(GL_LIGHT0 + i)) << i;
    EXPECT_FALSE(enabled(GL_LIGHTING));
    EXPECT_FALSE(enabled(GL_COLOR_MATERIAL));
    EXPECT_EQ(callsNamed("glDisable").size(), 10u);
    EXPECT_EQ(glCalls.size(), 10u);
}

}  // namespace
