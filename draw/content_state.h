// Internal to the libraries (tests include it): what the toolkit keeps of
// the pictures and models a scene loaded or made (image.h, model.h), in one
// place. Image and Model values are handles into the tables here: an id is a
// slot's number (its low 20 bits, from 1) and the slot's generation (the high
// 12), so a handle to a slot let go and taken again names nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <quorvane/draw/image.h>
#include <quorvane/draw/model.h>
#include <quorvane/gl.h>

#include "draw/gl_functions.h"

namespace quorvane::detail {

// A decoded picture: rows from the bottom up, as OpenGL reads them, 4 bytes
// a pixel (red, green, blue, alpha).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ImageSlot {
    std::uint32_t generation = 0;
    bool live = false;
    Pixels pixels;         // until the first draw uploads them
    bool opaque = true;    // no pixel with alpha below 255: no blending needed
    bool uploaded = false;
    bool failed = false;   // the upload did not work: draws nothing
    GLuint texture = 0;
};

// A model as OpenGL draws it: interleaved floats per vertex (position,
// normal, then the texture coordinate and the colour where the mesh has
// them) and three indices per triangle.
struct ModelArrays {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    bool hasTexCoords = false, hasColors = false;
    int floatsPerVertex() const { return 6 + (hasTexCoords ? 2 : 0) + (hasColors ? 3 : 0); }
};

struct ModelSlot {
    std::uint32_t generation = 0;
    bool live = false;
    // Until the first draw uploads them to buffers; kept where the context
    // has no buffer objects, to draw from.
    ModelArrays arrays;
    bool uploaded = false;
    bool failed = false;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    std::size_t indexCount = 0;
};

struct ContentState {
    std::vector<ImageSlot> images;
    std::vector<ModelSlot> models;
    GlFeatures gl;
};

extern ContentState content;

// Slot numbers are the low 20 bits of an id, counted from 1.
constexpr std::uint32_t SlotBits = 20;
constexpr std::uint32_t MaxSlots = (1u << SlotBits) - 1;

// The live slot an id names, or null.
template <typename Slot>
Slot* slotOf(std::vector<Slot>& slots, std::uint32_t id) {
    const std::uint32_t number = id & MaxSlots;
    if (number == 0 || number > slots.size()) return nullptr;
    Slot& slot = slots[number - 1];
    return slot.live && slot.generation == id >> SlotBits ? &slot : nullptr;
}

// A free slot (one let go, or a new one), made live; its id in id. Null when
// every one of MaxSlots is live.
template <typename Slot>
Slot* takeSlot(std::vector<Slot>& slots, std::uint32_t& id) {
    std::size_t number = 0;
    while (number < slots.size() && slots[number].live) ++number;
    if (number == slots.size()) {
        if (slots.size() >= MaxSlots) return nullptr;
        slots.emplace_back();
    }
    Slot& slot = slots[number];
    const std::uint32_t generation = (slot.generation + 1) & ((1u << (32 - SlotBits)) - 1);
    slot = Slot{};
    slot.generation = generation == 0 ? 1 : generation;
    slot.live = true;
    id = (slot.generation << SlotBits) | static_cast<std::uint32_t>(number + 1);
    return &slot;
}

}  // namespace quorvane::detail
