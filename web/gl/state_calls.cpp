// The rest of GL 1.x that scenes call: capabilities, queries, errors, the
// frame's clear and viewport, and the state WebGL keeps itself, which reaches
// it after the batch drawn with the old state (flush first).
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "web/checks.h"
#include "web/gl/state.h"
#include "web/gl/webgl.h"

namespace quorvane_web {

namespace {

// Capabilities WebGL has: handed to it.
bool webglCapability(GLenum cap) {
    // setCapability and glIsEnabled both sort a capability by this switch, so what is handed to
    // WebGL is also asked of WebGL. No copy of these flags is kept in this layer.
    switch (cap) {
    case GL_DEPTH_TEST:
    case GL_CULL_FACE:
    case GL_BLEND:
    case GL_SCISSOR_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
    case GL_STENCIL_TEST: return true;
    default: return false;
    }
}

// Capabilities kept here: fog, the alpha test and the clip planes, which the
// shaders do, and two polygon offsets WebGL lacks, which draw nothing
// differently (web/README.md).
constexpr GLenum KeptCapabilities[] = {GL_FOG,          GL_ALPHA_TEST,   GL_CLIP_PLANE0, GL_CLIP_PLANE1,
                                       GL_CLIP_PLANE2,  GL_CLIP_PLANE3,  GL_CLIP_PLANE4, GL_CLIP_PLANE5,
                                       GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT};
constexpr std::size_t KeptCount = sizeof KeptCapabilities / sizeof KeptCapabilities[0];
// sizeof counts bytes, which equals the number of flags because a bool takes one byte. A
// capability added to the table without another slot in State stops the build here, before
// keptFlag could index past the array.
static_assert(KeptCount == sizeof State::keptCapabilities, "a flag in the state for each");

// The position in KeptCapabilities is also the position of the flag: GL_CLIP_PLANE0 is entry 2, so
// its flag is gl.keptCapabilities[2]. The pointer lets setCapability write the flag in place, and
// null means the capability is not kept here.
bool* keptFlag(GLenum cap) {
    for (std::size_t i = 0; i < KeptCount; ++i)
        if (KeptCapabilities[i] == cap) return &gl.keptCapabilities[i];
    return nullptr;
}

// Each family of capabilities is tried in turn and the first that knows cap ends the call. Inside
// glBegin ... glEnd nothing changes and insidePrimitive records the error.
void setCapability(GLenum cap, bool on) {
    if (insidePrimitive()) return;
    if (setLightingCapability(cap, on)) return;
    if (webglCapability(cap)) {
        // The flush comes first even when cap already has this value, since no copy is here to
        // compare with.
        flush();
        on ? emscripten_glEnable(cap) : emscripten_glDisable(cap);
        return;
    }
    if (bool* flag = keptFlag(cap)) {
        // Setting a flag to the value it has costs no flush, so a scene that enables fog again
        // before each object does not split its batch.
        if (*flag != on) {
            flush();  // another program draws from now on
            *flag = on;
        }
        return;
    }
    if (cap == GL_TEXTURE_2D) {
        setTexturing(on);
        return;
    }
    // Any other capability has no effect here: glIsEnabled says it is off.
    if (on) noteEnable(cap, false);
}

// The values of a query the layer answers, as floats; how many (0: WebGL's).
int layerValues(GLenum name, GLfloat out[16]) {
    auto copy = [out](const GLfloat* from, int n) {
        for (int i = 0; i < n; ++i) out[i] = from[i];
        return n;
    };
    auto one = [out](GLfloat value) {
        out[0] = value;
        return 1;
    };
    switch (name) {
    case GL_MODELVIEW_MATRIX: return copy(modelViewMatrix().m, 16);
    case GL_PROJECTION_MATRIX: return copy(projectionMatrix().m, 16);
    case GL_TEXTURE_MATRIX: return copy(gl.texture.levels[gl.texture.top].m, 16);
    // Enums pass through a float without loss, as a float holds every whole number up to 16777216
    // exactly. GL_MODELVIEW, 5888, comes back as 5888 from glGetIntegerv.
    case GL_MATRIX_MODE: return one(static_cast<GLfloat>(gl.matrixMode));
    // top is the index of the current matrix and GL counts the matrices, so a stack with top 0 has
    // depth 1.
    case GL_MODELVIEW_STACK_DEPTH: return one(static_cast<GLfloat>(gl.modelView.top + 1));
    case GL_PROJECTION_STACK_DEPTH: return one(static_cast<GLfloat>(gl.projection.top + 1));
    case GL_TEXTURE_STACK_DEPTH: return one(static_cast<GLfloat>(gl.texture.top + 1));
    case GL_MAX_MODELVIEW_STACK_DEPTH:
    case GL_MAX_PROJECTION_STACK_DEPTH:
    case GL_MAX_TEXTURE_STACK_DEPTH: return one(MatrixStackDepth);
    case GL_MAX_LIGHTS: return one(MaxLights);
    case GL_CURRENT_COLOR: return copy(gl.color, 4);
    case GL_CURRENT_NORMAL: return copy(gl.normal, 3);
    case GL_CURRENT_TEXTURE_COORDS: {
        // Only two coordinates are stored; the other two are GL's defaults, r = 0 and q = 1.
        const GLfloat coords[4] = {gl.texCoord[0], gl.texCoord[1], 0, 1};
        return copy(coords, 4);
    }
    case GL_SHADE_MODEL: return one(gl.flatShading ? GL_FLAT : GL_SMOOTH);
    case GL_POINT_SIZE: return one(gl.pointSize);
    case GL_LIGHT_MODEL_AMBIENT: return copy(gl.lighting.modelAmbient, 4);
    case GL_COLOR_MATERIAL_FACE: return one(static_cast<GLfloat>(gl.lighting.colorMaterialFace));
    case GL_COLOR_MATERIAL_PARAMETER: return one(static_cast<GLfloat>(gl.lighting.colorMaterialMode));
    case GL_TEXTURE_BINDING_2D: return one(static_cast<GLfloat>(gl.textures.bound));
    case GL_ARRAY_BUFFER_BINDING: return one(static_cast<GLfloat>(gl.buffers.array));
    case GL_ELEMENT_ARRAY_BUFFER_BINDING: return one(static_cast<GLfloat>(gl.buffers.element));
    // GL 1.x's names of what WebGL calls the RGB blend factors.
    case GL_BLEND_SRC:
    case GL_BLEND_DST: {
        GLint factor = 0;
        emscripten_glGetIntegerv(name == GL_BLEND_SRC ? 0x80C9 : 0x80C8, &factor);  // GL_BLEND_SRC_RGB, _DST_RGB
        return one(static_cast<GLfloat>(factor));
    }
    default: return 0;
    }
}

// A WebGL state call: the batch is drawn with the state before it.
template <typename Call>
void webglState(Call call) {
    if (insidePrimitive()) return;
    flush();
    call();
}

}  // namespace

// False means either that the flag is off or that cap is not in the table.
bool keptCapability(GLenum cap) {
    const bool* flag = keptFlag(cap);
    return flag != nullptr && *flag;
}

void setError(GLenum error) {
    // The first error stays until glGetError takes it, and later ones are dropped, as GL does for
    // an error flag.
    if (gl.error == GL_NO_ERROR) gl.error = error;
}

// This is a test with a side effect: answering true also records GL_INVALID_OPERATION. Callers
// therefore use it as a guard and return at once, without setting an error themselves.
bool insidePrimitive() {
    if (!gl.primitive.open) return false;
    setError(GL_INVALID_OPERATION);
    return true;
}

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

void glEnable(GLenum cap) { setCapability(cap, true); }
void glDisable(GLenum cap) { setCapability(cap, false); }

GLboolean glIsEnabled(GLenum cap) {
    if (insidePrimitive()) return GL_FALSE;
    // A negative answer means that this is no lighting capability; 0 and 1 are the flag itself.
    const int lighting = lightingCapability(cap);
    if (lighting >= 0) return static_cast<GLboolean>(lighting);
    if (webglCapability(cap)) return emscripten_glIsEnabled(cap);
    if (const bool* flag = keptFlag(cap)) return *flag ? GL_TRUE : GL_FALSE;
    if (cap == GL_TEXTURE_2D) return gl.textures.on ? GL_TRUE : GL_FALSE;
    // The client arrays are matched by position, so arrays and names must stay in the same order.
    const ClientArray* arrays[] = {&gl.vertexArray, &gl.normalArray, &gl.colorArray, &gl.texCoordArray};
    const GLenum names[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
    for (int i = 0; i < 4; ++i)
        if (cap == names[i]) return arrays[i]->on ? GL_TRUE : GL_FALSE;
    return GL_FALSE;
}

void glGetFloatv(GLenum name, GLfloat* values) {
    if (insidePrimitive()) return;
    // layerValues writes straight into the caller's array, and WebGL is asked only when it wrote
    // nothing.
    if (layerValues(name, values) == 0) emscripten_glGetFloatv(name, values);
}

void glGetDoublev(GLenum name, GLdouble* values) {
    if (insidePrimitive()) return;
    GLfloat f[16];
    int n = layerValues(name, f);
    if (n == 0) {
        // WebGL answers at most 4 values for the names it knows.
        emscripten_glGetFloatv(name, f);
        n = 4;
    }
    for (int i = 0; i < n; ++i) values[i] = f[i];
}

void glGetIntegerv(GLenum name, GLint* values) {
    if (insidePrimitive()) return;
    GLfloat f[16];
    const int n = layerValues(name, f);
    if (n == 0) {
        // WebGL's integers go directly to the caller, with no detour through floats.
        emscripten_glGetIntegerv(name, values);
        return;
    }
    // Fractions go to the nearest integer: a point size of 2.6 is reported as 3, where a plain
    // cast would give 2.
    for (int i = 0; i < n; ++i) values[i] = static_cast<GLint>(std::lround(f[i]));
}

void glGetBooleanv(GLenum name, GLboolean* values) {
    if (insidePrimitive()) return;
    GLfloat f[16];
    int n = layerValues(name, f);
    if (n == 0) {
        emscripten_glGetFloatv(name, f);
        n = 1;
    }
    for (int i = 0; i < n; ++i) values[i] = f[i] != 0 ? GL_TRUE : GL_FALSE;
}

GLenum glGetError() {
    if (gl.primitive.open) {
        setError(GL_INVALID_OPERATION);
        return GL_NO_ERROR;  // inside glBegin ... glEnd, GL answers nothing
    }
    // The layer's error is taken and cleared first, while WebGL's stays in WebGL. With one pending
    // in each, the first call returns the layer's and the second WebGL's.
    const GLenum layers = gl.error;
    gl.error = GL_NO_ERROR;
    return layers != GL_NO_ERROR ? layers : emscripten_glGetError();
}

void glClear(GLbitfield mask) {
    // Without the flush, shapes given before the clear would be drawn after it and show in the new
    // frame.
    webglState([mask] { emscripten_glClear(mask); });
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    // No flush is needed: the clear colour affects only a later glClear, which flushes by itself.
    if (!insidePrimitive()) emscripten_glClearColor(r, g, b, a);
}
void glClearDepth(GLclampd depth) {
    // The clear depth also matters only to glClear, so the batch can wait. WebGL takes it as a
    // float, hence the narrowing.
    if (!insidePrimitive()) emscripten_glClearDepthf(static_cast<GLfloat>(depth));
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    webglState([=] { emscripten_glViewport(x, y, w, h); });
}
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    webglState([=] { emscripten_glScissor(x, y, w, h); });
}
void glBlendFunc(GLenum source, GLenum destination) {
    // The factors are not stored here; layerValues reads them back from WebGL for GL_BLEND_SRC and
    // GL_BLEND_DST.
    webglState([=] { emscripten_glBlendFunc(source, destination); });
}
void glDepthFunc(GLenum func) {
    webglState([=] { emscripten_glDepthFunc(func); });
}
void glDepthMask(GLboolean flag) {
    webglState([=] { emscripten_glDepthMask(flag); });
}
void glCullFace(GLenum mode) {
    webglState([=] { emscripten_glCullFace(mode); });
}
void glFrontFace(GLenum mode) {
    webglState([=] { emscripten_glFrontFace(mode); });
}
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    webglState([=] { emscripten_glColorMask(r, g, b, a); });
}
void glLineWidth(GLfloat width) {
    webglState([=] { emscripten_glLineWidth(width); });
}
void glPolygonOffset(GLfloat factor, GLfloat units) {
    webglState([=] { emscripten_glPolygonOffset(factor, units); });
}
void glStencilFunc(GLenum func, GLint ref, GLuint mask) {
    webglState([=] { emscripten_glStencilFunc(func, ref, mask); });
}
void glStencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    webglState([=] { emscripten_glStencilOp(fail, depthFail, pass); });
}
void glStencilMask(GLuint mask) {
    webglState([=] { emscripten_glStencilMask(mask); });
}
void glHint(GLenum target, GLenum mode) {
    // WebGL knows one hint of its own; GL 1.x's are hints, which may be ignored.
    (void)target;
    (void)mode;
}

void glPointSize(GLfloat size) {
    if (insidePrimitive()) return;
    if (size <= 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // The size is kept here and not sent to WebGL, so it can be compared, and the batch is flushed
    // only for a real change.
    if (size != gl.pointSize) {
        flush();
        gl.pointSize = size;
    }
}

void glFlush() {
    if (insidePrimitive()) return;
    // Vertices still gathered in the batch are unknown to WebGL, so they must be handed over
    // before its own flush can cover them.
    flush();
    emscripten_glFlush();
}
void glFinish() {
    if (insidePrimitive()) return;
    flush();
    emscripten_glFinish();
}

void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    // The batch is drawn first, so the pixels read include everything the scene has given so far.
    webglState([=] { emscripten_glReadPixels(x, y, w, h, format, type, pixels); });
}

void glAlphaFunc(GLenum func, GLclampf ref) {
    if (insidePrimitive()) return;
    // The eight comparison functions have consecutive values from GL_NEVER to GL_ALWAYS, so a
    // range check covers them all.
    if (func < GL_NEVER || func > GL_ALWAYS) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // Clamping comes before the comparison: a ref of 1.5 becomes 1, and if 1 is already kept with
    // the same func nothing changes.
    const GLfloat clamped = ref < 0 ? 0 : ref > 1 ? 1 : ref;
    if (func == gl.alphaFunc && clamped == gl.alphaRef) return;
    // Called before the two fields are written, so that it runs while the old values are still in
    // place.
    uniformsChanging();
    gl.alphaFunc = func;
    gl.alphaRef = clamped;
}

void glFogfv(GLenum name, const GLfloat* values) {
    if (insidePrimitive()) return;
    GLfloat* at = nullptr;
    int n = 1;
    switch (name) {
    case GL_FOG_MODE: {
        // The mode arrives as a float and is kept as an enum, so it is checked and stored apart
        // from the numeric parameters below.
        const GLenum mode = static_cast<GLenum>(values[0]);
        if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) {
            setError(GL_INVALID_ENUM);
            return;
        }
        if (mode != gl.fogMode) {
            uniformsChanging();
            gl.fogMode = mode;
        }
        return;
    }
    case GL_FOG_START: at = &gl.fog[0]; break;
    case GL_FOG_END: at = &gl.fog[1]; break;
    case GL_FOG_DENSITY: at = &gl.fog[2]; break;
    case GL_FOG_COLOR: at = gl.fogColor, n = 4; break;
    default: return;  // GL_FOG_INDEX and the fog coordinate's source: not kept
    }
    // at points into the kept state and n says how many floats belong to it, one or the four of
    // the colour. Equal values leave the state and the uniforms alone.
    if (!std::equal(values, values + n, at)) {
        uniformsChanging();
        std::copy(values, values + n, at);
    }
}
void glFogf(GLenum name, GLfloat value) { glFogfv(name, &value); }
void glFogi(GLenum name, GLint value) {
    const GLfloat f = static_cast<GLfloat>(value);
    glFogfv(name, &f);
}
void glFogiv(GLenum name, const GLint* values) {
    // The start, end, density and mode are plain numbers and are converted as they are; the zeros
    // only fill the array. A colour overwrites all four below, scaled so that 2147483647 becomes 1
    // and 0 stays 0.
    GLfloat f[4] = {static_cast<GLfloat>(values[0]), 0, 0, 0};
    if (name == GL_FOG_COLOR)
        for (int i = 0; i < 4; ++i) f[i] = static_cast<GLfloat>(values[i] / 2147483647.0);
    glFogfv(name, f);
}

// Kept, with no effect on what is drawn (web/README.md).
void glPolygonMode(GLenum, GLenum) {}

}  // extern "C"
