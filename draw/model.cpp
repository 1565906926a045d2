// Models: meshes kept in the content state's table, uploaded at their first
// draw to one vertex buffer and one index buffer, and drawn with one call.
#include <quorvane/draw/model.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "draw/checks.h"
#include "draw/content_state.h"
#include "draw/emit.h"
#include "draw/files.h"
#include "draw/mesh_data.h"
#include "draw/model_files.h"
#include "draw/textures.h"

namespace quorvane {

namespace detail {

namespace {

// The mesh's vertices interleaved as OpenGL reads them: position, normal,
// then the texture coordinate and the colour where the mesh has them.
ModelArrays arraysOf(TriangleMesh&& mesh, const std::vector<Vector4>& normals) {
    // The two flags are set before floatsPerVertex is asked, since the size of a vertex depends on
    // them. Only the indices are moved out of mesh, so normals may refer to mesh.normals itself;
    // it needs an entry for each position.
    ModelArrays arrays;
    arrays.hasTexCoords = !mesh.texCoords.empty();
    arrays.hasColors = !mesh.colors.empty();
    const std::size_t n = mesh.positions.size(), each = static_cast<std::size_t>(arrays.floatsPerVertex());
    arrays.vertices.resize(n * each);
    float* v = arrays.vertices.data();
    for (std::size_t i = 0; i < n; ++i, v += each) {
        const Point3 p = mesh.positions[i];
        const Vector4 normal = normals[i];
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = normal.x, v[4] = normal.y, v[5] = normal.z;
        // The optional parts are packed with no gap: with both present, the texture coordinate
        // takes floats 6 and 7 and the colour 8 to 10; without texture coordinates the colour
        // starts at 6.
        float* more = v + 6;
        if (arrays.hasTexCoords) *more++ = mesh.texCoords[i].x, *more++ = mesh.texCoords[i].y;
        if (arrays.hasColors) *more++ = mesh.colors[i].r, *more++ = mesh.colors[i].g, *more = mesh.colors[i].b;
    }
    arrays.indices = std::move(mesh.indices);
    return arrays;
}

// Where each array starts in a vertex, counted in floats.
constexpr std::size_t NormalAt = 3, TexCoordAt = 6;
// Must match the order in which arraysOf writes: the colour follows the two texture floats if
// there are any, else the normal.
std::size_t colorAt(const ModelArrays& a) { return a.hasTexCoords ? 8 : 6; }

// Run once per slot, from its first draw. The index count is saved first because the arrays are
// emptied below, and drawSlot still needs it for the draw call.
void upload(ModelSlot& slot) {
    // Set before the early return too, so a slot without buffer objects is not taken through here
    // again at each draw.
    slot.uploaded = true;
    slot.indexCount = slot.arrays.indices.size();
    const BufferCalls* buffers = bufferCalls();
    if (buffers == nullptr) return;  // drawn from slot.arrays, in the library's memory
    buffers->genBuffers(1, &slot.vertexBuffer);
    buffers->genBuffers(1, &slot.indexBuffer);
    buffers->bindBuffer(ArrayBuffer, slot.vertexBuffer);
    buffers->bufferData(ArrayBuffer, static_cast<GLsizeiptr>(slot.arrays.vertices.size() * sizeof(float)),
                        slot.arrays.vertices.data(), StaticDraw);
    buffers->bindBuffer(ElementArrayBuffer, slot.indexBuffer);
    buffers->bufferData(ElementArrayBuffer, static_cast<GLsizeiptr>(slot.arrays.indices.size() * sizeof(std::uint32_t)),
                        slot.arrays.indices.data(), StaticDraw);
    buffers->bindBuffer(ArrayBuffer, 0);
    buffers->bindBuffer(ElementArrayBuffer, 0);
    // OpenGL has its own copy now.
    ModelArrays kept;
    // The flags outlive the data: drawSlot still works out the stride and the array offsets from
    // them after the vertices are gone.
    kept.hasTexCoords = slot.arrays.hasTexCoords;
    kept.hasColors = slot.arrays.hasColors;
    slot.arrays = std::move(kept);
}

// While one lives, the client array is on; off again at the end if it was off.
class ArrayOn {
public:
    // The state is read before it is changed, so an array the caller had already turned on stays
    // on afterwards.
    explicit ArrayOn(GLenum array) : array_(array), before_(glIsEnabled(array) == GL_TRUE) {
        if (!before_) glEnableClientState(array_);
    }
    ~ArrayOn() {
        if (!before_) glDisableClientState(array_);
    }
    // Not copyable: a second copy would turn the array off a second time, perhaps while it is
    // still in use.
    ArrayOn(const ArrayOn&) = delete;
    ArrayOn& operator=(const ArrayOn&) = delete;

private:
    GLenum array_;
    bool before_;
};

// Draws the slot's triangles, uploading them first if needed. A texture of 0 means none; one given
// for a mesh without texture coordinates is ignored, and the mesh's own colours, if any, are used.
void drawSlot(ModelSlot& slot, GLuint texture) {
    if (!slot.uploaded) upload(slot);
    if (slot.indexCount == 0) return;
    const BufferCalls* buffers = bufferCalls();
    const ModelArrays& a = slot.arrays;
    // Bytes from one vertex to the next: a position, normal, texture coordinate and colour make 11
    // floats, so 44 bytes with 4-byte floats.
    const auto stride = static_cast<GLsizei>(a.floatsPerVertex() * sizeof(float));
    // From the buffers, each array an offset into the vertex buffer; without
    // them, pointers into the library's copy.
    const std::uintptr_t base = buffers != nullptr ? 0 : reinterpret_cast<std::uintptr_t>(a.vertices.data());
    // With the index buffer bound, a null pointer means offset 0 in that buffer, not a missing
    // list.
    const void* indices = buffers != nullptr ? nullptr : a.indices.data();
    const auto at = [base](std::size_t floats) { return reinterpret_cast<const void*>(base + floats * sizeof(float)); };
    if (buffers != nullptr) {
        // Bound before the gl...Pointer calls, which record the vertex buffer bound at that moment
        // and read their last argument as an offset into it.
        buffers->bindBuffer(ArrayBuffer, slot.vertexBuffer);
        buffers->bindBuffer(ElementArrayBuffer, slot.indexBuffer);
    }
    const bool textured = texture != 0 && a.hasTexCoords;
    // A picture takes precedence over the colours per vertex: the colour array would otherwise
    // replace the white set below and tint the picture.
    const bool colored = a.hasColors && !textured;
    {
        // The guards in this block undo their changes at its closing brace, in reverse order,
        // before the buffers are unbound.
        const Capability frontFaces(GL_CULL_FACE, true);
        const ColorKept kept;
        std::optional<TextureOn> on;
        const ArrayOn positions(GL_VERTEX_ARRAY), normals(GL_NORMAL_ARRAY);
        std::optional<ArrayOn> texCoords, colors;
        glVertexPointer(3, GL_FLOAT, stride, at(0));
        glNormalPointer(GL_FLOAT, stride, at(NormalAt));
        if (textured) {
            on.emplace(texture, GL_MODULATE);
            emitColor(Color3{1, 1, 1});  // the picture's own colours, lit like the surface
            texCoords.emplace(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, at(TexCoordAt));
        }
        if (colored) {
            colors.emplace(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, stride, at(colorAt(a)));
        }
        emitTriangles(slot.indexCount, indices);
    }
    // Left bound, these buffers would make a later draw from ordinary memory take its pointers as
    // offsets.
    if (buffers != nullptr) {
        buffers->bindBuffer(ArrayBuffer, 0);
        buffers->bindBuffer(ElementArrayBuffer, 0);
    }
}

}  // namespace

// The mesh kept as a model; its indices are moved into the model's arrays.
Model keepModel(TriangleMesh&& mesh, const char* call, const char* path) {
    // Filled only for a mesh without normals of its own; it has to live until arraysOf has copied
    // from it.
    std::vector<Vector4> made;
    if (mesh.normals.empty()) made = sharedNormals(mesh);
    Model model;
    ModelSlot* slot = takeSlot(content.models, model.id);
    if (slot == nullptr) {
        reportUnloadable(call, path, "too many models are kept at once (unload some)", "the model draws nothing");
        return Model{};
    }
    // The counts and bounds are taken while the mesh is whole: after arraysOf its index list has
    // been moved away and triangleCount would come out wrong. Sizes beyond the largest 32-bit int
    // are capped there.
    model.vertexCount = static_cast<int>(std::min<std::size_t>(mesh.positions.size(), 0x7fffffff));
    model.triangleCount = static_cast<int>(std::min<std::size_t>(mesh.indices.size() / 3, 0x7fffffff));
    model.bounds = boundsOf(mesh.positions);
    const std::vector<Vector4>& normals = mesh.normals.empty() ? made : mesh.normals;
    slot->arrays = arraysOf(std::move(mesh), normals);
    return model;
}

}  // namespace detail

// The rules are checked before anything is kept, because arraysOf indexes the optional lists by
// position without a check of its own.
Model makeModel(const TriangleMesh& mesh) {
    const std::string fault = detail::meshFault(mesh);
    if (!fault.empty()) {
        std::fprintf(stderr, "quorvane: makeModel was given a mesh that breaks its rules: %s; the model draws nothing\n",
                     fault.c_str());
        return Model{};
    }
    // The caller's mesh is const, so a copy is made for keepModel to take the indices from.
    return detail::keepModel(TriangleMesh(mesh), "makeModel", "(a mesh)");
}

// A failed read is reported with its reason and gives a default Model; otherwise the mesh, which
// is local, is handed over without a copy.
Model loadModel(const char* path) {
    TriangleMesh mesh;
    std::string why;
    if (!detail::readModel(path, mesh, why)) {
        detail::reportUnloadable("loadModel", path, why, "the model draws nothing");
        return Model{};
    }
    return detail::keepModel(std::move(mesh), "loadModel", path);
}

// When slotOf finds no slot for the id, nothing is drawn.
void drawModel(const Model& model) {
    TOOLKIT_OPERATION();
    if (detail::ModelSlot* slot = detail::slotOf(detail::content.models, model.id)) detail::drawSlot(*slot, 0);
}

// The slot is looked up first, so no texture is asked for when there is no model to put it on.
void drawModel(const Model& model, const Image& texture) {
    TOOLKIT_OPERATION();
    detail::ModelSlot* slot = detail::slotOf(detail::content.models, model.id);
    if (slot == nullptr) return;
    bool opaque = true;
    detail::drawSlot(*slot, detail::imageTexture(texture, opaque));
}

// Frees the buffers if the model was ever uploaded to them, empties the slot and resets the
// caller's Model. Without a slot only that reset happens.
void unloadModel(Model& model) {
    if (detail::ModelSlot* slot = detail::slotOf(detail::content.models, model.id)) {
        if (slot->uploaded && slot->vertexBuffer != 0) {
            const GLuint buffers[2] = {slot->vertexBuffer, slot->indexBuffer};
            // bufferCalls needs no null test here: a vertexBuffer other than 0 was made through it
            // in upload.
            detail::bufferCalls()->deleteBuffers(2, buffers);
        }
        // Carried across the reset, which would otherwise put the slot's generation back to its
        // starting value.
        const std::uint32_t generation = slot->generation;
        *slot = detail::ModelSlot{};
        slot->generation = generation;
    }
    model = Model{};
}

}  // namespace quorvane
