/*
 * Tests the arguments of drawing calls and words a report for those that are wrong. The check
 * functions say nothing when the values are fine; the report functions test nothing and rely on
 * the caller having found the mistake. Both end in reportMistake, the NaN and infinity cases by
 * way of reportNonFinite. Nothing is returned, so refusing the bad value is the caller's work, and
 * texts such as "so nothing was drawn" must be kept in step with what the caller does.
 */
#include "draw/value_checks.h"

#if QUORVANE_CHECKS

#include <cmath>
#include <cstdio>
#include <string>

#include <quorvane/draw/lights.h>

namespace quorvane::detail {

namespace {

// As printf's %g shows it: nan, inf, -inf, 1.5.
std::string number(double value) {
    // %g gives six significant digits, so even the longest double, such as -1.79769e+308, fits
    // easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A single value stands bare and several go in brackets, as in a call: nan, but (1, nan, 0).
std::string listed(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) text += (text.empty() ? "" : ", ") + number(v);
    return values.size() == 1 ? text : "(" + text + ")";
}

bool allFinite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

void reportNonFinite(const std::string& text) {
    reportMistake("a NaN or infinite value", text,
                  "Look where the number is computed for a division by zero, the square root of a negative "
                  "number or a variable never set.",
                  "a-nan-or-infinite-value");
}

}  // namespace

// Shows the whole list, not just the bad value, so that its place can be seen: translate(1, NaN,
// 0) reports "translate was given a NaN or infinite offset, (1, nan, 0)".
void checkFiniteValues(const char* call, const char* what, std::initializer_list<float> values) {
    if (allFinite(values)) return;
    reportNonFinite(std::string(call) + " was given a NaN or infinite " + what + ", " + listed(values));
}

void checkFiniteMatrix(const char* call, const Matrix4& m) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float entry = m.m[row][column];
            if (std::isfinite(entry)) continue;
            reportNonFinite(std::string(call) + " was given a matrix with a NaN or infinite entry, m[" +
                            std::to_string(row) + "][" + std::to_string(column) + "] = " + number(entry));
            // Stops at the first bad entry, going row by row, so a matrix full of NaN makes one
            // report, not sixteen.
            return;
        }
    }
}

void checkFiniteColors(const char* call, const Color3* colors, int count) {
    // Null colours are no mistake here: drawPoints allows them, for points in the current colour.
    if (colors == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const Color3 c = colors[i];
        if (allFinite({c.r, c.g, c.b})) continue;
        reportNonFinite(std::string(call) + " was given a NaN or infinite colour, colors[" + std::to_string(i) +
                        "] = " + listed({c.r, c.g, c.b}));
        return;
    }
}

// A bad colour and a bad place are reported separately, so one call can make two reports.
void checkShape(const CheckedOperation& operation, Point3 place, const char* placeName, Color3 color) {
    checkFiniteValues(operation.name, "colour", {color.r, color.g, color.b});
    if (allFinite({place.x, place.y, place.z})) return;
    checkFiniteValues(operation.name, placeName, {place.x, place.y, place.z});
    // Set for the place only, since the vertices computed from it would be NaN or infinite as well
    // and be reported a second time. A bad colour leaves the flag alone.
    operation.nonFiniteReported = true;
}

void checkSize(const CheckedOperation& operation, const char* what, float value) {
    // 0 passes, as the builders accept it too; NaN, infinities and negative sizes go on to the
    // report.
    if (std::isfinite(value) && value >= 0) return;
    reportMistake("a shape size out of range",
                  std::string(operation.name) + " was given the " + what + " " + number(value) +
                      ", not a finite number of 0 or more, so nothing was drawn",
                  "Sizes are world units, 0 or more; a NaN or an infinity often comes from a division by zero "
                  "or a variable never set.",
                  "a-shape-size-out-of-range");
}

// The range in the first text follows MaxLights, but the advice spells out 0 to 7, so a change of
// MaxLights needs both looked at.
void reportLightIndex(const char* call, int index) {
    reportMistake("a light index out of range",
                  std::string(call) + " was given the light index " + std::to_string(index) + ", outside 0 to " +
                      std::to_string(MaxLights - 1) + ", so no light was set",
                  "OpenGL has eight lights, 0 to 7: give each light of your scene its own number among them.",
                  "a-light-that-was-not-set");
}

void reportZeroDirection(const char* call) {
    reportMistake("a light direction of length 0",
                  std::string(call) + " was given the direction (0, 0, 0), which points nowhere, so no light was set",
                  "Give the way the light's rays run, as in makeVector4(0, -1, 0) for light from straight above.",
                  "a-light-that-was-not-set");
}

// The count serves only to word the message.
void reportNullPoints(int count) {
    reportMistake("a null points pointer",
                  "drawPoints was given a null points pointer for " + std::to_string(count) +
                      " points, so nothing was drawn",
                  "Pass the address of your first point, as in drawPoints(list.data(), nullptr, n) with a "
                  "std::vector<Point3> list; only the colours may be nullptr, for points in the current colour.",
                  "a-null-points-pointer");
}

// The three checks are independent, so one call can report a bad point, a bad normal and a null
// hit together.
void checkPlane(const char* call, Point3 point, Vector4 normal, const Point3* hit) {
    checkFiniteValues(call, "point", {point.x, point.y, point.z});
    checkFiniteValues(call, "normal", {normal.x, normal.y, normal.z});
    // A NaN part is not equal to 0, so a NaN normal is reported by the check above and not again
    // here. The normal's w plays no part.
    if (normal.x == 0 && normal.y == 0 && normal.z == 0) {
        reportMistake("a plane with a zero normal",
                      std::string(call) + " was given the normal (0, 0, 0), which no plane has, so it answered false",
                      "Give the direction the plane faces, any length but 0: makeVector4(0, 0, 1) for the z = 0 "
                      "plane, makeVector4(0, 1, 0) for a floor.",
                      "a-plane-with-a-zero-normal");
    }
    if (hit == nullptr) {
        reportMistake("a null hit pointer",
                      std::string(call) + " was given a null pointer for the point it finds, so the point is lost",
                      "Pass the address of a Point3 of yours: Point3 hit; if (mouseOnPlane(point, normal, &hit)) "
                      "... uses hit.",
                      "a-null-hit-pointer");
    }
}

}  // namespace quorvane::detail

#endif
