// Internal to the toolkit: models from files. The formats are told apart by
// their content: a binary STL by its size (84 bytes and 50 a triangle), an
// ASCII STL by its first word "solid"; any other file named .stl is taken
// for a binary STL (and refused for its size), anything else read as OBJ.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <quorvane/draw/model.h>

namespace quorvane::detail {

// Files larger than these are refused before they are read: STL takes
// about its own size in memory while it is read, OBJ about ten times.
constexpr std::size_t StlFileLimit = std::size_t(1) << 30;
constexpr std::size_t ObjFileLimit = std::size_t(256) << 20;
// An OBJ file's material files, all together, and the materials and the
// groups ("g", "o") it may have: each costs far more memory than its line.
constexpr std::size_t MaterialFilesLimit = std::size_t(16) << 20;
constexpr std::size_t MaxMaterials = 10000;
constexpr std::size_t MaxGroups = 100000;

// The model in the file at path: its triangles, normals (made where the file
// has none), texture coordinates and colours. False, with why in plain
// words, when it cannot be had.
bool readModel(const char* path, TriangleMesh& mesh, std::string& why);

// An STL file held in memory (binary or ASCII).
bool parseStl(const unsigned char* data, std::size_t size, TriangleMesh& mesh, std::string& why);

// Where an OBJ file's "mtllib" lines are looked up: files beside it, or (for
// tests and the fuzzer) one text for whichever name.
struct MaterialSource {
    std::string folder;                    // the OBJ's folder, with its separator, or ""
    const std::string* text = nullptr;     // if set, every material file is this text
};

// An OBJ file's text, read by read(to, most), which fills to with at most
// most bytes and says how many (0 at the end). Lines the reader would only
// spend memory on are made comments as they pass. warnings: what the reader
// noticed but got past (a material file missing, a face of fewer than three
// corners), one line each.
using TextSource = std::function<std::size_t(char* to, std::size_t most)>;
bool parseObj(const TextSource& read, const MaterialSource& materials, TriangleMesh& mesh, std::string& why,
              std::string& warnings);

// Which reader a file goes to, from its name, its first bytes (up to 1024)
// and its size.
enum class ModelFormat { Stl, Obj };
constexpr std::size_t FormatBytes = 1024;
ModelFormat modelFormat(const char* path, const unsigned char* head, std::size_t headSize, std::size_t size);

}  // namespace quorvane::detail
