// Internal to the toolkit: the OpenGL calls past 1.1 it makes, behind one
// small loader. Windows' opengl32 exports only OpenGL 1.1, so there each call
// is looked up with wglGetProcAddress once a context is current; everywhere
// else (Mesa's libraries, the browser's layer, Apple's framework, the tests'
// stand-in) the library exports them and they are called directly.
#pragma once

#include <quorvane/gl.h>
#if !defined(__APPLE__)
#include <GL/glext.h>  // GLsizeiptr
#endif

#ifndef APIENTRY
#define APIENTRY
#endif

namespace quorvane::detail {

// Buffer objects (OpenGL 1.5), as the vertex buffers of models use them.
struct BufferCalls {
    void(APIENTRY* genBuffers)(GLsizei n, GLuint* buffers);
    void(APIENTRY* deleteBuffers)(GLsizei n, const GLuint* buffers);
    void(APIENTRY* bindBuffer)(GLenum target, GLuint buffer);
    void(APIENTRY* bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
};

// What the current context offers past OpenGL 1.1, asked once, at the first
// upload, when a context is current.
struct GlFeatures {
    bool asked = false;
    BufferCalls buffers{};  // all null where there are no buffer objects
    bool anyTextureSize = false;  // sides that are not powers of two (OpenGL 2.0)
    GLint maxTextureSize = 64;
};

// The features of the current context (kept in the content state, content_state.h).
const GlFeatures& glFeatures();
// The buffer calls, or null where the context has none (OpenGL before 1.5
// without the extension): models are then drawn from client arrays in the
// library's memory, as OpenGL 1.1 draws them.
inline const BufferCalls* bufferCalls() {
    const GlFeatures& features = glFeatures();
    return features.buffers.genBuffers != nullptr ? &features.buffers : nullptr;
}

// The names OpenGL 1.1 headers may lack.
constexpr GLenum ArrayBuffer = 0x8892;         // GL_ARRAY_BUFFER
constexpr GLenum ElementArrayBuffer = 0x8893;  // GL_ELEMENT_ARRAY_BUFFER
constexpr GLenum StaticDraw = 0x88E4;          // GL_STATIC_DRAW
constexpr GLenum ClampToEdge = 0x812F;         // GL_CLAMP_TO_EDGE (OpenGL 1.2)

}  // namespace quorvane::detail
