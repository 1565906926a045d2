#include "standin/calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

std::vector<GlCall> glCalls;
std::vector<Primitive> drawnArrays;
GlCounts glCounts;
CallTrace glTrace;
GlState glState;
GlutCallbacks glutCallbacks;
GlMode glMode = GlMode::Count;

namespace {

std::deque<unsigned> queuedErrors;
void (*callHook)(const GlCall&) = nullptr;

[[noreturn]] void abortOnViolation(const char* what) {
    std::fprintf(stderr, "GL stand-in: %s\n", what);
    std::abort();
}
// Called without a null check, unlike callHook, so onGlViolation must be given a real function.
void (*violationHandler)(const char*) = abortOnViolation;

}  // namespace

// Also puts the aborting violation handler back, so a test installs its own handler or hook after
// the reset, not before.
void resetStandIn(GlMode mode) {
    glCalls.clear();
    drawnArrays.clear();
    glCounts = GlCounts{};
    glTrace = CallTrace{};
    glState = GlState{};
    glutCallbacks = GlutCallbacks{};
    queuedErrors.clear();
    callHook = nullptr;
    violationHandler = abortOnViolation;
    glMode = mode;
}

void noteCall(const char* name, std::initializer_list<double> args, std::string text) {
    // Counted before the mode is looked at, so the total grows in every mode, while the log grows
    // only in Record.
    ++glCounts.others;
    if (glMode != GlMode::Record) return;
    glCalls.push_back(GlCall{name, args, std::move(text)});
    // The hook gets a reference into glCalls, good only until the vector grows or is cleared; a
    // hook that wants to keep the call copies it.
    if (callHook) callHook(glCalls.back());
}

// Neither counts the call nor looks at glMode, so the caller must do both first.
void recordCall(const char* name, std::initializer_list<double> args) {
    glCalls.push_back(GlCall{name, args, {}});
    if (callHook) callHook(glCalls.back());
}

void violation(const char* what) { violationHandler(what); }
void onGlViolation(void (*handler)(const char*)) { violationHandler = handler; }
void onEachCall(void (*hook)(const GlCall&)) { callHook = hook; }

void queueGlError(unsigned error) { queuedErrors.push_back(error); }

// Oldest first, one per call: after queueing A then B, three calls give A, B and GL_NO_ERROR.
unsigned takeQueuedError() {
    if (queuedErrors.empty()) return GL_NO_ERROR;
    const unsigned error = queuedErrors.front();
    queuedErrors.pop_front();
    return error;
}

namespace {

// Compares bytes, not values: 0.0 and -0.0 differ, while a NaN equals one with the same bits,
// which == would deny.
bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

}  // namespace

bool sameCall(const GlCall& a, const GlCall& b) {
    return a.name == b.name && a.text == b.text &&
           std::equal(a.args.begin(), a.args.end(), b.args.begin(), b.args.end(), sameBits);
}

std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const auto& call : glCalls) names.push_back(call.name);
    return names;
}

std::vector<GlCall> callsNamed(const std::string& name) {
    std::vector<GlCall> found;
    for (const auto& call : glCalls)
        if (call.name == name) found.push_back(call);
    return found;
}

namespace {

// The call must have at least three arguments; none are checked here.
Point3 point(const GlCall& call) { return {float(call.args[0]), float(call.args[1]), float(call.args[2])}; }

}  // namespace

std::vector<Point3> recordedVertices() {
    std::vector<Point3> points;
    for (const auto& call : callsNamed("glVertex3f")) points.push_back(point(call));
    return points;
}

std::vector<Primitive> recordedPrimitives() {
    std::vector<Primitive> primitives;
    // Points into primitives, whose growth may move its elements. That is harmless because it
    // grows only at a glBegin, which sets the pointer afresh.
    Primitive* open = nullptr;
    for (const auto& call : glCalls) {
        if (call.name == "glBegin") {
            primitives.push_back(Primitive{unsigned(call.args[0]), {}, {}, {}, {}, {}});
            open = &primitives.back();
        } else if (call.name == "glEnd") {
            open = nullptr;
        } else if (open) {
            // Calls without exactly three arguments, such as glTexCoord2f with two, get a zero
            // point, so point never indexes past their end.
            const Point3 p = call.args.size() == 3 ? point(call) : Point3{};
            open->calls.push_back(call.name);
            if (call.name == "glVertex3f") open->vertices.push_back(p);
            if (call.name == "glColor3f") open->colors.push_back({p.x, p.y, p.z});
            if (call.name == "glNormal3f") open->normals.push_back({p.x, p.y, p.z, 0});
            if (call.name == "glTexCoord2f") open->texCoords.push_back({float(call.args[0]), float(call.args[1])});
        }
    }
    return primitives;
}

Color3 currentColor() {
    // No recorded colour needs to look like this, so it can stand for none. The colour comes from
    // the log rather than glState.color, so a glColor4f does not show.
    Color3 color{-1, -1, -1};
    for (const auto& call : callsNamed("glColor3f")) {
        const Point3 p = point(call);
        color = {p.x, p.y, p.z};
    }
    return color;
}

void startCallLog() {
    glCalls.clear();
    glMode = GlMode::Record;
}

std::vector<GlCall> stopCallLog() {
    glMode = GlMode::Count;
    // Moves the log out instead of copying it, leaving glCalls empty. The mode is now Count,
    // whatever it was before startCallLog.
    return std::move(glCalls);
}

std::string describeDifference(const std::vector<GlCall>& a, const std::vector<GlCall>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!sameCall(a[i], b[i])) {
            return "call " + std::to_string(i) + ": " + a[i].name + " vs " + b[i].name +
                   (a[i].name == b[i].name ? " (arguments differ)" : "");
        }
    }
    // Reached only when the shared stretch matches. With glBegin, glEnd against glBegin,
    // glVertex3f, glEnd the loop already answers "call 1: glEnd vs glVertex3f"; if one log merely
    // stops early, the answer is like "2 calls vs 3".
    if (a.size() != b.size()) return std::to_string(a.size()) + " calls vs " + std::to_string(b.size());
    return "";
}
