// The browser's GL: OpenGL 1.x and the GLU calls scenes make, done by the
// layer on WebGL. This is its one state; each file of web/gl/ does one part
// of it and says which.
//
// How a frame reaches WebGL: every glBegin ... glEnd (the toolkit's, and any a
// scene writes) and every client-array draw appends its vertices (position,
// normal, colour) to one batch, and the indices that cut every polygon, strip
// and fan into triangles and every strip and loop into lines. Positions are
// in the space of the batch's model-view matrix (a uniform) or, for vertices
// under any other matrix, moved into eye space as they are given, so a
// glTranslatef per primitive changes nothing in the batch (see Space). The
// batch goes to WebGL in one upload and a few draws (one per run of
// triangles, lines or points), when state that a draw depends on changes,
// when it is full, and at the end of the frame. Lighting is evaluated per
// vertex in the vertex shader, from uniforms (batch.cpp); a flat-shaded lit
// primitive is lit on the CPU (lighting.cpp), since WebGL 1 cannot keep one
// vertex's colour across a triangle.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvane_web {

constexpr int MaxLights = 8;
constexpr int MatrixStackDepth = 32;
// Vertices the batch holds before it is drawn between two primitives: 28 MiB.
constexpr std::size_t BatchVertices = std::size_t(1) << 20;

// Column-major, as GL stores matrices (the identity unless given).
struct Matrix {
    GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct MatrixStack {
    Matrix levels[MatrixStackDepth];
    int top = 0;
};

struct Light {
    bool on = false;
    GLfloat ambient[4] = {0, 0, 0, 1};
    GLfloat diffuse[4] = {0, 0, 0, 1};
    GLfloat specular[4] = {0, 0, 0, 1};
    GLfloat position[4] = {0, 0, 1, 0};   // eye coordinates, as moved when given
    GLfloat direction[3] = {0, 0, -1};    // spot direction, eye coordinates
    GLfloat spotExponent = 0;
    GLfloat spotCutoff = 180;
    GLfloat attenuation[3] = {1, 0, 0};  // constant, linear, quadratic
};

struct Material {
    GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    GLfloat specular[4] = {0, 0, 0, 1};
    GLfloat emission[4] = {0, 0, 0, 1};
    GLfloat shininess = 0;
};

struct Lighting {
    Lighting() {
        // GL_LIGHT0 alone starts white.
        for (GLfloat* c : {lights[0].diffuse, lights[0].specular}) c[0] = c[1] = c[2] = 1;
    }
    bool on = false;
    bool normalize = false;
    bool rescaleNormal = false;
    bool colorMaterial = false;
    GLenum colorMaterialFace = GL_FRONT_AND_BACK;
    GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false;
    Light lights[MaxLights];
    // Front and back; with one-sided lighting (the only kind here) the front lights every face.
    Material materials[2];
};

// One vertex of the batch, as the vertex shader reads it: 28 bytes. Texture
// coordinates are kept (glTexCoord) but not in it: 8 bytes more a vertex made
// the 100,000-triangle sphere's frame 0.6 ms slower (2.8 against 2.2 ms), all
// of it in writing and uploading them. A textured batch has them as a second
// stream of their own (Batch::texCoords).
struct Vertex {
    GLfloat position[3];  // in its run's space
    GLfloat normal[3];    // in its run's space (lit vertices only)
    GLubyte color[4];     // the current colour, or the lit one of a vertex lit on the CPU
};

// Where a run's vertices are: in eye space (space 0, moved on the CPU), or in
// the object space of a model-view matrix the shader applies. A batch moves
// vertices on the CPU only until one matrix has drawn enough of them
// (SpaceAdoptVertices); from then on that matrix's vertices go in as given.
struct Space {
    Matrix modelView;
    GLfloat normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // column-major, as the shader takes it
};
constexpr std::size_t SpaceAdoptVertices = 256;

// How a run of the batch is drawn: the kind of primitive, whether its
// vertices are lit by the shader, and their space.
struct Run {
    GLenum mode;  // GL_TRIANGLES, GL_LINES or GL_POINTS
    bool lit;
    std::uint32_t space;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
};

// A growing array of plain values whose new elements are left for the
// caller to write (a std::vector would clear each first): the batch appends
// hundreds of thousands a frame.
template <typename T>
struct Growing {
    T* values = nullptr;
    std::size_t count = 0, capacity = 0;

    T* data() { return values; }
    std::size_t size() const { return count; }
    void clear() { count = 0; }
    T& operator[](std::size_t i) { return values[i]; }
    // Room for n more at the end, written by the caller.
    T* grow(std::size_t n) {
        if (count + n > capacity) reserve(count + n);
        T* at = values + count;
        count += n;
        return at;
    }
    void reserve(std::size_t wanted) {
        std::size_t more = capacity < 4096 ? 4096 : 2 * capacity;
        if (more < wanted) more = wanted;
        T* bigger = static_cast<T*>(std::realloc(values, more * sizeof(T)));
        if (bigger == nullptr) std::abort();  // as std::vector's bad_alloc would end the page
        values = bigger;
        capacity = more;
    }
};

struct TexCoord {
    GLfloat s, t;
};

struct Batch {
    Growing<Vertex> vertices;
    // One for each vertex while the batch is textured (Textures::active): a
    // change of texturing draws the batch first, so a batch is textured
    // throughout or not at all.
    Growing<TexCoord> texCoords;
    Growing<std::uint32_t> indices;
    std::vector<Run> runs;
    std::vector<Space> spaces{Space{}};  // [0]: eye space
    // The model-view matrix whose vertices go in as given (its version; 0:
    // none yet, the next primitive's is taken), and its space.
    unsigned baseVersion = 0;
    std::uint32_t baseSpace = 0;
    // The matrix other than the base that drew the latest primitives, and how
    // many vertices it has drawn since it became current.
    unsigned candidateVersion = 0;
    std::size_t candidateVertices = 0;
};

// The glBegin ... glEnd being gathered: its vertices go straight into the
// batch from firstVertex on; glEnd adds their indices.
struct Primitive {
    bool open = false;
    GLenum mode = GL_POINTS;
    std::uint32_t firstVertex = 0;
    // Under GL_FLAT with lighting: each vertex's own lit colour, for the
    // provoking vertices (lighting.cpp).
    bool flatLit = false;
    bool colorGiven = false;  // a glColor inside it
    std::uint32_t space = 0;  // where its vertices go (Space)
};

// A program of the shaders, for one combination of lights, fog, alpha test
// and clip planes (batch.cpp).
using ProgramKey = std::uint64_t;
struct LightUniforms {
    GLint ambient, diffuse, specular, position, spot, attenuation;
};
struct Program {
    ProgramKey key;
    GLuint id;
    unsigned uniformsVersion;  // of the lighting its uniforms were last given
    Matrix projection;         // the projection and point size last given
    GLfloat pointSize;
    std::uint32_t space;       // and the space its matrices were last given, in this flush
    GLint modelView, normalMatrix;
    GLint projectionAt, pointSizeAt, sceneAmbient, ambient, diffuse, specular, emission, shininess;
    LightUniforms lights[MaxLights];
    GLint fog, fogColor, alphaRef, clipPlanes[6];
};

// Textures (textures.cpp): the names are WebGL's own. What draws depend on
// (texturing on, the texture bound, the mode) draws the batch first when it
// changes.
struct Textures {
    bool on = false;  // glEnable(GL_TEXTURE_2D)
    GLuint bound = 0;
    GLint mode = GL_MODULATE;  // glTexEnv's GL_TEXTURE_ENV_MODE
    // Textures whose level 0 is not a power of two on a side: WebGL 1 takes
    // no mipmaps for them, so their other levels are skipped and a filter
    // of mipmaps is taken as GL_LINEAR.
    std::vector<GLuint> npot;
    bool active() const { return on && bound != 0; }
};

// Buffer objects (buffers.cpp): the names are WebGL's; those the scene has
// bound, which reach WebGL only when a draw reads them (the batch binds its own).
struct Buffers {
    GLuint array = 0, element = 0;
};

// What WebGL has been given (batch.cpp).
struct WebglObjects {
    std::vector<Program> programs;
    std::size_t current = SIZE_MAX;  // the program in use, in programs
    GLuint vertexBuffer = 0, indexBuffer = 0, texCoordBuffer = 0;
    long vertexBufferBytes = 0, indexBufferBytes = 0, texCoordBufferBytes = 0;
    bool drawQueued = false;  // a microtask will draw the batch (drawSoon)
};

// What glVertexPointer and the others set (immediate.cpp).
struct ClientArray {
    bool on = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;  // an offset into buffer when it is not 0
    GLuint buffer = 0;              // the GL_ARRAY_BUFFER bound when the pointer was given
};

struct State {
    // Matrices (matrices.cpp).
    GLenum matrixMode = GL_MODELVIEW;
    MatrixStack modelView, projection, texture;
    unsigned modelViewVersion = 1;  // changes with every change of the model-view matrix
    // The normal matrix of the model-view's top (its upper 3 x 3, inverted and
    // transposed), made again only when a lit vertex needs it after a change.
    GLfloat normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool normalMatrixValid = true;

    // The current vertex attributes (immediate.cpp).
    GLfloat color[4] = {1, 1, 1, 1};
    GLubyte colorBytes[4] = {255, 255, 255, 255};
    GLfloat normal[3] = {0, 0, 1};
    GLfloat texCoord[2] = {0, 0};
    bool flatShading = false;
    Primitive primitive;
    ClientArray vertexArray, colorArray, normalArray, texCoordArray;
    // The colours given with a flat-shaded lit primitive's vertices (lighting.cpp).
    std::vector<GLfloat> givenColors;

    // Lighting (lighting.cpp), evaluated by the shader from uniforms.
    Lighting lighting;

    Textures textures;
    Buffers buffers;

    // What the layer keeps of the rest of GL 1.x (state_calls.cpp).
    GLfloat pointSize = 1;
    GLenum error = GL_NO_ERROR;  // the first error since glGetError, as GL keeps it
    // glEnable of GL_FOG, GL_ALPHA_TEST and GL_CLIP_PLANE0..5, done by the
    // shaders, and of two that draw nothing differently (state_calls.cpp).
    bool keptCapabilities[10] = {};
    GLenum fogMode = GL_EXP;
    GLfloat fog[4] = {0, 1, 1, 0};  // start, end, density
    GLfloat fogColor[4] = {0, 0, 0, 0};
    GLenum alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0;
    GLfloat clipPlanes[6][4] = {};  // eye coordinates, as moved when given

    // The batch and what WebGL was given (batch.cpp).
    Batch batch;
    WebglObjects webgl;
    // Changes with every change of the lighting uniforms.
    unsigned uniformsVersion = 1;
};

extern State gl;

// matrices.cpp
Matrix& currentMatrix();
inline const Matrix& modelViewMatrix() { return gl.modelView.levels[gl.modelView.top]; }
inline const Matrix& projectionMatrix() { return gl.projection.levels[gl.projection.top]; }
void updateNormalMatrix();
// Column-major m times (x, y, z, w).
void transform(const GLfloat m[16], const GLfloat in[4], GLfloat out[4]);

// batch.cpp
// Draws everything in the batch, before state that the draws depend on
// changes, and at the end of a frame.
void flush();
// The lighting the shader reads (the lights, the material, the model) is
// about to change: the batch drawn with the old values first. (The
// projection and the point size draw the batch first with flush; programs
// get them again only when they differ.)
void uniformsChanging();
// The batch has its first primitive: it is drawn before the browser next
// shows the page, whatever the program does (a GLUT program's own
// glutSwapBuffers, which reaches no flush, say).
void drawSoon();

// The program key's bits of texturing (textures.cpp): textured, and with
// GL_REPLACE rather than GL_MODULATE.
ProgramKey textureKey();
// The batch's vertices and one draw of them with the lighting and the
// features of now (batch.cpp), the shader's attributes read from where the
// caller has pointed them: for a draw from the scene's own buffers
// (buffers.cpp). Returns the program's index.
std::size_t useForRetained(std::uint32_t space);
// Points the shader's attributes at the batch's buffers again.
void pointAtBatch();
// A glDrawArrays (type 0) or glDrawElements whose arrays are in the scene's
// buffer objects, drawn by WebGL from them; false (nothing done) for arrays
// in the scene's memory, which go into the batch.
bool drawFromBuffers(GLenum mode, GLint first, GLsizei count, GLenum type, const void* indices);
// glEnable/glDisable and glIsEnabled of GL_TEXTURE_2D (textures.cpp).
void setTexturing(bool on);

// lighting.cpp
// The current colour changed outside glBegin ... glEnd, or a primitive ended
// with this colour current: under GL_COLOR_MATERIAL it becomes the material's.
void trackCurrentColor();
// The lit colour of v (its eye position and normal already set), with col
// its current colour, as OpenGL 1.x lights it: for flat shading.
void lightOnCpu(Vertex& v, const GLfloat color[4]);
// glEnable/glDisable of a lighting capability; false for any other.
bool setLightingCapability(GLenum cap, bool on);
// glIsEnabled of one: 0 or 1, or -1 for any other.
int lightingCapability(GLenum cap);

// state_calls.cpp
// Whether glEnable turned on a capability of the shaders (GL_FOG, ...).
bool keptCapability(GLenum cap);
// Records err as GL does: the first error stays until glGetError reads it.
void setError(GLenum error);
// Inside glBegin ... glEnd only vertex calls are allowed: any other sets
// GL_INVALID_OPERATION and is ignored, as in GL.
bool insidePrimitive();

}  // namespace quorvane_web
