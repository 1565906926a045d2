// loadModel's readers on any bytes as a file's: an STL file (binary or
// ASCII) where the content says so, else an OBJ file, its MTL file's text
// after the first zero byte. What a reader gives must keep the rules of a
// TriangleMesh (every index within the positions, a normal for each, no NaN)
// and its model must draw exactly the triangles drawTriangleMesh draws of
// the same mesh: the stand-in reads the model's vertex buffer through each
// index, and the two traces must be equal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <quorvane/draw/model.h>

#include "draw/mesh_data.h"
#include "draw/model_files.h"
#include "fail.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TriangleMesh mesh;
    std::string why;
    bool read;
    if (detail::modelFormat("fuzz", data, size < detail::FormatBytes ? size : detail::FormatBytes, size) ==
        detail::ModelFormat::Stl) {
        read = detail::parseStl(data, size, mesh, why);
    } else {
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
        const std::size_t objSize = zero != nullptr ? static_cast<std::size_t>(zero - data) : size;
        const std::string mtl = zero != nullptr ? std::string(zero + 1, data + size) : std::string();
        detail::MaterialSource source;
        source.text = &mtl;
        // The text in pieces of at most 7 bytes, so lines are cut across pieces.
        std::size_t given = 0;
        const detail::TextSource text = [&](char* to, std::size_t most) {
            std::size_t n = 0;
            for (; n < most && n < 7 && given < objSize; ++n) to[n] = static_cast<char>(data[given++]);
            return n;
        };
        std::string warnings;
        read = detail::parseObj(text, source, mesh, why, warnings);
    }
    if (!read) {
        if (why.empty()) fuzzFail("a model refused without saying why");
        return 0;
    }
    if (!detail::meshFault(mesh).empty()) fuzzFail("a reader gave a mesh that breaks the rules");
    if (mesh.normals.size() != mesh.positions.size()) fuzzFail("a reader gave a mesh without a normal for each position");
    if (mesh.indices.empty()) fuzzFail("a reader gave a mesh without triangles");

    detail::resetViewer();
    resetStandIn(GlMode::Trace);
    drawTriangleMesh(mesh);
    const std::uint64_t immediate = glTrace.hash;
    Model model = makeModel(mesh);
    if (model.id == 0) fuzzFail("makeModel refused a mesh a reader gave");
    resetStandIn(GlMode::Trace);
    drawModel(model);  // uploads, then draws
    if (glTrace.hash != immediate) fuzzFail("the model drew other triangles than drawTriangleMesh");
    if (glState.arrayBuffer != 0 || glState.elementBuffer != 0 || glState.vertexArray.on)
        fuzzFail("drawModel left its buffers bound or its arrays on");
    unloadModel(model);
    return 0;
}
