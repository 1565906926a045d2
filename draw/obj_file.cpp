// OBJ files through Debian's tinyobjloader, and their MTL files' colours.
// tinyobjloader is compiled here, inside a namespace of the library's own,
// so that a program that uses it too links both without a clash.
#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane::detail::wavefront {
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
}  // namespace quorvane::detail::wavefront

#include <quorvane/geom/vector.h>

#include "draw/files.h"
#include "draw/mesh_data.h"
#include "draw/model_files.h"

namespace quorvane::detail {

namespace {

namespace obj = wavefront::tinyobj;

// An istream over bytes in memory, without a copy of them.
class MemoryText : public std::streambuf {
public:
    MemoryText(const char* data, std::size_t size) {
        char* start = const_cast<char*>(data);  // only ever read
        setg(start, start, start + size);
    }
};

// Lines starting with this word (then a space or a tab).
bool lineIs(const char* at, const char* end, const char* word) {
    const std::size_t n = std::strlen(word);
    return static_cast<std::size_t>(end - at) > n && std::strncmp(at, word, n) == 0 && (at[n] == ' ' || at[n] == '\t');
}

// The OBJ text as the reader reads it, from a source read in pieces, each
// piece cut after its last line's end, so that every line is looked at whole
// before the reader sees it: a line the reader would spend memory on for
// nothing here, or far more than its size, becomes a comment (subdivision
// tags, "t", up to 8192 values each; skin weights, "vw", whose joint numbers
// it converts from any float to int), and the groups ("g", "o") are counted:
// past MaxGroups the text ends.
class ObjLines : public std::streambuf {
public:
    explicit ObjLines(const TextSource& read) : read_(read), buffer_(std::size_t(1) << 16) {}
    bool tooManyGroups() const { return tooManyGroups_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (tooManyGroups_) return traits_type::eof();
        // What was left of the last piece (a line not yet ended) to the front.
        std::memmove(buffer_.data(), buffer_.data() + ready_, held_ - ready_);
        held_ -= ready_;
        ready_ = 0;
        for (;;) {
            if (held_ == buffer_.size()) buffer_.resize(2 * buffer_.size());  // a line longer than the buffer
            const std::size_t got = ended_ ? 0 : read_(buffer_.data() + held_, buffer_.size() - held_);
            ended_ = got == 0;
            held_ += got;
            std::size_t end = held_;
            while (end > 0 && buffer_[end - 1] != '\n' && buffer_[end - 1] != '\r') --end;
            if (end > 0 || ended_) {
                ready_ = end > 0 && !ended_ ? end : held_;
                break;
            }
        }
        look(buffer_.data(), buffer_.data() + ready_);
        if (ready_ == 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + ready_);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    void look(char* at, char* end) {
        while (at < end) {
            char* line = at;
            while (line < end && (*line == ' ' || *line == '\t')) ++line;
            char* lineEnd = line;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
            if (lineIs(line, lineEnd, "t") || lineIs(line, lineEnd, "vw")) {
                *line = '#';
            } else if ((lineIs(line, lineEnd, "g") || lineIs(line, lineEnd, "o")) && ++groups_ > MaxGroups) {
                tooManyGroups_ = true;
                ready_ = static_cast<std::size_t>(at - buffer_.data());  // the text ends before this line
                return;
            }
            at = lineEnd < end ? lineEnd + 1 : end;
        }
    }

    const TextSource& read_;
    std::vector<char> buffer_;
    std::size_t held_ = 0, ready_ = 0, groups_ = 0;
    bool ended_ = false, tooManyGroups_ = false;
};

// Calls each(first character, end) for each line of text, its leading
// blanks skipped; lines end as the reader ends them, at "\n", "\r" or both.
template <typename Each>
void forEachLine(std::vector<char>& text, Each each) {
    char* at = text.data();
    char* const end = at + text.size();
    while (at < end) {
        char* line = at;
        while (line < end && (*line == ' ' || *line == '\t')) ++line;
        char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        each(line, lineEnd);
        at = lineEnd < end ? lineEnd + 1 : end;
    }
}

// The material files an OBJ names, each read whole and parsed from memory:
// files beside the OBJ, regular ones only, no more than MaterialFilesLimit
// all together and MaxMaterials materials; or one text given for any name.
class MaterialFiles : public obj::MaterialReader {
public:
    explicit MaterialFiles(const MaterialSource& source) : source_(source) {}

    bool operator()(const std::string& name, std::vector<obj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn, std::string* err) override {
        std::vector<char> text;
        if (source_.text != nullptr) {
            text.assign(source_.text->begin(), source_.text->end());
        } else {
            std::vector<unsigned char> bytes;
            std::string why;
            const std::string path = source_.folder + name;
            if (!readFile(path.c_str(), MaterialFilesLimit - used_, bytes, why)) {
                *warn += "its material file \"" + name + "\" could not be read: " + why +
                         "; its faces are drawn in the current colour\n";
                return false;
            }
            text.assign(bytes.begin(), bytes.end());
        }
        used_ += text.size();
        if (used_ > MaterialFilesLimit) {
            *warn += "its material files are larger than " + sizeText(MaterialFilesLimit) + " in all; \"" + name +
                     "\" was not read\n";
            return false;
        }
        std::size_t count = 0;
        forEachLine(text, [&](char* line, char* end) { count += lineIs(line, end, "newmtl") ? 1 : 0; });
        if (materials->size() + count > MaxMaterials) {
            *warn += "its material files name more than " + std::to_string(MaxMaterials) + " materials; \"" + name +
                     "\" was not read\n";
            return false;
        }
        MemoryText memory(text.data(), text.size());
        std::istream stream(&memory);
        obj::LoadMtl(names, materials, &stream, warn, err);
        return true;
    }

private:
    const MaterialSource& source_;
    std::size_t used_ = 0;
};

// What a corner of a face is made of: the position, the texture coordinate
// (or -1), the normal and the material. The normal is the file's (kind 0,
// its number), or made: a smoothing group's at that position (kind 1), or
// the face's own (kind 2, the face's number).
struct CornerKey {
    std::int64_t position, texCoord;
    int normalKind;
    std::uint64_t normal;
    std::int64_t material;
    bool operator==(const CornerKey& o) const {
        return position == o.position && texCoord == o.texCoord && normalKind == o.normalKind &&
               normal == o.normal && material == o.material;
    }
};
struct CornerHash {
    std::size_t operator()(const CornerKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint64_t v : {static_cast<std::uint64_t>(k.position), static_cast<std::uint64_t>(k.texCoord),
                                static_cast<std::uint64_t>(k.normalKind), k.normal,
                                static_cast<std::uint64_t>(k.material)})
            h = (h ^ v) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The default colour of faces without a material, in a file whose other faces have one.
constexpr Color3 NoMaterial{0.8f, 0.8f, 0.8f};

bool toMesh(const obj::attrib_t& attrib, const std::vector<obj::shape_t>& shapes,
            const std::vector<obj::material_t>& materials, TriangleMesh& mesh, std::string& why) {
    const auto positions = static_cast<std::int64_t>(attrib.vertices.size() / 3);
    const auto normals = static_cast<std::int64_t>(attrib.normals.size() / 3);
    const auto texCoords = static_cast<std::int64_t>(attrib.texcoords.size() / 2);
    const bool colored = !materials.empty();
    // Every index is checked before anything is read through it.
    bool direct = !colored;  // corners whose every index is the position's: the file's vertices as they are
    std::size_t triangles = 0;
    for (const obj::shape_t& shape : shapes) {
        const obj::mesh_t& m = shape.mesh;
        std::size_t corner = 0;
        for (std::size_t f = 0; f < m.num_face_vertices.size(); ++f) {
            const std::size_t n = m.num_face_vertices[f];
            if (corner + n > m.indices.size()) {
                why = "a face has more corners than the reader keeps (255)";
                return false;
            }
            for (std::size_t k = 0; k < n; ++k) {
                const obj::index_t& i = m.indices[corner + k];
                if (i.vertex_index < 0 || i.vertex_index >= positions) {
                    why = "a face names the vertex " + std::to_string(static_cast<long long>(i.vertex_index) + 1) +
                          ", and there are " + std::to_string(positions);
                    return false;
                }
                if (i.normal_index < -1 || i.normal_index >= normals) {
                    why = "a face names the normal " + std::to_string(static_cast<long long>(i.normal_index) + 1) +
                          ", and there are " + std::to_string(normals);
                    return false;
                }
                if (i.texcoord_index < -1 || i.texcoord_index >= texCoords) {
                    why = "a face names the texture coordinate " +
                          std::to_string(static_cast<long long>(i.texcoord_index) + 1) + ", and there are " +
                          std::to_string(texCoords);
                    return false;
                }
                direct = direct && i.normal_index == i.vertex_index &&
                         (i.texcoord_index == i.vertex_index || (texCoords == 0 && i.texcoord_index == -1));
            }
            if (n >= 3) triangles += n - 2;
            corner += n;
        }
        if (corner != m.indices.size()) {
            why = "a face has more corners than the reader keeps (255)";
            return false;
        }
    }
    if (triangles == 0) {  // the reader drops faces of fewer than 3 corners
        why = "it holds no faces of three corners or more: it is not an OBJ file, or an empty one";
        return false;
    }
    const auto& v = attrib.vertices;
    auto position = [&](std::int64_t i) {
        return Point3{v[3 * std::size_t(i)], v[3 * std::size_t(i) + 1], v[3 * std::size_t(i) + 2]};
    };
    mesh = TriangleMesh{};
    mesh.indices.reserve(3 * triangles);
    const bool textured = texCoords > 0;
    if (direct && normals >= positions && (!textured || texCoords >= positions)) {
        // The usual exporter's file: the vertex, its normal and texture
        // coordinate under the same number. Taken as they are.
        mesh.positions.resize(std::size_t(positions));
        mesh.normals.resize(std::size_t(positions));
        for (std::int64_t i = 0; i < positions; ++i) {
            mesh.positions[std::size_t(i)] = position(i);
            const float* n = &attrib.normals[3 * std::size_t(i)];
            mesh.normals[std::size_t(i)] = Vector4{n[0], n[1], n[2], 1};
        }
        if (textured) {
            mesh.texCoords.resize(std::size_t(positions));
            for (std::int64_t i = 0; i < positions; ++i)
                mesh.texCoords[std::size_t(i)] =
                    Point2{attrib.texcoords[2 * std::size_t(i)], attrib.texcoords[2 * std::size_t(i) + 1]};
        }
        for (const obj::shape_t& shape : shapes) {
            std::size_t corner = 0;
            for (const unsigned char n : shape.mesh.num_face_vertices) {
                const obj::index_t* c = &shape.mesh.indices[corner];
                for (std::size_t k = 1; k + 1 < n; ++k)
                    for (std::size_t e : {std::size_t(0), k, k + 1})
                        mesh.indices.push_back(static_cast<std::uint32_t>(c[e].vertex_index));
                corner += n;
            }
        }
        return true;
    }
    // Otherwise each distinct corner is a vertex of its own. Normals the file
    // lacks: a face in a smoothing group adds its normal to the group's at
    // each of its positions; any other face is flat, with its own.
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> vertexOf;
    vertexOf.reserve(3 * triangles);
    std::unordered_map<std::uint64_t, std::uint32_t> sumOf;  // (group, position) -> its sum of normals
    std::vector<Normal> sums;
    std::vector<std::int64_t> sumAt;  // per vertex made: its sum, or -1 for the file's normal
    std::uint64_t faceNumber = 0;
    for (const obj::shape_t& shape : shapes) {
        const obj::mesh_t& m = shape.mesh;
        std::size_t corner = 0;
        for (std::size_t f = 0; f < m.num_face_vertices.size(); ++f, ++faceNumber) {
            const std::size_t n = m.num_face_vertices[f];
            const obj::index_t* c = &m.indices[corner];
            corner += n;
            if (n < 3) continue;
            const int materialId = f < m.material_ids.size() ? m.material_ids[f] : -1;
            const std::int64_t material =
                materialId >= 0 && static_cast<std::size_t>(materialId) < materials.size() ? materialId : -1;
            const std::uint32_t group = f < m.smoothing_group_ids.size() ? m.smoothing_group_ids[f] : 0;
            bool fileNormals = true;
            for (std::size_t k = 0; k < n; ++k) fileNormals = fileNormals && c[k].normal_index >= 0;
            // Newell's normal of the face: its area's normal for any polygon.
            Normal faceNormal;
            std::int64_t flatSum = -1;
            if (!fileNormals) {
                for (std::size_t k = 0; k < n; ++k) {
                    const Point3 a = position(c[k].vertex_index), b = position(c[(k + 1) % n].vertex_index);
                    faceNormal = faceNormal + Normal{(double(a.y) - b.y) * (double(a.z) + b.z),
                                                     (double(a.z) - b.z) * (double(a.x) + b.x),
                                                     (double(a.x) - b.x) * (double(a.y) + b.y)};
                }
                if (group == 0) {
                    flatSum = static_cast<std::int64_t>(sums.size());
                    sums.push_back(faceNormal);
                }
            }
            std::uint32_t made[256];
            for (std::size_t k = 0; k < n; ++k) {
                const obj::index_t& i = c[k];
                CornerKey key{i.vertex_index, i.texcoord_index, 0, 0, material};
                std::int64_t sum = -1;
                if (fileNormals) {
                    key.normal = static_cast<std::uint64_t>(i.normal_index);
                } else if (group == 0) {
                    key.normalKind = 2;
                    key.normal = faceNumber;
                    sum = flatSum;
                } else {
                    key.normalKind = 1;
                    key.normal = std::uint64_t(group) << 32 | static_cast<std::uint32_t>(i.vertex_index);
                    const auto found = sumOf.emplace(key.normal, static_cast<std::uint32_t>(sums.size()));
                    if (found.second) sums.push_back(Normal{});
                    sum = found.first->second;
                    sums[std::size_t(sum)] = sums[std::size_t(sum)] + faceNormal;
                }
                const auto vertex = vertexOf.emplace(key, static_cast<std::uint32_t>(mesh.positions.size()));
                if (vertex.second) {
                    mesh.positions.push_back(position(i.vertex_index));
                    const float* fn = fileNormals ? &attrib.normals[3 * std::size_t(i.normal_index)] : nullptr;
                    mesh.normals.push_back(fn != nullptr ? Vector4{fn[0], fn[1], fn[2], 1} : Vector4{0, 0, 0, 1});
                    sumAt.push_back(sum);
                    if (textured)
                        mesh.texCoords.push_back(i.texcoord_index >= 0
                                                     ? Point2{attrib.texcoords[2 * std::size_t(i.texcoord_index)],
                                                              attrib.texcoords[2 * std::size_t(i.texcoord_index) + 1]}
                                                     : Point2{0, 0});
                    if (colored) {
                        const float* kd = material >= 0 ? materials[std::size_t(material)].diffuse : nullptr;
                        mesh.colors.push_back(kd != nullptr ? Color3{kd[0], kd[1], kd[2]} : NoMaterial);
                    }
                }
                made[k] = vertex.first->second;
            }
            for (std::size_t k = 1; k + 1 < n; ++k) {
                mesh.indices.push_back(made[0]);
                mesh.indices.push_back(made[k]);
                mesh.indices.push_back(made[k + 1]);
            }
        }
    }
    for (std::size_t i = 0; i < mesh.normals.size(); ++i)
        if (sumAt[i] >= 0) mesh.normals[i] = unitNormal(sums[std::size_t(sumAt[i])]);
    return true;
}

}  // namespace

bool parseObj(const TextSource& read, const MaterialSource& source, TriangleMesh& mesh, std::string& why,
              std::string& warnings) {
    mesh = TriangleMesh{};
    obj::attrib_t attrib;
    std::vector<obj::shape_t> shapes;
    std::vector<obj::material_t> materials;
    std::string warn, err;
    MaterialFiles reader(source);
    ObjLines lines(read);
    std::istream stream(&lines);
    // Faces are cut into triangles here, after every index is checked: the
    // reader's own cutting reads positions through indices it has not checked.
    const bool parsed = obj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &reader,
                                     /*triangulate=*/false, /*default_vcols_fallback=*/false);
    warnings = warn;
    if (lines.tooManyGroups()) {
        why = "it has more than " + std::to_string(MaxGroups) + " groups (\"g\" and \"o\" lines)";
        return false;
    }
    if (!parsed) {
        why = "it is not an OBJ file the reader understands: " + err.substr(0, err.find('\n'));
        return false;
    }
    if (!toMesh(attrib, shapes, materials, mesh, why)) return false;
    why = meshFault(mesh);  // NaNs and infinities
    if (!why.empty()) {
        mesh = TriangleMesh{};
        return false;
    }
    return true;
}

}  // namespace quorvane::detail
