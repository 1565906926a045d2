// loadModel of an OBJ file of TRIANGLES triangles (1,000,000 unless given)
// and its upload at the first draw, against tinyobjloader's own parse of the
// same file and the upload a careful person writes after it: the vertex and
// its normal interleaved, the indices as 32-bit integers, both with
// glBufferData. Both into an off-screen Mesa context, each ended with
// glFinish; the sides take turns, ROUNDS rounds (7), and the file is read
// once before, so both find it in the page cache. Prints JSON.
//
// The file is written here: a sphere of makeSphereMesh, its vertices and
// their normals under the same numbers ("f 1//1 2//2 3//3"), as exporters
// write them.
//
// Usage: load_bench FOLDER [TRIANGLES [ROUNDS]]
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include <quorvane/draw/model.h>

using namespace quorvane;

namespace {

void writeObj(const std::string& path, long triangles) {
    const int slices = 1000;
    const int stacks = static_cast<int>(triangles / (2 * slices)) + 1;
    const TriangleMesh mesh = makeSphereMesh(200, slices, stacks);
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (const Point3& p : mesh.positions) std::fprintf(f, "v %.6g %.6g %.6g\n", p.x, p.y, p.z);
    for (const Vector4& n : mesh.normals) std::fprintf(f, "vn %.6g %.6g %.6g\n", n.x, n.y, n.z);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const unsigned a = mesh.indices[t] + 1, b = mesh.indices[t + 1] + 1, c = mesh.indices[t + 2] + 1;
        std::fprintf(f, "f %u//%u %u//%u %u//%u\n", a, a, b, b, c, c);
    }
    std::fclose(f);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The project: loadModel, then the first draw, which uploads.
double project(const std::string& path, int& triangles) {
    const auto start = std::chrono::steady_clock::now();
    Model model = loadModel(path.c_str());
    drawModel(model);
    glFinish();
    const double took = seconds(start);
    triangles = model.triangleCount;
    unloadModel(model);
    return took;
}

// The reference: tinyobjloader's parse, the buffers made from it, uploaded.
double reference(const std::string& path, int& triangles) {
    const auto start = std::chrono::steady_clock::now();
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str())) std::exit(1);
    const std::size_t n = attrib.vertices.size() / 3;
    std::vector<float> vertices(6 * n);
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            vertices[6 * i + c] = attrib.vertices[3 * i + c];
            vertices[6 * i + 3 + c] = attrib.normals[3 * i + c];
        }
    std::vector<std::uint32_t> indices;
    for (const tinyobj::shape_t& shape : shapes)
        for (const tinyobj::index_t& i : shape.mesh.indices) indices.push_back(static_cast<std::uint32_t>(i.vertex_index));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glFinish();
    const double took = seconds(start);
    triangles = static_cast<int>(indices.size() / 3);
    glDeleteBuffers(2, buffers);
    return took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_bench FOLDER [TRIANGLES [ROUNDS]]\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/sphere.obj";
    const long wanted = argc > 2 ? std::atol(argv[2]) : 1000000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
    writeObj(path, wanted);
    std::vector<unsigned char> pixels(640 * 480 * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, 640, 480)) return 1;
    int ours = 0, theirs = 0;
    reference(path, theirs);  // the file into the page cache, the allocator warmed
    std::vector<double> p, r;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            p.push_back(project(path, ours));
            r.push_back(reference(path, theirs));
        } else {
            r.push_back(reference(path, theirs));
            p.push_back(project(path, ours));
        }
    }
    if (ours != theirs || ours <= 0) {
        std::fprintf(stderr, "the two sides read %d and %d triangles\n", ours, theirs);
        return 1;
    }
    std::printf("{\"triangles\": %d, \"rounds\": %d, \"project_s\": %.6f, \"reference_s\": %.6f, \"ratio\": %.4f,\n"
                " \"project_all_s\": [", ours, rounds, median(p), median(r), median(p) / median(r));
    for (std::size_t i = 0; i < p.size(); ++i) std::printf("%s%.6f", i ? ", " : "", p[i]);
    std::printf("], \"reference_all_s\": [");
    for (std::size_t i = 0; i < r.size(); ++i) std::printf("%s%.6f", i ? ", " : "", r[i]);
    std::printf("]}\n");
    OSMesaDestroyContext(context);
    if (!std::getenv("LOAD_BENCH_KEEP")) std::remove(path.c_str());
    return 0;
}
