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
    std::size_t size = 0;
    std::FILE* file = openFile(path, StlFileLimit, size, why);
    if (file == nullptr) return false;
    std::vector<unsigned char> head(size < FormatBytes ? size : FormatBytes);
    head.resize(head.empty() ? 0 : std::fread(head.data(), 1, head.size(), file));
    bool read;
    if (modelFormat(path, head.data(), head.size(), size) == ModelFormat::Stl) {
        read = readRest(file, size, head, why) && parseStl(head.data(), head.size(), mesh, why);
    } else if (size > ObjFileLimit) {
        why = "it is " + sizeText(size) + ", larger than the " + sizeText(ObjFileLimit) +
              " an OBJ file may be (reading one takes about ten times its size)";
        read = false;
    } else {
        // Read as the reader goes: the first bytes again, then the rest.
        std::size_t given = 0;
        const TextSource text = [&](char* to, std::size_t most) {
            std::size_t n = 0;
            for (; n < most && given < head.size(); ++n) to[n] = static_cast<char>(head[given++]);
            return n + (n < most ? std::fread(to + n, 1, most - n, file) : 0);
        };
        const std::string name = path;
        MaterialSource materials;
        materials.folder = name.substr(0, name.find_last_of("/\\") + 1);  // "" for a file in the working directory
        std::string warnings;
        read = parseObj(text, materials, mesh, why, warnings);
        if (read && std::ferror(file) != 0) {
            why = "it could not be read to its end";
            read = false;
        }
        // A model that could not be loaded is said once, with why; what the
        // reader got past matters only in one that was.
        if (read) reportWarnings(path, warnings);
    }
    std::fclose(file);
    if (!read) mesh = TriangleMesh{};
    return read;
}

}  // namespace quorvane::detail
