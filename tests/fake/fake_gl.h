// A recording fake of the GL, GLU and GLUT functions the core calls. Linked in
// place of the real libraries, it stores every call with its arguments and
// keeps the GLUT callbacks so tests can fire them. It also keeps the part of
// OpenGL's state that the viewer's checks query, with OpenGL's rules for it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "geom/values.h"

// One recorded call. Numeric arguments are stored as double, which holds every
// float, int and enum argument exactly, so tests can compare bits.
struct GlCall {
    std::string name;
    std::vector<double> args;
    std::string text;  // glutCreateWindow's title, glutInit's argv joined by spaces
};

// The callbacks registered through GLUT, null until registered.
struct GlutCallbacks {
    void (*display)() = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*timer)(int) = nullptr;
};

// The state as OpenGL would keep it after the calls so far: the matrix mode
// and stack depths (a push beyond 32 or a pop below 1 is an error and changes
// nothing), the capabilities enabled, whether a glBegin is open (then every
// call but glVertex3f, glColor3f, glNormal3f and glEnd is an error and does
// nothing, queries included), and the error flag, which keeps the first error
// until glGetError reads it.
struct FakeGlState {
    unsigned matrixMode = 0x1700;  // GL_MODELVIEW
    int modelViewDepth = 1;
    int projectionDepth = 1;
    std::set<unsigned> enabled;
    bool inPrimitive = false;
    unsigned error = 0;  // GL_NO_ERROR
};

extern std::vector<GlCall> glCalls;
// The queries (glGetIntegerv, glIsEnabled, glGetError), kept apart from
// glCalls: they change no picture, and the calls must be the same with and
// without the checks that make them.
extern std::vector<GlCall> glQueries;
extern GlutCallbacks glutCallbacks;
extern FakeGlState fakeGlState;

// Forgets all recorded calls, queries and callbacks, and starts from OpenGL's initial state.
void resetFakeGl();

// The names of the recorded calls, in order.
std::vector<std::string> callNames();
// The calls with the given name, in order.
std::vector<GlCall> callsNamed(const std::string& name);
// Every glVertex3f, as points, in order.
std::vector<Point3> recordedVertices();

// One primitive as recorded between glBegin and glEnd.
struct Primitive {
    unsigned mode;
    std::vector<Point3> vertices;
    std::vector<Color3> colors;    // glColor3f calls inside the primitive
    std::vector<Vector4> normals;  // glNormal3f calls inside, w = 0
    std::vector<std::string> calls;  // names of the calls inside, in order
};
std::vector<Primitive> recordedPrimitives();

// The last colour set by glColor3f, or {-1, -1, -1} if none was.
Color3 currentColor();
