// Fixed-capacity polygon meshes, filled by scene code (or by the builders of
// mesh_builders.h) and drawn as filled polygons in the current colour. The records are large (about 0.7 and 0.8 MiB):
// keep them static or on the heap and pass them by pointer.
//
// Normals only show with lighting, which the caller enables; the viewer turns
// on GL_NORMALIZE, so they need not be unit length.
//
// The caller keeps 0 <= count <= PolygonMaxIndices and every index used within
// 0 .. MeshMaxVertices-1, naming a filled vertex (and normal). A polygon that
// breaks this - a count above PolygonMaxIndices or an index out of range - is
// skipped rather than read outside the record; the rest of the mesh is drawn.
#pragma once

#include <cstdint>

#include <quorvane/geom/values.h>

namespace quorvane {

// Entries in a mesh's vertex (and vertex normal) arrays.
constexpr int MeshMaxVertices = 8192;
// Vertex indices stored in one polygon.
constexpr int PolygonMaxIndices = 8;
// Entries in a mesh's polygon array: a closed triangle mesh has about twice as
// many faces as vertices, so this lets a triangulated surface use every vertex.
constexpr int MeshMaxPolygons = 2 * MeshMaxVertices;

// One polygon: count corners, each a vertex index in drawing order, and a face normal.
struct MeshPolygon {
    std::int32_t count;
    std::int16_t indices[PolygonMaxIndices];
    Vector4 normal;
};

// A mesh with face normals only. vertexCount is for the caller; drawing ignores it.
struct FlatMesh {
    std::int32_t vertexCount;
    Point3 vertices[MeshMaxVertices];
    std::int32_t polygonCount;
    MeshPolygon polygons[MeshMaxPolygons];
};

// A mesh with a normal per vertex too, at the same index as the vertex.
struct SmoothMesh {
    std::int32_t vertexCount;
    Point3 vertices[MeshMaxVertices];
    Vector4 normals[MeshMaxVertices];
    std::int32_t polygonCount;
    MeshPolygon polygons[MeshMaxPolygons];
};

// Every polygon filled with its face normal; faceted under lighting.
void drawFlatMesh(const FlatMesh* mesh);
// Every polygon filled with its face normal; the vertex normals are not used.
void drawSmoothMeshFaceted(const SmoothMesh* mesh);
// Every polygon filled with the normals of its vertices; smooth under lighting.
void drawSmoothMeshShaded(const SmoothMesh* mesh);

}  // namespace quorvane
