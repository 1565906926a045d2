// The stand-in for OpenGL, GLU and GLUT that every test, benchmark and fuzz
// target links in place of the real libraries. It implements exactly the
// functions the core calls. Each call is, by mode, recorded with its
// arguments (call-level tests), only counted (benchmarks) or folded into a
// running hash (fuzz targets). In every mode it keeps the small GL state a
// check may query (matrix mode and stack depths, enabled capabilities, an
// open primitive) and reports a broken call protocol: glBegin inside a
// primitive, glEnd or glVertex3f outside one, a state call inside one, a pop
// from the bottom of a matrix stack.
//
// Two libraries: quorvane_standin (GL, GLU and GLUT) and quorvane_standin_glut
// (GLUT alone, for programs that get GL from Mesa). State queries (glGet*,
// glIsEnabled, glGetError) answer from the model and are not recorded.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include <quorvane/geom/values.h>

#include "shell/callbacks.h"

// The stand-in speaks the toolkit's value types.
using quorvane::Color3;
using quorvane::Point3;
using quorvane::Vector4;

enum class GlMode {
    Count,   // count the calls only; the mode a program starts in
    Record,  // count and keep every call in glCalls
    Trace,   // count and fold the primitive calls into glTrace
};

// Forgets every call, count, trace, callback, hook and queued error, puts the
// GL state back to a fresh context's and switches to the given mode.
void resetStandIn(GlMode mode = GlMode::Record);

// ---- Record mode ----

// One recorded call. Numeric arguments are stored as double, which holds every
// float, int and enum argument exactly, so tests can compare bits.
struct GlCall {
    std::string name;
    std::vector<double> args;
    std::string text;  // glutCreateWindow's title, glutInit's argv joined by spaces
};
// Same name, text and argument bits.
bool sameCall(const GlCall& a, const GlCall& b);

extern std::vector<GlCall> glCalls;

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
    std::vector<Color3> colors;      // glColor3f calls inside the primitive
    std::vector<Vector4> normals;    // glNormal3f calls inside, w = 0
    std::vector<std::string> calls;  // names of the calls inside, in order
    std::vector<quorvane::Point2> texCoords;  // glTexCoord2f calls inside
};
std::vector<Primitive> recordedPrimitives();

// What each glDrawElements drew, in Record mode: its primitive as if it had
// been written out between glBegin and glEnd, each vertex read through its
// index from the arrays enabled (a buffer's bytes, or the client's memory):
// the vertices, and for each vertex its normal, colour and texture
// coordinate where those arrays are on; calls names the arrays read per
// vertex ("normal", "color", "texCoord", "vertex").
extern std::vector<Primitive> drawnArrays;

// The last colour set by glColor3f, or {-1, -1, -1} if none was.
Color3 currentColor();

// Called after each recorded call, until the next reset.
void onEachCall(void (*hook)(const GlCall& call));

// Records a stretch of calls without touching the mode's counts: start
// switches to Record mode, stop returns what was recorded and switches back
// to Count.
void startCallLog();
std::vector<GlCall> stopCallLog();
// The first call where two records differ, described, or "" if they are equal.
std::string describeDifference(const std::vector<GlCall>& a, const std::vector<GlCall>& b);

// ---- Count mode (kept in every mode) ----

struct GlCounts {
    std::uint64_t begins, ends, vertices, colors, normals, others;
};
extern GlCounts glCounts;

// ---- Trace mode ----

// FNV-1a over 32-bit words of glBegin, glEnd, glVertex3f, glColor3f,
// glNormal3f and glTexCoord2f in order; a glDrawElements folds in as the
// primitive it draws written out (glBegin, each vertex's normal, colour and
// texture coordinate where those arrays are on and its vertex, glEnd). Floats are folded by their bits, so NaN payloads and
// signed zeros count. A fuzz target folds what it expects into its own
// CallTrace and compares the hashes.
struct CallTrace {
    std::uint64_t hash = 14695981039346656037ull;

    void word(std::uint32_t w) { hash = (hash ^ w) * 1099511628211ull; }
    void real(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    void begin(unsigned mode) {
        word(1);
        word(mode);
    }
    void end() { word(2); }
    void vertex(float x, float y, float z) { triple(3, x, y, z); }
    void color(float r, float g, float b) { triple(4, r, g, b); }
    void normal(float x, float y, float z) { triple(5, x, y, z); }
    void texCoord(float s, float t) {
        word(6);
        real(s);
        real(t);
    }

private:
    void triple(std::uint32_t tag, float a, float b, float c) {
        word(tag);
        real(a);
        real(b);
        real(c);
    }
};
extern CallTrace glTrace;

// ---- GL state, kept in every mode ----

// A texture as glTexImage2D gave it: the size of each level, and level 0's
// RGBA bytes (rows bottom-up, as given).
struct StandInTexture {
    std::vector<std::pair<int, int>> levels;
    std::vector<std::uint8_t> pixels;
    int minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
};
// Where a client array reads (glVertexPointer and the others).
struct StandInArray {
    bool on = false;
    int size = 0;
    unsigned type = 0;
    int stride = 0;
    const void* pointer = nullptr;  // an offset when buffer is not 0
    unsigned buffer = 0;            // the GL_ARRAY_BUFFER bound when it was given
};

struct GlState {
    unsigned matrixMode = GL_MODELVIEW;
    int modelViewDepth = 1;                // GL_MODELVIEW_STACK_DEPTH
    int projectionDepth = 1;               // GL_PROJECTION_STACK_DEPTH
    std::vector<unsigned> enabled{GL_DITHER};  // capabilities on, as in a fresh context
    bool inPrimitive = false;              // between glBegin and glEnd
    double lookAtEye[3] = {0, 0, 0};       // the eye of the last gluLookAt
    long swaps = 0;                        // glutSwapBuffers calls
    int viewport[4] = {0, 0, 0, 0};        // the last glViewport
    int elapsedMs = 0;                     // what glutGet(GLUT_ELAPSED_TIME) answers; tests move it
    int windowWidth = 640, windowHeight = 480;  // what glutGet(GLUT_WINDOW_WIDTH / HEIGHT) answers: glutInitWindowSize's, tests change it
    float color[4] = {1, 1, 1, 1};         // the current colour (glColor3f, glColor4f), as GL_CURRENT_COLOR answers it
    bool redisplayPosted = false;          // glutPostRedisplay called since a test last cleared it
    // What glGetString(GL_VERSION) and GL_EXTENSIONS answer, and the largest
    // texture; tests change them to see how the toolkit copes with less.
    std::string version = "2.1 stand-in";
    std::string extensions;
    int maxTextureSize = 4096;
    // Textures (standin/arrays.cpp): by name; the one bound to GL_TEXTURE_2D.
    std::vector<std::pair<unsigned, StandInTexture>> textures;
    unsigned boundTexture = 0;
    int textureEnvMode = GL_MODULATE;
    int unpackAlignment = 4;
    int blendSource = GL_ONE, blendDestination = GL_ZERO;
    // Buffer objects: by name, their bytes; those bound.
    std::vector<std::pair<unsigned, std::vector<std::uint8_t>>> buffers;
    unsigned arrayBuffer = 0, elementBuffer = 0;
    StandInArray vertexArray, normalArray, colorArray, texCoordArray;
    unsigned nextName = 1;                 // of textures and buffers
};
extern GlState glState;

// Makes the next glGetError answer this error (errors queue up in order);
// with none queued glGetError answers GL_NO_ERROR.
void queueGlError(unsigned error);

// Called with a description when the call protocol breaks. The default
// prints it and aborts, so a fuzzer keeps the input and a test fails loudly.
void onGlViolation(void (*handler)(const char* what));

// ---- GLUT ----

// What was registered through GLUT, null until registered: the window's
// callbacks in the viewer's one table (shell/callbacks.h), and the timer last armed.
struct GlutCallbacks : quorvane::detail::Callbacks {
    void (*timer)(int) = nullptr;
};
extern GlutCallbacks glutCallbacks;
