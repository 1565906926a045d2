// Textures on WebGL: glGenTextures ... glTexImage2D handed to WebGL, and
// what a draw depends on kept here (texturing on, the texture bound, the
// texture environment's mode), the batch drawn first when it changes. A
// textured batch carries each vertex's texture coordinate in a stream of its
// own; the fragment shader replaces the colour with the texture's
// (GL_REPLACE) or multiplies them (GL_MODULATE; any other mode is taken as
// it). Pictures whose sides are not powers of two are drawn without mipmaps,
// which WebGL 1 does not take for them; the texture matrix is not applied.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "web/gl/state.h"
#include "web/gl/webgl.h"

namespace quorvane_web {

namespace {

bool isPowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

bool npot(GLuint texture) {
    const auto& list = gl.textures.npot;
    return std::find(list.begin(), list.end(), texture) != list.end();
}

bool mipmapFilter(GLint filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

// A change to what draws depend on: the batch is drawn with the state before it.
template <typename Change>
void changing(bool differs, Change change) {
    if (insidePrimitive()) return;
    if (differs) flush();
    change();
}

}  // namespace

ProgramKey textureKey() {
    return ProgramKey(1) << 44 | ProgramKey(gl.textures.mode == GL_REPLACE ? 1 : 0) << 45;
}

void setTexturing(bool on) {
    changing(on != gl.textures.on, [on] { gl.textures.on = on; });
}

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

void glGenTextures(GLsizei n, GLuint* textures) {
    if (!insidePrimitive()) emscripten_glGenTextures(n, textures);
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    if (insidePrimitive()) return;
    flush();  // the batch may draw with one of them
    for (GLsizei i = 0; i < n; ++i) {
        auto& list = gl.textures.npot;
        list.erase(std::remove(list.begin(), list.end(), textures[i]), list.end());
        if (gl.textures.bound == textures[i]) gl.textures.bound = 0;
    }
    emscripten_glDeleteTextures(n, textures);
}

void glBindTexture(GLenum target, GLuint texture) {
    if (target != GL_TEXTURE_2D) {
        if (!insidePrimitive()) setError(GL_INVALID_ENUM);
        return;
    }
    changing(texture != gl.textures.bound, [texture] {
        gl.textures.bound = texture;
        emscripten_glBindTexture(GL_TEXTURE_2D, texture);
    });
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (insidePrimitive()) return;
    flush();  // the batch draws with the texture as it was
    if (name == GL_TEXTURE_MIN_FILTER && mipmapFilter(value) && npot(gl.textures.bound)) value = GL_LINEAR;
    emscripten_glTexParameteri(target, name, value);
}
void glTexParameterf(GLenum target, GLenum name, GLfloat value) { glTexParameteri(target, name, static_cast<GLint>(value)); }

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    if (insidePrimitive()) return;
    flush();
    const GLuint texture = gl.textures.bound;
    if (level == 0) {
        auto& list = gl.textures.npot;
        list.erase(std::remove(list.begin(), list.end(), texture), list.end());
        if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
            list.push_back(texture);
            emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
    } else if (npot(texture)) {
        return;  // WebGL 1 takes no mipmaps of such a texture
    }
    // WebGL takes the internal format as the format (GL 1.x also takes 3 and 4).
    const GLint internal = internalFormat == 4 ? GL_RGBA : internalFormat == 3 ? GL_RGB : internalFormat;
    emscripten_glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}

void glTexEnvi(GLenum target, GLenum name, GLint value) {
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return;  // no other parameter is kept
    changing(value != gl.textures.mode, [value] { gl.textures.mode = value; });
}
void glTexEnvf(GLenum target, GLenum name, GLfloat value) { glTexEnvi(target, name, static_cast<GLint>(value)); }
void glTexEnvfv(GLenum target, GLenum name, const GLfloat* values) {
    glTexEnvi(target, name, static_cast<GLint>(values[0]));
}
void glGetTexEnviv(GLenum target, GLenum name, GLint* value) {
    if (insidePrimitive()) return;
    if (target == GL_TEXTURE_ENV && name == GL_TEXTURE_ENV_MODE) *value = gl.textures.mode;
    else setError(GL_INVALID_ENUM);
}

// The version of OpenGL the layer gives a scene: what the toolkit asks
// before it uploads (buffer objects, any texture size); WebGL's own for the rest.
const GLubyte* glGetString(GLenum name) {
    if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>("2.1 Quorvane web layer on WebGL 1.0");
    return emscripten_glGetString(name);
}

}  // extern "C"
