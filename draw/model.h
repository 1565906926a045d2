// Triangle meshes of any size, and models: meshes uploaded once to OpenGL as
// shared vertices and indices (a vertex buffer) and drawn with one call, from
// a mesh built in code or from an OBJ or STL file.
//
// A TriangleMesh is a plain growable record: positions, and optionally one
// normal, one texture coordinate and one colour per position, and three
// indices per triangle, wound counter-clockwise seen from outside. It is
// drawn as it is each frame with drawTriangleMesh (for geometry that
// changes), or made into a Model once with makeModel (for geometry that does
// not: the mesh is uploaded at the model's first draw, and the model keeps no
// copy once OpenGL has it).
//
// A Model is a small value naming what the library keeps: copy it freely;
// unloadModel lets it go for every copy. Both kinds draw in the current
// colour unless the mesh has colours of its own (an OBJ file's materials),
// leaving the current colour as it was; with a texture (drawModel(model,
// image)) the picture is laid on by the texture coordinates, in its own
// colours, lit like the surface. They draw only the triangles that face the
// eye (GL_CULL_FACE on while they draw, as the one-call solids do), so a
// closed mesh needs no depth buffer when it is convex.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvane/draw/image.h>
#include <quorvane/draw/mesh.h>
#include <quorvane/geom/values.h>

namespace quorvane {

// The box a model's vertices lie in.
struct Bounds3 {
    Point3 min, max;
};

// Texture coordinates are (u, v), (0, 0) at the picture's bottom-left corner
// and (1, 1) at its top-right, as OBJ files and OpenGL have them.
struct TriangleMesh {
    std::vector<Point3> positions;
    std::vector<Vector4> normals;        // one per position (w ignored), or none: made from the triangles
    std::vector<Point2> texCoords;       // one per position, or none
    std::vector<Color3> colors;          // one per position, or none: the current colour
    std::vector<std::uint32_t> indices;  // three per triangle, each below positions.size()
};

// A sphere about the origin, poles on the Y axis, slices (>= 3) around and
// stacks (>= 2) from pole to pole, with outward normals and the texture
// coordinates of an equirectangular picture (a world map), its middle (u =
// 0.5) facing +Z, where the viewer's eye starts: u runs once around eastward
// seen with +Y up, from -Z (u = 0 and 1, the map's edges) through -X (0.25),
// +Z (0.5) and +X (0.75); v from the south pole (0) to the north (1). Each
// ring has slices + 1 vertices, the first and the last at the same place with
// u = 0 and u = 1. Empty for a radius negative, NaN or infinite, or too few
// pieces.
TriangleMesh makeSphereMesh(float radius, int slices, int stacks);
// A box of width (X), height (Y) and depth (Z) centred on the origin: six
// faces of 4 vertices each with the face's normal, the whole picture on each
// face, upright on the four sides and seen from outside. Empty for a size
// negative, NaN or infinite.
TriangleMesh makeBoxMesh(float width, float height, float depth);
// The triangles of a mesh record, each polygon cut into a fan from its first
// corner: a FlatMesh's faces with their face normals (each face's corners its
// own vertices), a SmoothMesh's with its vertex normals (shared as in the
// record). Polygons the drawing calls would skip are left out.
TriangleMesh makeTriangleMesh(const FlatMesh* mesh);
TriangleMesh makeTriangleMesh(const SmoothMesh* mesh);

// Draws the mesh's triangles as they are now, as one GL_TRIANGLES primitive.
// A mesh with an index out of range, sizes that do not match or a NaN draws
// nothing (reported by the friendly checks).
void drawTriangleMesh(const TriangleMesh& mesh);
void drawTriangleMesh(const TriangleMesh& mesh, const Image& texture);

// A loaded or made mesh: its handle (0: draws nothing), its size and bounds
// (all 0 for a model that draws nothing).
struct Model {
    std::uint32_t id = 0;
    int vertexCount = 0, triangleCount = 0;
    Bounds3 bounds = {};
};

// Reads an OBJ file (with the colours of its MTL file: each material's
// diffuse colour) or an STL file, binary or ASCII (known by its content).
// A relative path is taken from the working directory, an MTL file from
// the OBJ's folder. Normals are made where the file has none: OBJ faces in
// a smoothing group share them at shared corners, other faces are flat, as
// STL facets always are. A file that cannot be used is reported on stderr
// with its name and why, and gives a model that draws nothing.
Model loadModel(const char* path);
// The mesh as a model, checked and kept until its first draw uploads it.
// Normals are made where the mesh has none, shared at shared vertices.
// A mesh that breaks the rules above is reported on stderr and gives a
// model that draws nothing.
Model makeModel(const TriangleMesh& mesh);
// Draws the model with one draw of its vertex buffer.
void drawModel(const Model& model);
// The same with the picture laid on by its texture coordinates.
void drawModel(const Model& model, const Image& texture);
// Lets the model go; model and every copy of it draw nothing from then on.
void unloadModel(Model& model);

// The middle of the box, and the radius of the sphere about it that holds
// the box: a model turned any way about its middle stays within it.
Point3 boundsCentre(const Bounds3& bounds);
float boundsRadius(const Bounds3& bounds);

}  // namespace quorvane
