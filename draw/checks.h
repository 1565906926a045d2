// Internal to the libraries: the friendly checks, which tell a scene writer on
// stderr what went wrong (docs/toolkit.md, "When something goes wrong").
// Compiled in only with QUORVANE_CHECKS (Debug builds, or -DQUORVANE_CHECKS=ON).
// Without it every hook below expands to nothing and none of the rest exists,
// so the toolkit's code is exactly what it is without checks.
//
// The hooks only look: an operation draws the same calls with or without them.
#pragma once

#if QUORVANE_CHECKS

#include <string>

#include <quorvane/geom/values.h>

namespace quorvane {
struct MeshPolygon;
}  // namespace quorvane

// Opens every public drawing operation: names it for the messages of the
// checks run while it draws. Only the outermost operation counts, the one the
// scene called (drawRectangle, not the drawClosedPolyline it draws with).
#define TOOLKIT_OPERATION() const ::quorvane::detail::CheckedOperation checkedOperation(__func__)
// The same for an operation taking a count, which is reported if negative
// before the operation does anything else.
#define TOOLKIT_COUNTED_OPERATION(count) const ::quorvane::detail::CheckedOperation checkedOperation(__func__, (count))
// A check that exists only in builds with checks.
#define TOOLKIT_CHECK(...) __VA_ARGS__

namespace quorvane::detail {

// The scope of one public operation; see TOOLKIT_OPERATION.
struct CheckedOperation {
    explicit CheckedOperation(const char* name);
    CheckedOperation(const char* name, int count);
    ~CheckedOperation();
    CheckedOperation(const CheckedOperation&) = delete;
    CheckedOperation& operator=(const CheckedOperation&) = delete;

    const char* name;
    bool outermost;
    mutable bool nonFiniteReported = false;  // one report per call, however many vertices
};

// Reports a vertex or a normal with a NaN or infinite coordinate.
void checkFinite(Point3 vertex);
void checkFinite(Vector4 normal);
// Reports a polygonCount below 0 or above MeshMaxPolygons.
void checkPolygonCount(int polygonCount);
// Reports a mesh call given a null pointer for its mesh.
void reportNullMesh();
// Reports polygon number `number` of a mesh, which the drawing loop skipped, with the reason.
void reportSkippedPolygon(int number, const MeshPolygon& polygon);

// --- the report, shared with the viewer's checks around the scene ---------

// The frame the viewer is drawing, counted from 1; 0 outside the viewer's frames.
extern long checkedFrame;

// Counts one mistake of the given kind (a short description, also used in
// the summary at exit) and returns true the first time that kind comes up:
// only then is it printed. Registers the summary at exit.
bool firstMistake(const std::string& kind);
// Prints "quorvane: frame N: <text>. <advice> See DOCS/toolkit.md#<anchor>"
// as one line on stderr; the frame part only inside a frame of the viewer.
// DOCS is the installed documentation for libraries built for an install
// (QUORVANE_DOC_DIR, e.g. /usr/share/doc/quorvane), the source tree's docs otherwise.
void printMistake(const std::string& text, const std::string& advice, const char* anchor);
// Counts a mistake and prints it the first time its kind comes up.
void reportMistake(const std::string& kind, const std::string& text, const std::string& advice,
                   const char* anchor);
// How often a kind came up so far.
long mistakeCount(const std::string& kind);
// One line per kind that came up more than once, with its count (run at exit).
void printMistakeSummary();
// Forgets every count and the frame number; for tests.
void resetMistakes();

}  // namespace quorvane::detail

#else

#define TOOLKIT_OPERATION() static_cast<void>(0)
#define TOOLKIT_COUNTED_OPERATION(count) static_cast<void>(0)
#define TOOLKIT_CHECK(...) static_cast<void>(0)

#endif
