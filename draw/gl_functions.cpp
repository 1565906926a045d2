// The prototypes of the calls past 1.1, which the library exports everywhere but on Windows.
#if !defined(_WIN32) && !defined(GL_GLEXT_PROTOTYPES)
#define GL_GLEXT_PROTOTYPES 1
#endif
#include "draw/gl_functions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "draw/content_state.h"

namespace quorvane::detail {

namespace {

// The context's OpenGL version as major * 10 + minor, from GL_VERSION
// ("4.5 (Compatibility Profile) Mesa 22.3.6", "1.1.0", "OpenGL ES 2.0 ...").
int contextVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Version 0 passes none of the version tests in glFeatures, which then rest on the extension
    // list alone.
    if (text == nullptr) return 0;
    while (*text != '\0' && (*text < '0' || *text > '9')) ++text;
    int major = 0, minor = 0;
    // "4.5 (Compatibility Profile)" gives 4 and 5, so 45; "OpenGL ES 2.0", its leading letters
    // skipped, gives 20.
    if (std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

bool hasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    // Only a whole word of the space-separated list counts: a hit inside a longer extension name
    // is passed over and the search goes on one character later.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

#if defined(_WIN32)
// wglGetProcAddress answers null for a call the driver lacks, and some
// drivers 1, 2, 3 or -1 instead.
template <typename Call>
bool lookUp(Call& call, const char* name, const char* extensionName) {
    // The core name is tried first, then the extension's; call is untouched when neither is found.
    for (const char* n : {name, extensionName}) {
        const auto found = reinterpret_cast<std::intptr_t>(wglGetProcAddress(n));
        if (found != 0 && found != 1 && found != 2 && found != 3 && found != -1) {
            call = reinterpret_cast<Call>(found);
            return true;
        }
    }
    return false;
}

BufferCalls loadedBufferCalls() {
    BufferCalls calls{};
    const bool all = lookUp(calls.genBuffers, "glGenBuffers", "glGenBuffersARB") &&
                     lookUp(calls.deleteBuffers, "glDeleteBuffers", "glDeleteBuffersARB") &&
                     lookUp(calls.bindBuffer, "glBindBuffer", "glBindBufferARB") &&
                     lookUp(calls.bufferData, "glBufferData", "glBufferDataARB");
    // All four or none: bufferCalls() tests genBuffers alone, so a partly filled set would lead to
    // a call through a null pointer.
    return all ? calls : BufferCalls{};
}
#else
// The order must match the members of BufferCalls, which are filled by position.
BufferCalls loadedBufferCalls() { return BufferCalls{glGenBuffers, glDeleteBuffers, glBindBuffer, glBufferData}; }
#endif

}  // namespace

// Needs a current context at the first call, because the answers are kept in content.gl and later
// calls return them without asking OpenGL again.
const GlFeatures& glFeatures() {
    GlFeatures& features = content.gl;
    if (!features.asked) {
        features.asked = true;
        const int version = contextVersion();
        if (version >= 15 || hasExtension("GL_ARB_vertex_buffer_object")) features.buffers = loadedBufferCalls();
        features.anyTextureSize = version >= 20 || hasExtension("GL_ARB_texture_non_power_of_two");
        GLint size = 0;
        // size starts at 0 so that a query that writes nothing leaves the default in place.
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        if (size > 0) features.maxTextureSize = size;  // else the 64 OpenGL promises
    }
    return features;
}

}  // namespace quorvane::detail
