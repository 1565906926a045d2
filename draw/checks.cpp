/*
 * Turns mistakes in drawing calls into one-time messages on stderr, with a tally of repeats at
 * exit. A CheckedOperation on the stack marks which public call is running, and the check
 * functions read its name for their text. What they find goes through reportMistake, which counts
 * by kind and prints only the first of each. The current operation, the tally and the frame number
 * are plain globals without locking, so the code relies on drawing calls coming from one thread at
 * a time.
 */
#include "draw/checks.h"

#if QUORVANE_CHECKS

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <quorvane/draw/mesh.h>

namespace quorvane::detail {

long checkedFrame = 0;

namespace {

// Where the messages' links point.
#ifdef QUORVANE_DOC_DIR
constexpr const char* DocDir = QUORVANE_DOC_DIR;
#else
constexpr const char* DocDir = "docs";
#endif

// Kinds in the order they first came up, with how often each did.
std::vector<std::pair<std::string, long>> mistakes;
// Stays true through resetMistakes, so the exit handler is registered once however often the tally
// is cleared.
bool summaryRegistered = false;

// The outermost public operation running, or null.
CheckedOperation* currentOperation = nullptr;

const char* operationName() { return currentOperation ? currentOperation->name : "a drawing call"; }

// A coordinate as printf's %g shows it: nan, inf, -inf, 1.5.
std::string number(double value) {
    // Six significant digits, a sign and an exponent, as in -1.23457e-308, take 13 characters, so
    // 32 leave room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string coordinates(double x, double y, double z) {
    return "(" + number(x) + ", " + number(y) + ", " + number(z) + ")";
}

bool finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// One report per operation call, whatever the number of bad vertices in it.
bool firstNonFiniteOfThisCall() {
    // Outside an operation there is no flag to keep, so each bad vertex counts as a mistake of its
    // own.
    if (currentOperation == nullptr) return true;
    if (currentOperation->nonFiniteReported) return false;
    currentOperation->nonFiniteReported = true;
    return true;
}

// One report per operation call for a vertex or normal (what) with a coordinate not finite.
void checkFinite(const char* kind, const char* what, float x, float y, float z, const char* advice) {
    // Finiteness is tested first: a good vertex must not use up the call's single report.
    if (finite(x, y, z) || !firstNonFiniteOfThisCall()) return;
    reportMistake(kind,
                  std::string(operationName()) + " was given " + what + " with a NaN or infinite coordinate, " +
                      coordinates(x, y, z),
                  advice, "a-nan-or-infinite-coordinate");
}

void reportNegativeCount(const char* operation, const char* what, long count) {
    reportMistake("a negative count", std::string(operation) + " was given the negative " + what + " " + std::to_string(count),
                  "A count is the number of entries to draw, 0 or more: a negative one draws nothing, and the "
                  "2D point-list calls throw std::bad_array_new_length on it.",
                  "a-negative-count");
}

}  // namespace

// outermost is settled before currentOperation changes. If drawRectangle calls drawClosedPolyline,
// the inner object finds the pointer set, leaves it alone, and messages keep naming drawRectangle.
CheckedOperation::CheckedOperation(const char* operation) : name(operation), outermost(currentOperation == nullptr) {
    if (outermost) currentOperation = this;
}

CheckedOperation::CheckedOperation(const char* operation, int count) : CheckedOperation(operation) {
    // An inner operation handed the same negative count stays silent, so one mistake is counted
    // once.
    if (outermost && count < 0) reportNegativeCount(name, "count", count);
}

CheckedOperation::~CheckedOperation() {
    // An inner operation ending must leave the pointer in place, as the outer one is still
    // drawing.
    if (outermost) currentOperation = nullptr;
}

void checkFinite(Point3 vertex) {
    checkFinite("a NaN or infinite coordinate", "a vertex", vertex.x, vertex.y, vertex.z,
                "OpenGL draws such a shape wrongly or not at all: look where the point is computed for a "
                "division by zero, the square root of a negative number or a variable never set.");
}

// Shares the per-call flag with the vertex check: after a bad normal, a bad vertex in the same
// operation is not reported or counted.
void checkFinite(Vector4 normal) {
    checkFinite("a NaN or infinite normal", "a normal", normal.x, normal.y, normal.z,
                "Under lighting the polygon is shaded wrongly: look where the normal is computed for a "
                "division by a zero length.");
}

// Both 0 and MeshMaxPolygons itself pass without a message.
void checkPolygonCount(int polygonCount) {
    if (polygonCount < 0) {
        reportNegativeCount(operationName(), "polygonCount", polygonCount);
    } else if (polygonCount > MeshMaxPolygons) {
        reportMistake("a polygonCount above MeshMaxPolygons",
                      std::string(operationName()) + " was given polygonCount " + std::to_string(polygonCount) +
                          ", above MeshMaxPolygons (" + std::to_string(MeshMaxPolygons) +
                          "), so the polygons from number " + std::to_string(MeshMaxPolygons) + " on were skipped",
                      "Keep polygonCount to the polygons you filled, at most MeshMaxPolygons.",
                      "a-mesh-polygon-skipped");
    }
}

void reportNullMesh() {
    reportMistake("a null mesh", std::string(operationName()) + " was given a null mesh pointer, so nothing was drawn",
                  "Pass the address of a mesh you filled, as in drawFlatMesh(&myMesh); a mesh that is not ready "
                  "yet is better left undrawn by your scene.",
                  "a-null-mesh");
}

void reportSkippedPolygon(int polygonNumber, const MeshPolygon& polygon) {
    const std::string skipped = std::string(operationName()) + " skipped polygon " + std::to_string(polygonNumber);
    // Tested before the corners, so the loop below reads at most PolygonMaxIndices indices.
    if (polygon.count > PolygonMaxIndices) {
        reportMistake("a mesh polygon skipped for more than PolygonMaxIndices corners",
                      skipped + ": its count " + std::to_string(polygon.count) + " is above PolygonMaxIndices (" +
                          std::to_string(PolygonMaxIndices) + ")",
                      "Split it into polygons of at most PolygonMaxIndices corners.", "a-mesh-polygon-skipped");
        return;
    }
    for (int k = 0; k < polygon.count; ++k) {
        const int index = polygon.indices[k];
        if (index >= 0 && index < MeshMaxVertices) continue;
        reportMistake("a mesh polygon skipped for an index outside the vertex array",
                      skipped + ": its corner " + std::to_string(k) + " has the vertex index " + std::to_string(index) +
                          ", outside 0 to " + std::to_string(MeshMaxVertices - 1),
                      "Every index must name a vertex slot, 0 to MeshMaxVertices - 1.", "a-mesh-polygon-skipped");
        // Only the first bad corner is named, so one skipped polygon adds one to the tally.
        return;
    }
}

bool firstMistake(const std::string& kind) {
    if (!summaryRegistered) {
        summaryRegistered = true;
        // Registered at the first mistake, so a run without any has no handler. Exit handlers and
        // static destructors run in reverse order, so the summary runs before a tally constructed
        // earlier is destroyed.
        std::atexit(printMistakeSummary);
    }
    for (auto& seen : mistakes) {
        // Entries start at 1, so a repeat makes the count 2 or more and the answer false.
        if (seen.first == kind) return ++seen.second == 1;
    }
    mistakes.emplace_back(kind, 1);
    return true;
}

void printMistake(const std::string& text, const std::string& advice, const char* anchor) {
    std::string line = "quorvane: ";
    if (checkedFrame > 0) line += "frame " + std::to_string(checkedFrame) + ": ";
    line += text + ". " + advice + " See " + DocDir + "/toolkit.md#" + anchor + "\n";
    std::fputs(line.c_str(), stderr);
}

// The kind is the tally's key and must be the same text each time; varying numbers belong in text,
// or every value would print as a new kind.
void reportMistake(const std::string& kind, const std::string& text, const std::string& advice, const char* anchor) {
    if (firstMistake(kind)) printMistake(text, advice, anchor);
}

long mistakeCount(const std::string& kind) {
    for (const auto& seen : mistakes) {
        if (seen.first == kind) return seen.second;
    }
    return 0;
}

void printMistakeSummary() {
    for (const auto& seen : mistakes) {
        if (seen.second > 1) {
            std::fprintf(stderr, "quorvane: %s: %ld times in all (only the first is reported above)\n",
                         seen.first.c_str(), seen.second);
        }
    }
}

// After this a kind seen before counts as new and is printed again.
void resetMistakes() {
    mistakes.clear();
    checkedFrame = 0;
}

}  // namespace quorvane::detail

#endif
