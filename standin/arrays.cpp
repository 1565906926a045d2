// The GL calls of textures, buffer objects and client arrays: what a
// picture's upload and a model's draw make. Textures and buffers are kept
// with their contents, so a test sees what was uploaded, and glDrawElements
// reads every vertex through its index from the arrays enabled, as OpenGL
// does, reporting an index or an array that reads past a buffer's end.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "standin/calls.h"

namespace {

// Finds an entry by name and returns a pointer to its contents inside the list, or null. The
// pointer goes stale when the list grows or shrinks, so it must not be kept across a glGen or
// glDelete call.
template <typename Named>
auto* named(std::vector<std::pair<unsigned, Named>>& list, unsigned name) {
    for (auto& entry : list)
        if (entry.first == name) return &entry.second;
    // The cast gives both returns the same type; the deduced return type would not accept a bare
    // nullptr.
    return static_cast<Named*>(nullptr);
}

// Removes the entry and closes the gap, which moves later entries. A name not in the list changes
// nothing.
template <typename Named>
void forget(std::vector<std::pair<unsigned, Named>>& list, unsigned name) {
    list.erase(std::remove_if(list.begin(), list.end(), [name](const auto& e) { return e.first == name; }),
               list.end());
}

// Null means the name is no client array this model knows.
StandInArray* clientArray(GLenum array) {
    switch (array) {
    case GL_VERTEX_ARRAY: return &glState.vertexArray;
    case GL_NORMAL_ARRAY: return &glState.normalArray;
    case GL_COLOR_ARRAY: return &glState.colorArray;
    case GL_TEXTURE_COORD_ARRAY: return &glState.texCoordArray;
    default: return nullptr;
    }
}

void setArray(StandInArray& array, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    array.size = size;
    array.type = type;
    array.stride = stride;
    array.pointer = pointer;
    // The buffer bound at this moment stays with the array, as in OpenGL: binding another one
    // later does not redirect it. With 0 the pointer is an address in the program's own memory.
    array.buffer = glState.arrayBuffer;
}

// count floats of vertex i of the array, or false (after a violation) if they lie past its buffer's end.
bool readFloats(const StandInArray& array, std::size_t i, float* out) {
    // out must have room for array.size floats; it is left unwritten when the answer is false.
    if (array.type != GL_FLOAT) {
        violation("an array of a type the stand-in does not model");
        return false;
    }
    const std::size_t each = sizeof(float) * static_cast<std::size_t>(array.size);
    // A stride of 0 means packed elements: with size 3 the next one starts 12 bytes on.
    const std::size_t stride = array.stride != 0 ? static_cast<std::size_t>(array.stride) : each;
    // With a buffer the pointer is a byte offset. Offset 12, stride 32 and i = 2 give at = 76, and
    // three floats end at 88, inside a buffer of 96 bytes. With i = 3 they would end at 120, and
    // the read is refused.
    const std::size_t at = reinterpret_cast<std::size_t>(array.pointer) + i * stride;
    const std::uint8_t* from;
    if (array.buffer != 0) {
        const auto* bytes = named(glState.buffers, array.buffer);
        if (bytes == nullptr || at + each > bytes->size()) {
            violation("glDrawElements reads past the end of a vertex buffer");
            return false;
        }
        from = bytes->data() + at;
    } else {
        // The length of the program's own memory is not known here, so no end is checked.
        from = static_cast<const std::uint8_t*>(array.pointer) + i * stride;
    }
    std::memcpy(out, from, each);
    return true;
}

}  // namespace

// on is written only for a client array, so glIsEnabled can ask here first and fall back to
// isEnabled, which looks only at what glEnable switched on.
bool arrayEnabled(GLenum cap, bool& on) {
    const StandInArray* array = clientArray(cap);
    if (array != nullptr) on = array->on;
    return array != nullptr;
}

bool arrayStateInteger(GLenum name, GLint* value) {
    switch (name) {
    case GL_TEXTURE_BINDING_2D: *value = static_cast<GLint>(glState.boundTexture); return true;
    case GL_UNPACK_ALIGNMENT: *value = glState.unpackAlignment; return true;
    case GL_MAX_TEXTURE_SIZE: *value = glState.maxTextureSize; return true;
    case GL_BLEND_SRC: *value = glState.blendSource; return true;
    case GL_BLEND_DST: *value = glState.blendDestination; return true;
    default: return false;
    }
}

// The version and extension texts belong to glState, so a returned pointer holds only while those
// strings are unchanged.
const GLubyte* glGetString(GLenum name) {
    if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>(glState.version.c_str());
    if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>(glState.extensions.c_str());
    return reinterpret_cast<const GLubyte*>("stand-in");
}

// Allowed inside and outside a primitive, so there is no protocol test. The call is counted here
// and recorded with recordCall, which adds no count of its own.
void glTexCoord2f(GLfloat s, GLfloat t) {
    ++glCounts.others;
    if (glMode == GlMode::Trace) glTrace.texCoord(s, t);
    if (glMode == GlMode::Record) recordCall("glTexCoord2f", {s, t});
}

void glBlendFunc(GLenum source, GLenum destination) {
    outsidePrimitive("glBlendFunc inside a primitive");
    glState.blendSource = static_cast<int>(source);
    glState.blendDestination = static_cast<int>(destination);
    noteCall("glBlendFunc", {double(source), double(destination)});
}

// ---- Textures ----

void glGenTextures(GLsizei n, GLuint* names) {
    outsidePrimitive("glGenTextures inside a primitive");
    for (GLsizei i = 0; i < n; ++i) {
        // glGenBuffers takes its names from the same counter. The empty entry makes the name known
        // to glBindTexture at once.
        names[i] = glState.nextName++;
        glState.textures.emplace_back(names[i], StandInTexture{});
    }
    noteCall("glGenTextures", {double(n)});
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
    outsidePrimitive("glDeleteTextures inside a primitive");
    for (GLsizei i = 0; i < n; ++i) {
        if (named(glState.textures, names[i]) == nullptr) violation("glDeleteTextures of a texture never made");
        forget(glState.textures, names[i]);
        // Deleting the bound texture puts the binding back to 0, as in OpenGL, so that glState
        // does not go on naming a texture that is gone.
        if (glState.boundTexture == names[i]) glState.boundTexture = 0;
    }
    // names[0] is read only if n is above 0; an empty call need not pass any names.
    noteCall("glDeleteTextures", {double(n), n > 0 ? double(names[0]) : 0.0});
}
void glBindTexture(GLenum target, GLuint name) {
    outsidePrimitive("glBindTexture inside a primitive");
    if (target != GL_TEXTURE_2D) violation("glBindTexture of a target the stand-in does not model");
    if (name != 0 && named(glState.textures, name) == nullptr) violation("glBindTexture of a texture never made");
    glState.boundTexture = name;
    noteCall("glBindTexture", {double(target), double(name)});
}
void glTexParameteri(GLenum target, GLenum name, GLint value) {
    outsidePrimitive("glTexParameteri inside a primitive");
    StandInTexture* texture = named(glState.textures, glState.boundTexture);
    if (target != GL_TEXTURE_2D || texture == nullptr) return violation("glTexParameteri with no texture bound");
    // Only these four parameters are stored; another one is recorded as a call but leaves the
    // texture as it was.
    if (name == GL_TEXTURE_MIN_FILTER) texture->minFilter = value;
    if (name == GL_TEXTURE_MAG_FILTER) texture->magFilter = value;
    if (name == GL_TEXTURE_WRAP_S) texture->wrapS = value;
    if (name == GL_TEXTURE_WRAP_T) texture->wrapT = value;
    noteCall("glTexParameteri", {double(target), double(name), double(value)});
}
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    outsidePrimitive("glTexImage2D inside a primitive");
    StandInTexture* texture = named(glState.textures, glState.boundTexture);
    // Each refusal in this function returns before noteCall and before anything is stored.
    if (target != GL_TEXTURE_2D || texture == nullptr) return violation("glTexImage2D with no texture bound");
    if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) return violation("glTexImage2D of a format the stand-in does not model");
    if (width > glState.maxTextureSize || height > glState.maxTextureSize || width < 1 || height < 1)
        return violation("glTexImage2D of a size the context does not take");
    // Level 0 starts the texture over: earlier levels are dropped and the pixels copied, 4 bytes
    // each, so 64 bytes for 4 x 4. Of later levels only the size is kept.
    if (level == 0) {
        texture->levels.clear();
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        texture->pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    }
    // The level must equal the number already stored: 1 after level 0, then 2. Going from 0
    // straight to 2, or sending 1 twice, is refused. Level 0 passes because the list has just been
    // cleared.
    if (level != static_cast<GLint>(texture->levels.size())) return violation("glTexImage2D of levels out of order");
    texture->levels.emplace_back(width, height);
    noteCall("glTexImage2D", {double(target), double(level), double(internalFormat), double(width), double(height),
                              double(border), double(format), double(type)});
}
void glTexEnvi(GLenum target, GLenum name, GLint value) {
    outsidePrimitive("glTexEnvi inside a primitive");
    if (target == GL_TEXTURE_ENV && name == GL_TEXTURE_ENV_MODE) glState.textureEnvMode = value;
    noteCall("glTexEnvi", {double(target), double(name), double(value)});
}
void glGetTexEnviv(GLenum target, GLenum name, GLint* value) {
    // On a violation value stays unwritten, so a caller should set it beforehand.
    if (glState.inPrimitive) return violation("glGetTexEnviv inside a primitive");
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return violation("glGetTexEnviv of a value the stand-in does not model");
    *value = glState.textureEnvMode;
}

// ---- Buffer objects ----

void glGenBuffers(GLsizei n, GLuint* names) {
    outsidePrimitive("glGenBuffers inside a primitive");
    for (GLsizei i = 0; i < n; ++i) {
        names[i] = glState.nextName++;
        glState.buffers.emplace_back(names[i], std::vector<std::uint8_t>{});
    }
    noteCall("glGenBuffers", {double(n)});
}
void glDeleteBuffers(GLsizei n, const GLuint* names) {
    outsidePrimitive("glDeleteBuffers inside a primitive");
    for (GLsizei i = 0; i < n; ++i) {
        if (named(glState.buffers, names[i]) == nullptr) violation("glDeleteBuffers of a buffer never made");
        forget(glState.buffers, names[i]);
    }
    noteCall("glDeleteBuffers", {double(n)});
}
void glBindBuffer(GLenum target, GLuint name) {
    outsidePrimitive("glBindBuffer inside a primitive");
    if (name != 0 && named(glState.buffers, name) == nullptr) violation("glBindBuffer of a buffer never made");
    // The two bindings are used at different times: the pointer calls store arrayBuffer in the
    // array, while glDrawElements looks at elementBuffer when it draws.
    if (target == GL_ARRAY_BUFFER) glState.arrayBuffer = name;
    else if (target == GL_ELEMENT_ARRAY_BUFFER) glState.elementBuffer = name;
    else violation("glBindBuffer of a target the stand-in does not model");
    noteCall("glBindBuffer", {double(target), double(name)});
}
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    outsidePrimitive("glBufferData inside a primitive");
    const unsigned name = target == GL_ARRAY_BUFFER ? glState.arrayBuffer : glState.elementBuffer;
    auto* bytes = named(glState.buffers, name);
    if (bytes == nullptr) return violation("glBufferData with no buffer bound");
    const auto* from = static_cast<const std::uint8_t*>(data);
    // Replaces both contents and length with a copy, so the caller's data may go afterwards.
    // Arrays set up earlier see the new bytes, since they hold the buffer's name and not an
    // address.
    bytes->assign(from, from + size);
    noteCall("glBufferData", {double(target), double(size), double(usage)});
}

// ---- Client arrays ----

void glEnableClientState(GLenum array) {
    outsidePrimitive("glEnableClientState inside a primitive");
    // The switch is kept in the array itself, not in glState.enabled.
    if (StandInArray* a = clientArray(array)) a->on = true;
    else violation("glEnableClientState of an array the stand-in does not model");
    noteCall("glEnableClientState", {double(array)});
}
void glDisableClientState(GLenum array) {
    outsidePrimitive("glDisableClientState inside a primitive");
    if (StandInArray* a = clientArray(array)) a->on = false;
    noteCall("glDisableClientState", {double(array)});
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setArray(glState.vertexArray, size, type, stride, pointer);
    // The pointer is recorded as a number, which is the byte offset when a buffer is bound.
    noteCall("glVertexPointer", {double(size), double(type), double(stride), double(reinterpret_cast<std::size_t>(pointer))});
}
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    setArray(glState.normalArray, 3, type, stride, pointer);
    noteCall("glNormalPointer", {double(type), double(stride), double(reinterpret_cast<std::size_t>(pointer))});
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setArray(glState.colorArray, size, type, stride, pointer);
    noteCall("glColorPointer", {double(size), double(type), double(stride), double(reinterpret_cast<std::size_t>(pointer))});
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    setArray(glState.texCoordArray, size, type, stride, pointer);
    noteCall("glTexCoordPointer", {double(size), double(type), double(stride), double(reinterpret_cast<std::size_t>(pointer))});
}

// Checks the draw, then walks the indices and fetches each enabled array's element for every one
// of them. What it finds goes to glTrace in Trace mode, as the same draw made with glBegin and
// glVertex3f would, or into one Primitive in drawnArrays in Record mode.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    outsidePrimitive("glDrawElements inside a primitive");
    // A draw counts as one glBegin and one glEnd, even if a check below refuses it. Its vertices
    // are not added to glCounts.vertices.
    ++glCounts.begins;
    ++glCounts.ends;
    if (type != GL_UNSIGNED_INT) return violation("glDrawElements of an index type the stand-in does not model");
    if (!glState.vertexArray.on) return violation("glDrawElements without the vertex array on");
    const auto* list = static_cast<const std::uint32_t*>(indices);
    if (glState.elementBuffer != 0) {
        const auto* bytes = named(glState.buffers, glState.elementBuffer);
        // With an index buffer bound, indices is a byte offset into it. Offset 24 and count 6 need
        // 24 + 4 * 6 = 48 bytes; a buffer of 44 is refused before any index is read.
        const std::size_t at = reinterpret_cast<std::size_t>(indices);
        if (bytes == nullptr || at + sizeof(std::uint32_t) * static_cast<std::size_t>(count) > bytes->size())
            return violation("glDrawElements reads past the end of its index buffer");
        list = reinterpret_cast<const std::uint32_t*>(bytes->data() + at);
    }
    Primitive drawn{mode, {}, {}, {}, {}, {}};
    // Comes after the checks that return, so a begin in the trace always gets its end.
    if (glMode == GlMode::Trace) glTrace.begin(mode);
    for (GLsizei k = 0; k < count; ++k) {
        std::uint32_t i;
        // Copied by bytes, as an offset into the buffer need not be aligned for a 32-bit integer.
        std::memcpy(&i, list + k, sizeof i);
        float v[4];
        // Normal, colour and texture coordinate come before the vertex, since in OpenGL a vertex
        // takes the values current when it is issued. An array that cannot be read is left out and
        // the rest of the element goes on.
        if (glState.normalArray.on && readFloats(glState.normalArray, i, v)) {
            if (glMode == GlMode::Trace) glTrace.normal(v[0], v[1], v[2]);
            drawn.normals.push_back({v[0], v[1], v[2], 0});
            drawn.calls.push_back("normal");
        }
        if (glState.colorArray.on && readFloats(glState.colorArray, i, v)) {
            if (glMode == GlMode::Trace) glTrace.color(v[0], v[1], v[2]);
            drawn.colors.push_back({v[0], v[1], v[2]});
            drawn.calls.push_back("color");
        }
        if (glState.texCoordArray.on && readFloats(glState.texCoordArray, i, v)) {
            if (glMode == GlMode::Trace) glTrace.texCoord(v[0], v[1]);
            drawn.texCoords.push_back({v[0], v[1]});
            drawn.calls.push_back("texCoord");
        }
        if (readFloats(glState.vertexArray, i, v)) {
            if (glMode == GlMode::Trace) glTrace.vertex(v[0], v[1], v[2]);
            drawn.vertices.push_back({v[0], v[1], v[2]});
            drawn.calls.push_back("vertex");
        }
        // Emptied after every index, so that a long draw does not pile up data nobody reads in
        // this mode.
        if (glMode == GlMode::Count) drawn = Primitive{mode, {}, {}, {}, {}, {}};  // only checked
    }
    if (glMode == GlMode::Trace) glTrace.end();
    if (glMode == GlMode::Record) {
        recordCall("glDrawElements", {double(mode), double(count), double(type)});
        drawnArrays.push_back(std::move(drawn));
    }
}

#if defined(_WIN32)
// Windows' OpenGL exports only 1.1: the calls past it are looked up by name,
// as a driver answers, here the stand-in's own.
PROC WINAPI wglGetProcAddress(LPCSTR name) {
    // Through void (*)(), the one function type any other is cast to without a warning.
    const auto proc = [](auto call) { return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(call)); };
    const struct {
        const char* name;
        PROC call;
    } calls[] = {
        {"glGenBuffers", proc(glGenBuffers)},
        {"glDeleteBuffers", proc(glDeleteBuffers)},
        {"glBindBuffer", proc(glBindBuffer)},
        {"glBufferData", proc(glBufferData)},
    };
    // Names are compared exactly, case included; any name outside the table gives null, the answer
    // for a function that is not there.
    for (const auto& c : calls)
        if (std::strcmp(c.name, name) == 0) return c.call;
    return nullptr;
}
#endif
