// Internal to the toolkit: an Image's texture, as drawImage and the models
// lay it on.
#pragma once

#include <quorvane/draw/image.h>
#include <quorvane/gl.h>

namespace quorvane::detail {

// The image's texture, uploaded at its first use (a slot's pixels go to
// OpenGL, resized where the context needs it, with their mipmaps, and are
// let go); 0 for an image that draws nothing. opaque: no pixel of it is
// transparent.
GLuint imageTexture(const Image& image, bool& opaque);

// While one lives, the texture is bound to GL_TEXTURE_2D and texturing is
// on with the given mode (GL_REPLACE: the picture's own colours; GL_MODULATE:
// the picture times the lit colour); the binding, texturing and the mode are
// put back as they were at the end.
class TextureOn {
public:
    TextureOn(GLuint texture, GLint mode);
    ~TextureOn();
    TextureOn(const TextureOn&) = delete;
    TextureOn& operator=(const TextureOn&) = delete;

private:
    GLint boundBefore_ = 0, modeBefore_ = GL_MODULATE;
    bool onBefore_;
};

// While one lives, the capability is as asked, and as it was afterwards.
class Capability {
public:
    Capability(GLenum cap, bool on);
    ~Capability();
    Capability(const Capability&) = delete;
    Capability& operator=(const Capability&) = delete;

private:
    GLenum cap_;
    bool before_, on_;
};

// While one lives, the current colour may change: it is put back at the end
// (a colour array or a texture's white leaves it otherwise).
class ColorKept {
public:
    ColorKept();
    ~ColorKept();
    ColorKept(const ColorKept&) = delete;
    ColorKept& operator=(const ColorKept&) = delete;

private:
    GLfloat color_[4] = {1, 1, 1, 1};
};

}  // namespace quorvane::detail
