// The WebGL calls the layer makes, and nothing else of WebGL: one list, read
// by the code (the declarations below) and by the build (web/CMakeLists.txt
// links a probe of every name at configure time, so an Emscripten without one
// says so there, not in a page).
//
// Emscripten gives every WebGL function a second name with the prefix
// emscripten_, so that a program may define the GL name itself: the layer
// defines glEnable, glClear, glDrawArrays and the rest of GL 1.x, and reaches
// the browser's own through these.
#pragma once

#include <GL/gl.h>

// QUORVANE_WEBGL(return type, name, parameters): one line per call.
#define QUORVANE_WEBGL_CALLS(QUORVANE_WEBGL)                                                              \
    QUORVANE_WEBGL(void, AttachShader, (GLuint program, GLuint shader))                                  \
    QUORVANE_WEBGL(void, BindAttribLocation, (GLuint program, GLuint index, const char* name))           \
    QUORVANE_WEBGL(void, BindBuffer, (GLenum target, GLuint buffer))                                     \
    QUORVANE_WEBGL(void, BindTexture, (GLenum target, GLuint texture))                                   \
    QUORVANE_WEBGL(void, BlendFunc, (GLenum source, GLenum destination))                                 \
    QUORVANE_WEBGL(void, BufferData, (GLenum target, long size, const void* data, GLenum usage))         \
    QUORVANE_WEBGL(void, BufferSubData, (GLenum target, long offset, long size, const void* data))       \
    QUORVANE_WEBGL(void, Clear, (GLbitfield mask))                                                       \
    QUORVANE_WEBGL(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                       \
    QUORVANE_WEBGL(void, ClearDepthf, (GLfloat depth))                                                   \
    QUORVANE_WEBGL(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                \
    QUORVANE_WEBGL(void, CompileShader, (GLuint shader))                                                 \
    QUORVANE_WEBGL(GLuint, CreateProgram, ())                                                            \
    QUORVANE_WEBGL(GLuint, CreateShader, (GLenum type))                                                  \
    QUORVANE_WEBGL(void, CullFace, (GLenum mode))                                                        \
    QUORVANE_WEBGL(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                              \
    QUORVANE_WEBGL(void, DeleteTextures, (GLsizei n, const GLuint* textures))                            \
    QUORVANE_WEBGL(void, DepthFunc, (GLenum func))                                                       \
    QUORVANE_WEBGL(void, DepthMask, (GLboolean flag))                                                    \
    QUORVANE_WEBGL(void, Disable, (GLenum cap))                                                          \
    QUORVANE_WEBGL(void, DisableVertexAttribArray, (GLuint index))                                       \
    QUORVANE_WEBGL(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                          \
    QUORVANE_WEBGL(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))    \
    QUORVANE_WEBGL(void, Enable, (GLenum cap))                                                           \
    QUORVANE_WEBGL(void, EnableVertexAttribArray, (GLuint index))                                        \
    QUORVANE_WEBGL(void, Finish, ())                                                                     \
    QUORVANE_WEBGL(void, Flush, ())                                                                      \
    QUORVANE_WEBGL(void, FrontFace, (GLenum mode))                                                       \
    QUORVANE_WEBGL(void, GenBuffers, (GLsizei n, GLuint* buffers))                                       \
    QUORVANE_WEBGL(void, GenTextures, (GLsizei n, GLuint* textures))                                     \
    QUORVANE_WEBGL(GLenum, GetError, ())                                                                 \
    QUORVANE_WEBGL(void, GetFloatv, (GLenum name, GLfloat* values))                                      \
    QUORVANE_WEBGL(void, GetIntegerv, (GLenum name, GLint* values))                                      \
    QUORVANE_WEBGL(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei* length, char* log))  \
    QUORVANE_WEBGL(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei* length, char* log))    \
    QUORVANE_WEBGL(const GLubyte*, GetString, (GLenum name))                                             \
    QUORVANE_WEBGL(GLint, GetUniformLocation, (GLuint program, const char* name))                        \
    QUORVANE_WEBGL(void, Hint, (GLenum target, GLenum mode))                                             \
    QUORVANE_WEBGL(GLboolean, IsEnabled, (GLenum cap))                                                   \
    QUORVANE_WEBGL(void, LineWidth, (GLfloat width))                                                     \
    QUORVANE_WEBGL(void, LinkProgram, (GLuint program))                                                  \
    QUORVANE_WEBGL(void, PixelStorei, (GLenum name, GLint value))                                        \
    QUORVANE_WEBGL(void, PolygonOffset, (GLfloat factor, GLfloat units))                                 \
    QUORVANE_WEBGL(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, \
                                      void* pixels))                                                     \
    QUORVANE_WEBGL(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                              \
    QUORVANE_WEBGL(void, ShaderSource, (GLuint shader, GLsizei count, const char* const* text,           \
                                        const GLint* lengths))                                           \
    QUORVANE_WEBGL(void, StencilFunc, (GLenum func, GLint ref, GLuint mask))                              \
    QUORVANE_WEBGL(void, StencilMask, (GLuint mask))                                                     \
    QUORVANE_WEBGL(void, StencilOp, (GLenum fail, GLenum depthFail, GLenum pass))                        \
    QUORVANE_WEBGL(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei w,       \
                                      GLsizei h, GLint border, GLenum format, GLenum type,               \
                                      const void* pixels))                                               \
    QUORVANE_WEBGL(void, TexParameteri, (GLenum target, GLenum name, GLint value))                       \
    QUORVANE_WEBGL(void, Uniform1f, (GLint location, GLfloat value))                                     \
    QUORVANE_WEBGL(void, Uniform1i, (GLint location, GLint value))                                       \
    QUORVANE_WEBGL(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* values))             \
    QUORVANE_WEBGL(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose,          \
                                            const GLfloat* values))                                      \
    QUORVANE_WEBGL(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose,          \
                                            const GLfloat* values))                                      \
    QUORVANE_WEBGL(void, UseProgram, (GLuint program))                                                   \
    QUORVANE_WEBGL(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))     \
    QUORVANE_WEBGL(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, \
                                               GLsizei stride, const void* offset))                       \
    QUORVANE_WEBGL(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))

// Turns one entry of the list into a prototype: the entry for Clear becomes extern "C" void
// emscripten_glClear(GLbitfield mask); with the prefix joined on by ##. The parameter list keeps
// its own parentheses in the entry, so the preprocessor takes it as a single argument despite its
// commas, and it can be pasted unchanged after the name. C linkage is needed because Emscripten's
// functions have unmangled names; with C++ linkage the linker would look for a different symbol
// and not find it.
#define QUORVANE_WEBGL_DECLARE(type, name, parameters) extern "C" type emscripten_gl##name parameters;
// The list takes a macro's name and applies it to every entry, so this one line declares all the
// calls. No semicolon follows because each expansion ends with its own. A new call needs only a
// new entry, but its types must agree with Emscripten's function: C linkage leaves the parameters
// out of the symbol, so a wrong type is not caught as an unresolved name, and WebAssembly checks
// the signatures of functions. The helper macro is dropped right after use, while the list stays
// defined for other readers.
QUORVANE_WEBGL_CALLS(QUORVANE_WEBGL_DECLARE)
#undef QUORVANE_WEBGL_DECLARE

// WebGL names GL lacks.
#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_STREAM_DRAW 0x88E0
#endif
#ifndef GL_ARRAY_BUFFER_BINDING
#define GL_ARRAY_BUFFER_BINDING 0x8894
#define GL_ELEMENT_ARRAY_BUFFER_BINDING 0x8895
#endif
#ifndef GL_VERTEX_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31
#endif
