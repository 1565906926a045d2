// loadModel on files: OBJ with its MTL colours, smoothing groups and the
// normals made where the file has none, faces of more corners cut into fans;
// STL binary and ASCII, told apart by content; and every kind of file it
// refuses, each with its message, before anything is allocated for what the
// file claims.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <quorvane/draw/model.h>

#include "content_files.h"
#include "draw/content_state.h"

using namespace quorvane;

namespace {

class ModelFiles : public ContentTest {
protected:
    // What the model draws: one entry per corner drawn.
    Primitive drawn(const Model& model) {
        resetStandIn();
        drawModel(model);
        EXPECT_EQ(drawnArrays.size(), 1u);
        return drawnArrays.empty() ? Primitive{} : drawnArrays[0];
    }
    Model load(const std::string& file, std::string* said = nullptr) {
        testing::internal::CaptureStderr();
        const Model model = loadModel(file.c_str());
        const std::string text = testing::internal::GetCapturedStderr();
        if (said != nullptr) *said = text;
        else EXPECT_EQ(text, "") << file;
        return model;
    }
};

bool normalNear(Vector4 n, float x, float y, float z) {
    return std::fabs(n.x - x) < 1e-6f && std::fabs(n.y - y) < 1e-6f && std::fabs(n.z - z) < 1e-6f;
}

// A unit cube's six faces as quads, counter-clockwise from outside; the
// bottom and top in "red", the sides in "blue"; optional lines before the faces.
std::string cubeObj(const std::string& before) {
    return "# a cube\nmtllib colours.mtl\n"
           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n" +
           before +
           "usemtl red\nf 1 4 3 2\nf 5 6 7 8\n"
           "usemtl blue\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
}
const char* Colours = "newmtl red\nKd 1 0 0\n\nnewmtl blue\r\nKd 0 0 1\r\nKs 1 1 1\r\n";

TEST_F(ModelFiles, AnObjCubeWithItsMaterialsColoursAndFlatNormals) {
    write("colours.mtl", Colours);
    const Model model = load(write("cube.obj", cubeObj("")));
    EXPECT_EQ(model.triangleCount, 12);
    EXPECT_EQ(model.vertexCount, 24) << "no smoothing group: each face's corners its own, with its normal";
    EXPECT_EQ(model.bounds.min.x, 0);
    EXPECT_EQ(model.bounds.max.z, 1);
    const Primitive p = drawn(model);
    ASSERT_EQ(p.vertices.size(), 36u);
    ASSERT_EQ(p.colors.size(), 36u);
    for (std::size_t k = 0; k < 36; ++k) {
        const Vector4 n = p.normals[k];
        const Point3 v = p.vertices[k];
        // Each normal is its face's, pointing out of the cube.
        EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1, 1e-6);
        EXPECT_GT(n.x * (v.x - 0.5f) + n.y * (v.y - 0.5f) + n.z * (v.z - 0.5f), 0) << "corner " << k;
        const bool topOrBottom = std::fabs(n.z) > 0.5f;
        EXPECT_EQ(p.colors[k].r, topOrBottom ? 1 : 0);
        EXPECT_EQ(p.colors[k].b, topOrBottom ? 0 : 1);
    }
}

TEST_F(ModelFiles, FacesInASmoothingGroupShareTheirNormalsAtSharedCorners) {
    write("colours.mtl", Colours);
    const Model model = load(write("cube.obj", cubeObj("s 1\n")));
    // The corners shared within a material are one vertex: the four bottom
    // and top ones in red, and the eight again in blue.
    EXPECT_EQ(model.vertexCount, 16);
    const Primitive p = drawn(model);
    for (std::size_t k = 0; k < p.vertices.size(); ++k) {
        // Every corner's normal points along its diagonal out of the cube: the
        // sum of its three faces' (two of them in the other material for the
        // group, which spans materials).
        const Point3 v = p.vertices[k];
        const float s = 1 / std::sqrt(3.0f);
        EXPECT_TRUE(normalNear(p.normals[k], v.x > 0.5f ? s : -s, v.y > 0.5f ? s : -s, v.z > 0.5f ? s : -s))
            << "corner " << k << " at (" << v.x << ", " << v.y << ", " << v.z << ")";
    }
}

TEST_F(ModelFiles, AFilesOwnNormalsTextureCoordinatesAndRelativeIndices) {
    // The usual exporter's file, each vertex with its normal and texture
    // coordinate under its own number; then the same with negative numbers.
    const std::string obj = "v 0 0 0\nv 2 0 0\nv 0 2 0\nvn 0 0 1\nvn 0 0 1\nvn 1 0 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
    for (const std::string& face : {std::string("f 1/1/1 2/2/2 3/3/3\n"), std::string("f -3/-3/-3 -2/-2/-2 -1/-1/-1\n")}) {
        SCOPED_TRACE(face);
        const Primitive p = drawn(load(write("t.obj", obj + face)));
        ASSERT_EQ(p.vertices.size(), 3u);
        EXPECT_TRUE(normalNear(p.normals[2], 1, 0, 0)) << "the file's normal, as it is";
        resetStandIn();
        const Image picture = loadImage(writePng("p.png", 1, 1, {Rgba{1, 2, 3, 255}}).c_str());
        drawModel(load(path("t.obj")), picture);
        ASSERT_EQ(drawnArrays.size(), 1u);
        ASSERT_EQ(drawnArrays[0].texCoords.size(), 3u);
        EXPECT_EQ(drawnArrays[0].texCoords[1].x, 1);
        EXPECT_EQ(drawnArrays[0].texCoords[2].y, 1);
    }
}

TEST_F(ModelFiles, FacesOfMoreCornersAreCutIntoFans) {
    const Model model = load(write("hexagon.obj", "v 2 0 0\nv 1 2 0\nv -1 2 0\nv -2 0 0\nv -1 -2 0\nv 1 -2 0\nf 1 2 3 4 5 6\n"));
    EXPECT_EQ(model.triangleCount, 4);
    const Primitive p = drawn(model);
    const float fan[12][2] = {{2, 0}, {1, 2}, {-1, 2}, {2, 0}, {-1, 2}, {-2, 0},
                              {2, 0}, {-2, 0}, {-1, -2}, {2, 0}, {-1, -2}, {1, -2}};
    ASSERT_EQ(p.vertices.size(), 12u);
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(p.vertices[k].x, fan[k][0]) << k;
        EXPECT_EQ(p.vertices[k].y, fan[k][1]) << k;
        EXPECT_TRUE(normalNear(p.normals[k], 0, 0, 1));
    }
}

TEST_F(ModelFiles, AMissingMaterialFileLeavesTheCurrentColour) {
    std::string said;
    const Model model = load(write("cube.obj", cubeObj("")), &said);
    EXPECT_EQ(model.triangleCount, 12);
    EXPECT_NE(said.find("quorvane: loadModel(\"" + path("cube.obj") + "\"): its material file \"colours.mtl\" could "
                        "not be read: there is no such file; its faces are drawn in the current colour"),
              std::string::npos)
        << said;
    EXPECT_TRUE(drawn(model).colors.empty());
}

// A binary STL file of the given facets, each a normal and three corners.
std::string stlBinary(const std::vector<std::vector<float>>& facets, const std::string& header = "made by a test",
                      long claimed = -1) {
    std::string bytes = header;
    bytes.resize(80, '\0');
    const auto count = static_cast<std::uint32_t>(claimed >= 0 ? claimed : long(facets.size()));
    for (int i = 0; i < 4; ++i) bytes += char(count >> (8 * i));
    for (const auto& facet : facets) {
        bytes.append(reinterpret_cast<const char*>(facet.data()), 12 * sizeof(float));
        bytes += std::string(2, '\0');
    }
    return bytes;
}
const std::vector<std::vector<float>> Tetrahedron = {
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0},   // normal left for the winding to give: (0, 0, -1)
    {0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // given: (0, -1, 0)
    {-5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},  // given, not unit: (-1, 0, 0)
    {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
};

TEST_F(ModelFiles, StlFilesBinaryAndAsciiGiveTheSameFacets) {
    std::string ascii = "solid tetra\n";
    for (const auto& f : Tetrahedron) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "  facet normal %g %g %g\n    outer loop\n      vertex %g %g %g\n      vertex %g %g %g\n"
                      "      vertex %g %g %g\n    endloop\n  endfacet\n",
                      f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]);
        ascii += text;
    }
    ascii += "endsolid tetra\n";
    const std::string files[] = {write("a.stl", stlBinary(Tetrahedron)),
                                 write("header.stl", stlBinary(Tetrahedron, "solid but binary all the same")),
                                 write("ascii.stl", ascii), write("upper.STL", "SOLID x\r\n" + ascii.substr(12, ascii.size() - 12 - 15) + "ENDSOLID\r\n"),
                                 write("unnamed.model", ascii)};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Model model = load(file);
        EXPECT_EQ(model.triangleCount, 4);
        EXPECT_EQ(model.vertexCount, 12);
        const Primitive p = drawn(model);
        ASSERT_EQ(p.vertices.size(), 12u);
        EXPECT_TRUE(normalNear(p.normals[0], 0, 0, -1));
        EXPECT_TRUE(normalNear(p.normals[3], 0, -1, 0));
        EXPECT_TRUE(normalNear(p.normals[6], -1, 0, 0));
        const float s = 1 / std::sqrt(3.0f);
        EXPECT_TRUE(normalNear(p.normals[9], s, s, s));
        EXPECT_EQ(p.vertices[9].x, 1);
        EXPECT_EQ(p.vertices[10].y, 1);
    }
}

TEST_F(ModelFiles, FilesThatCannotBeUsedAreReportedAndDrawNothing) {
    std::filesystem::create_directory(path("folder.obj"));
    std::string nan = stlBinary(Tetrahedron);
    const float notANumber = NAN;
    std::memcpy(&nan[84 + 50 * 2 + 12 + 4], &notANumber, sizeof notANumber);
    struct Case {
        std::string file, why;
    };
    std::vector<Case> cases = {
        {path("missing.obj"), "there is no such file"},
        {path("folder.obj"), "it is a folder"},
        {write("empty.obj", ""), "it holds no faces of three corners or more: it is not an OBJ file, or an empty one"},
        {write("text.obj", "hello\nthis is not a model\n"), "it holds no faces"},
        {write("lines.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n"), "it holds no faces of three corners or more"},
        {write("range.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"), "a face names the vertex 4, and there are 3"},
        {write("normal.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n"),
         "a face names the normal 2, and there are 1"},
        {write("zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"), "it is not an OBJ file the reader understands"},
        // The reader reads "nan" and "inf" as 0, and numbers beyond a float's range as infinite.
        {write("infinite.obj", "v 0 0 0\nv 1 1e39 0\nv 0 1 0\nf 1 2 3\n"),
         "its position 1 has a NaN or infinite coordinate"},
        {write("claims.stl", stlBinary(Tetrahedron, "binary", 40000000)),
         "it claims 40000000 facets, and its 284 bytes hold 4: the file is cut short or not an STL file"},
        {write("short.stl", stlBinary(Tetrahedron).substr(0, 200)), "it claims 4 facets, and its 200 bytes hold 2"},
        {write("tiny.stl", "binary"), "it is 6 bytes, too short for a binary STL file"},
        {write("nan.stl", nan), "its facet 3 has a NaN or infinite number"},
        {write("cut.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0"),
         "it ends in the middle of a facet: the file is cut short (line 5)"},
        {write("unended.stl", "solid x\n"), "it ends before its \"endsolid\": the file is cut short (line 2)"},
        {write("word.stl", "solid x\nfacet normal 0 0 one\n"), "\"one\" is not a number (line 2)"},
        {write("inf.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex inf 0 0\n"), "it has a NaN or infinite number"},
    };
#if !defined(_WIN32)
    // A named pipe, which would keep a reader waiting; and a file far larger
    // than any limit, without the disk for it (sparse).
    mkfifo(path("pipe.obj").c_str(), 0600);
    cases.push_back({path("pipe.obj"), "it is not a regular file"});
    const std::string huge = write("huge.stl", "");
    ASSERT_EQ(truncate(huge.c_str(), (2ll << 30) + 7), 0);
    cases.push_back({huge, "it is 2.0 GiB, larger than the 1 GiB it may be"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string said;
        const Model model = load(c.file, &said);
        EXPECT_EQ(model.id, 0u);
        EXPECT_EQ(model.triangleCount, 0);
        EXPECT_EQ(model.bounds.max.x, 0);
        EXPECT_NE(said.find("quorvane: loadModel could not load \"" + c.file + "\": "), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_NE(said.find("; the model draws nothing\n"), std::string::npos) << said;
        // Said once: not the reader's own words about the same fault besides.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(quorvane::detail::content.models.empty());
}

TEST_F(ModelFiles, LinesThatWouldCostFarMoreThanTheirSizeAreNotKept) {
    // Subdivision tags ask for up to 8192 values each, a line of a few bytes;
    // skin weights convert any number to an int. Both are not needed to draw.
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    for (int i = 0; i < 2000; ++i) obj += "t crease 8192/8192/8192\nvw 0 1e30 1\r";
    EXPECT_EQ(load(write("tags.obj", obj)).triangleCount, 1);
    std::string groups = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i <= 100000; ++i) groups += "g a\n";
    std::string said;
    EXPECT_EQ(load(write("groups.obj", groups + "f 1 2 3\n"), &said).id, 0u);
    EXPECT_NE(said.find("it has more than 100000 groups"), std::string::npos) << said;
    std::string mtl;
    for (int i = 0; i <= 10000; ++i) mtl += "newmtl m" + std::to_string(i) + "\n";
    write("many.mtl", mtl);
    const Model model = load(write("many.obj", "mtllib many.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), &said);
    EXPECT_EQ(model.triangleCount, 1);
    EXPECT_NE(said.find("its material files name more than 10000 materials; \"many.mtl\" was not read"),
              std::string::npos)
        << said;
}

}  // namespace
