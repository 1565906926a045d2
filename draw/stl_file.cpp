// STL files, binary and ASCII: a list of facets, each a normal and three
// corners. Each facet's corners are its own vertices, with its normal: the
// file's where it gives one, else the one its corners' winding makes.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <quorvane/geom/vector.h>

#include "draw/files.h"
#include "draw/mesh_data.h"
#include "draw/model_files.h"

namespace quorvane::detail {

namespace {

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Adds a facet: normal n (3 floats), corners c (9 floats).
void addFacet(TriangleMesh& mesh, const float* n, const float* c) {
    const Point3 a{c[0], c[1], c[2]}, b{c[3], c[4], c[5]}, d{c[6], c[7], c[8]};
    // A normal of three zeros counts as not given. Both parsers refuse NaN before they call this.
    const bool given = n[0] != 0 || n[1] != 0 || n[2] != 0;
    const Vector4 normal = unitNormal(given ? Normal{n[0], n[1], n[2]} : triangleNormal(a, b, d));
    // Taken before the pushes: with 6 positions already in the mesh, this facet gets indices 6, 7
    // and 8. Positions and normals grow together, so one index serves both.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Point3& p : {a, b, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (std::uint32_t k = 0; k < 3; ++k) mesh.indices.push_back(first + k);
}

// Builds the bits by shifts, so the machine's own byte order does not matter: bytes 00 00 80 3F
// make 0x3F800000, which is 1.0.
float littleFloat(const unsigned char* at) {
    const std::uint32_t bits = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                               std::uint32_t(at[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the count at byte 80, then that many 50-byte records. A bad facet stops it with the
// earlier ones already in mesh, which parseStl then empties.
bool parseBinary(const unsigned char* data, std::size_t size, TriangleMesh& mesh, std::string& why) {
    if (size < 84) {
        why = "it is " + sizeText(size) + ", too short for a binary STL file (84 bytes before its first facet)";
        return false;
    }
    const std::uint32_t count = std::uint32_t(data[80]) | std::uint32_t(data[81]) << 8 |
                                std::uint32_t(data[82]) << 16 | std::uint32_t(data[83]) << 24;
    // Checked before anything is allocated for them: 50 bytes a facet.
    const unsigned long long room = (size - 84) / 50;
    // Only a count too large is refused: 184 bytes have room for 2 facets, so 3 fails, while 1
    // passes and the bytes left over are ignored.
    if (count > room) {
        why = "it claims " + std::to_string(count) + " facets, and its " + sizeText(size) + " hold " +
              std::to_string(room) + ": the file is cut short or not an STL file";
        return false;
    }
    if (count == 0) {
        why = "it holds no facets";
        return false;
    }
    mesh.positions.reserve(3 * std::size_t(count));
    mesh.normals.reserve(3 * std::size_t(count));
    mesh.indices.reserve(3 * std::size_t(count));
    for (std::uint32_t f = 0; f < count; ++f) {
        // Facet 0 starts at byte 84, facet 1 at 134. Twelve floats take 48 bytes of the record;
        // its last 2 are not read.
        const unsigned char* at = data + 84 + 50 * std::size_t(f);
        float v[12];
        for (int i = 0; i < 12; ++i) v[i] = littleFloat(at + 4 * i);
        if (!finite(v, 12)) {
            why = "its facet " + std::to_string(f + 1) + " has a NaN or infinite number";
            return false;
        }
        addFacet(mesh, v, v + 3);
    }
    return true;
}

// The ASCII form, read word by word; line numbers for the messages.
class Words {
public:
    Words(const unsigned char* data, std::size_t size) : at_(data), end_(data + size) {}

    // The next word, or "" at the end.
    std::string next() {
        // Newlines are counted as they are passed before a word, so line() gives the line of the
        // word last returned.
        while (at_ < end_ && std::isspace(*at_)) {
            if (*at_ == '\n') ++line_;
            ++at_;
        }
        const unsigned char* start = at_;
        while (at_ < end_ && !std::isspace(*at_)) ++at_;
        return std::string(start, at_);
    }
    // Stops at the newline without taking it, so that the following next() counts it.
    void skipLine() {
        while (at_ < end_ && *at_ != '\n') ++at_;
    }
    long line() const { return line_; }

private:
    const unsigned char* at_;
    const unsigned char* end_;
    long line_ = 1;
};

// Ignores case in word only, so expected must be in lower case.
bool lowerEquals(const std::string& word, const char* expected) {
    if (word.size() != std::strlen(expected)) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != expected[i]) return false;
    return true;
}

// Each turn of the loop takes a whole facet or an endsolid, and facets of later solids join the
// same mesh. The first word out of place ends the parse with a message.
bool parseAscii(const unsigned char* data, std::size_t size, TriangleMesh& mesh, std::string& why) {
    Words words(data, size);
    auto fail = [&](const std::string& what) {
        why = what + " (line " + std::to_string(words.line()) + ")";
        return false;
    };
    auto expect = [&](const char* word) {
        const std::string got = words.next();
        if (lowerEquals(got, word)) return true;
        if (got.empty()) fail(std::string("it ends where \"") + word + "\" should come: the file is cut short");
        else fail("\"" + got.substr(0, 40) + "\" stands where \"" + word + "\" should");
        return false;
    };
    auto number = [&](float& value) {
        const std::string got = words.next();
        char* end = nullptr;
        // A word over 64 characters is not converted: end stays null, and the comparison below
        // refuses it. That comparison also refuses "1.5x", where strtof stops at the x.
        value = got.empty() || got.size() > 64 ? 0 : std::strtof(got.c_str(), &end);
        if (got.empty()) return fail("it ends in the middle of a facet: the file is cut short");
        if (end != got.c_str() + got.size()) return fail("\"" + got.substr(0, 40) + "\" is not a number");
        // strtof accepts "nan" and "inf" and turns 1e999 into infinity, so a word that converts
        // fully can still be refused.
        if (!std::isfinite(value)) return fail("it has a NaN or infinite number");
        return true;
    };
    if (!expect("solid")) return false;
    words.skipLine();  // the solid's name
    for (;;) {
        const std::string word = words.next();
        if (lowerEquals(word, "endsolid")) {
            words.skipLine();
            const std::string after = words.next();
            if (after.empty()) break;
            if (!lowerEquals(after, "solid")) return fail("\"" + after.substr(0, 40) + "\" follows endsolid");
            words.skipLine();  // another solid in the same file
            continue;
        }
        if (word.empty()) return fail("it ends before its \"endsolid\": the file is cut short");
        if (!lowerEquals(word, "facet")) return fail("\"" + word.substr(0, 40) + "\" stands where \"facet\" should");
        // Same layout as a binary record: the normal in v[0] to v[2], then the corners, so corner
        // 2 fills v[9] to v[11].
        float v[12];
        if (!expect("normal") || !number(v[0]) || !number(v[1]) || !number(v[2])) return false;
        if (!expect("outer") || !expect("loop")) return false;
        for (int corner = 0; corner < 3; ++corner)
            if (!expect("vertex") || !number(v[3 + 3 * corner]) || !number(v[4 + 3 * corner]) ||
                !number(v[5 + 3 * corner]))
                return false;
        if (!expect("endloop") || !expect("endfacet")) return false;
        addFacet(mesh, v, v + 3);
    }
    if (mesh.indices.empty()) {
        why = "it holds no facets";
        return false;
    }
    return true;
}

// "solid" first, and text after it: a binary file whose header begins with
// "solid" has zero bytes in its first facets.
bool startsWithSolid(const unsigned char* data, std::size_t size) {
    if (size == 0) return false;
    // Looks at no more than the first 1024 bytes, so a zero byte further on does not rule out the
    // text form.
    if (std::memchr(data, 0, size < 1024 ? size : 1024) != nullptr) return false;
    std::size_t i = 0;
    while (i < size && std::isspace(data[i])) ++i;
    if (size - i < 5 || !lowerEquals(std::string(data + i, data + i + 5), "solid")) return false;
    // "solid" must be a whole word, so "solids" fails. The length test comes first to keep data[i
    // + 5] inside the data.
    return size - i == 5 || std::isspace(data[i + 5]);
}

// The size a binary file of its count of facets has (its first 84 bytes read).
bool exactBinarySize(const unsigned char* data, std::size_t size) {
    if (size < 84) return false;
    const std::uint32_t count = std::uint32_t(data[80]) | std::uint32_t(data[81]) << 8 |
                                std::uint32_t(data[82]) << 16 | std::uint32_t(data[83]) << 24;
    // The division drops a remainder, so 185 bytes with a count of 2 would pass without the first
    // test.
    return (size - 84) % 50 == 0 && (size - 84) / 50 == count;
}

}  // namespace

bool parseStl(const unsigned char* data, std::size_t size, TriangleMesh& mesh, std::string& why) {
    // Cleared here and again on failure, so the caller gets the mesh of a complete parse or an
    // empty one.
    mesh = TriangleMesh{};
    // A binary file's 80-byte header may begin with "solid" too.
    const bool ok = !exactBinarySize(data, size) && startsWithSolid(data, size) ? parseAscii(data, size, mesh, why)
                                                                                  : parseBinary(data, size, mesh, why);
    if (!ok) mesh = TriangleMesh{};
    return ok;
}

ModelFormat modelFormat(const char* path, const unsigned char* head, std::size_t headSize, std::size_t size) {
    // Content decides before the name does. exactBinarySize tests size, not headSize, so headSize
    // must be checked here to keep its read of bytes 80 to 83 inside head.
    if ((headSize >= 84 && exactBinarySize(head, size)) || startsWithSolid(head, headSize)) return ModelFormat::Stl;
    const std::size_t length = path != nullptr ? std::strlen(path) : 0;
    // The ending counts in either case, ".STL" too, when the content does not tell; a null path
    // has length 0 and falls through to Obj.
    if (length >= 4 && lowerEquals(std::string(path + length - 4), ".stl")) return ModelFormat::Stl;
    return ModelFormat::Obj;
}

}  // namespace quorvane::detail
