// Buffer objects on WebGL: a scene's (a model's) vertex and index buffers
// are WebGL buffers, filled once, and a draw from them is one WebGL draw
// from those buffers with the layer's shaders, never a copy into the batch:
// the batch is drawn first, then this draw with the lighting, the features
// and the texturing of now and the model-view matrix as its space's uniform,
// then the shader's attributes point at the batch again.
#include <GL/gl.h>

#include <cstdint>

#include "web/gl/state.h"
#include "web/gl/webgl.h"

namespace quorvane_web {

namespace {

enum Attribute : GLuint { PositionAttribute, NormalAttribute, ColorAttribute, TexCoordAttribute };

// The array's attribute from its buffer, or the current value for all vertices.
void point(GLuint attribute, const ClientArray& a, bool normalized, const GLfloat* current, int size) {
    if (a.on && a.buffer != 0) {
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
        emscripten_glVertexAttribPointer(attribute, a.size, a.type, normalized && a.type != GL_FLOAT ? GL_TRUE : GL_FALSE,
                                         a.stride, a.pointer);
        emscripten_glEnableVertexAttribArray(attribute);
        return;
    }
    emscripten_glDisableVertexAttribArray(attribute);
    GLfloat v[4] = {0, 0, 0, 1};
    for (int i = 0; i < size; ++i) v[i] = current[i];
    emscripten_glVertexAttrib4f(attribute, v[0], v[1], v[2], v[3]);
}

}  // namespace

bool drawFromBuffers(GLenum mode, GLint first, GLsizei count, GLenum type, const void* indices) {
    const bool fromBuffers = (gl.vertexArray.on && gl.vertexArray.buffer != 0) || (type != 0 && gl.buffers.element != 0);
    if (!fromBuffers) return false;
    if (insidePrimitive()) return true;
    if (!gl.vertexArray.on || gl.vertexArray.buffer == 0 || (type != 0 && gl.buffers.element == 0)) {
        setError(GL_INVALID_OPERATION);  // arrays in buffers and in memory at once: not taken here
        return true;
    }
    if (mode != GL_POINTS && mode != GL_LINES && mode != GL_LINE_STRIP && mode != GL_LINE_LOOP &&
        mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP && mode != GL_TRIANGLE_FAN) {
        setError(GL_INVALID_ENUM);  // quads and polygons: WebGL draws neither
        return true;
    }
    flush();
    // The model-view matrix of now as the draw's space.
    updateNormalMatrix();
    Space space;
    space.modelView = modelViewMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) space.normalMatrix[c * 3 + r] = gl.normalMatrix[r * 3 + c];
    gl.batch.spaces.push_back(space);
    const auto at = static_cast<std::uint32_t>(gl.batch.spaces.size() - 1);
    useForRetained(at);
    point(PositionAttribute, gl.vertexArray, false, gl.normal, 0);
    point(NormalAttribute, gl.normalArray, false, gl.normal, 3);
    point(ColorAttribute, gl.colorArray, true, gl.color, 4);
    if (gl.textures.active()) point(TexCoordAttribute, gl.texCoordArray, false, gl.texCoord, 2);
    if (type == 0) {
        emscripten_glDrawArrays(mode, first, count);
    } else {
        emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.buffers.element);
        emscripten_glDrawElements(mode, count, type, indices);
    }
    gl.batch.spaces.resize(1);
    pointAtBatch();
    return true;
}

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

void glGenBuffers(GLsizei n, GLuint* buffers) {
    if (!insidePrimitive()) emscripten_glGenBuffers(n, buffers);
}

void glDeleteBuffers(GLsizei n, const GLuint* buffers) {
    if (insidePrimitive()) return;
    for (GLsizei i = 0; i < n; ++i) {
        if (gl.buffers.array == buffers[i]) gl.buffers.array = 0;
        if (gl.buffers.element == buffers[i]) gl.buffers.element = 0;
    }
    emscripten_glDeleteBuffers(n, buffers);
}

void glBindBuffer(GLenum target, GLuint buffer) {
    if (insidePrimitive()) return;
    if (target == GL_ARRAY_BUFFER) gl.buffers.array = buffer;
    else if (target == GL_ELEMENT_ARRAY_BUFFER) gl.buffers.element = buffer;
    else setError(GL_INVALID_ENUM);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (insidePrimitive()) return;
    const GLuint buffer = target == GL_ARRAY_BUFFER ? gl.buffers.array : target == GL_ELEMENT_ARRAY_BUFFER ? gl.buffers.element : 0;
    if (buffer == 0) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    // The batch's own buffers are bound again when it is drawn.
    emscripten_glBindBuffer(target, buffer);
    emscripten_glBufferData(target, static_cast<long>(size), data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    if (insidePrimitive()) return;
    const GLuint buffer = target == GL_ARRAY_BUFFER ? gl.buffers.array : target == GL_ELEMENT_ARRAY_BUFFER ? gl.buffers.element : 0;
    if (buffer == 0) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    flush();  // the batch never reads the scene's buffers, but a draw queued from them has been drawn
    emscripten_glBindBuffer(target, buffer);
    emscripten_glBufferSubData(target, static_cast<long>(offset), static_cast<long>(size), data);
}

}  // extern "C"
