#include <quorvane/draw/lights.h>

#include <quorvane/gl.h>

#include "draw/value_checks.h"

namespace quorvane {

namespace {

bool knownLight([[maybe_unused]] const char* call, int index) {
    if (index >= 0 && index < MaxLights) return true;
    TOOLKIT_CHECK(detail::reportLightIndex(call, index));
    return false;
}

// Light index shining color from position, which is a point for w = 1 and the
// direction toward the light for w = 0. Every other parameter that shapes a
// light is set to what a plain light has (no ambient part, no spot, no fading
// with distance), so the light is the same whatever a scene set before.
void placeLight(int index, const GLfloat (&position)[4], Color3 color) {
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + index);
    const GLfloat none[4] = {0, 0, 0, 1};
    const GLfloat colour[4] = {color.r, color.g, color.b, 1};
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_AMBIENT, none);
    glLightfv(light, GL_DIFFUSE, colour);
    glLightfv(light, GL_SPECULAR, colour);
    glLightf(light, GL_SPOT_CUTOFF, 180);
    glLightf(light, GL_CONSTANT_ATTENUATION, 1);
    glLightf(light, GL_LINEAR_ATTENUATION, 0);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
    glEnable(light);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace

void setLight(int index, Point3 position, Color3 color) {
    TOOLKIT_CHECK(detail::checkFiniteValues("setLight", "position", {position.x, position.y, position.z}));
    TOOLKIT_CHECK(detail::checkFiniteValues("setLight", "colour", {color.r, color.g, color.b}));
    if (!knownLight("setLight", index)) return;
    const GLfloat at[4] = {position.x, position.y, position.z, 1};
    placeLight(index, at, color);
}

void setDirectionalLight(int index, Vector4 direction, Color3 color) {
    TOOLKIT_CHECK(detail::checkFiniteValues("setDirectionalLight", "direction", {direction.x, direction.y, direction.z}));
    TOOLKIT_CHECK(detail::checkFiniteValues("setDirectionalLight", "colour", {color.r, color.g, color.b}));
    if (!knownLight("setDirectionalLight", index)) return;
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) {
        TOOLKIT_CHECK(detail::reportZeroDirection("setDirectionalLight"));
        return;
    }
    // OpenGL takes the direction toward the light (0 - x rather than -x: no -0 for a 0).
    const GLfloat toward[4] = {0 - direction.x, 0 - direction.y, 0 - direction.z, 0};
    placeLight(index, toward, color);
}

void lightsOff() {
    for (int i = 0; i < MaxLights; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

}  // namespace quorvane
