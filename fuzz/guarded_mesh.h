// A mesh on the heap followed by a poisoned guard, so a read past the polygon
// array is reported even where the allocator would leave no red zone.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <new>

#include <quorvane/draw/mesh.h>

template <typename Mesh>
Mesh* guardedMesh() {
    constexpr std::size_t Guard = 4 * sizeof(quorvane::MeshPolygon);
    static_assert(sizeof(Mesh) % 8 == 0, "the guard must start on a shadow granule");
    auto* storage = static_cast<unsigned char*>(::operator new(sizeof(Mesh) + Guard));
    ASAN_POISON_MEMORY_REGION(storage + sizeof(Mesh), Guard);
    return new (storage) Mesh;
}
