// A recording fake of the GL, GLU and GLUT functions the core calls. Linked in
// place of the real libraries, it stores every call with its arguments and
// keeps the GLUT callbacks so tests can fire them.
#pragma once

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

extern std::vector<GlCall> glCalls;
extern GlutCallbacks glutCallbacks;

// Forgets all recorded calls and callbacks.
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
