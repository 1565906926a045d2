#include <cstdio>
#include <string>
#include <vector>

#include "draw/files.h"
#include "draw/model_files.h"

namespace quorvane::detail {

namespace {

// What the OBJ reader noticed but got past, a line each, the first few.
void reportWarnings(const char* path, const std::string& warnings) {
    std::size_t at = 0;
    int shown = 0, more = 0;
    while (at < warnings.size()) {
        std::size_t end = warnings.find('\n', at);
        if (end == std::string::npos) end = warnings.size();
        const std::string line = warnings.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line == ".") continue;
        if (shown < 3) {
            std::fprintf(stderr, "quorvane: loadModel(\"%s\"): %s\n", path, line.c_str());
            ++shown;
        } else {
            ++more;
        }
    }
    if (more > 0) std::fprintf(stderr, "quorvane: loadModel(\"%s\"): and %d more such lines\n", path, more);
}

}  // namespace

bool readModel(const char* path, TriangleMesh& mesh, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, StlFileLimit, bytes, why)) return false;
    if (modelFormat(path, bytes.data(), bytes.size()) == ModelFormat::Stl)
        return parseStl(bytes.data(), bytes.size(), mesh, why);
    if (bytes.size() > ObjFileLimit) {
        why = "it is " + sizeText(bytes.size()) + ", larger than the " + sizeText(ObjFileLimit) +
              " an OBJ file may be (reading one takes about ten times its size)";
        return false;
    }
    std::vector<char> text(bytes.begin(), bytes.end());
    bytes = {};
    const std::string file = path;
    MaterialSource materials;
    materials.folder = file.substr(0, file.find_last_of("/\\") + 1);  // "" for a file in the working directory
    std::string warnings;
    const bool read = parseObj(text, materials, mesh, why, warnings);
    reportWarnings(path, warnings);
    return read;
}

}  // namespace quorvane::detail
