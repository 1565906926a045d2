// The browser benchmark's scenes, drawn through the toolkit in the viewer as
// a scene would draw them; hand.html draws the same geometry with WebGL by
// hand. The page's address picks one: scene.html?scene=NAME&count=N with
//   sphere    a lit smooth sphere of N triangles (N = 2 * slices * (stacks - 1)),
//             turning a degree a frame, in fixed mesh records of the toolkit;
//   lines     N line segments (drawLine), each its own primitive;
//   points    N points (drawPoint), each its own primitive;
//   translated  N points, each drawn at the origin under its own glTranslatef.
#include <GL/gl.h>
#include <emscripten.h>

#include <memory>
#include <vector>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

EM_JS(int, benchCount, (), { return Number(new URLSearchParams(location.search).get('count')) || 1000; });
// 0 sphere, 1 lines, 2 points, 3 translated
EM_JS(int, benchScene, (), {
    return ['sphere', 'lines', 'points', 'translated'].indexOf(new URLSearchParams(location.search).get('scene'));
});

int scene = 0;
int count = 0;
int frame = 0;

// The sphere: rows of vertices from pole to pole, each `slices` wide (the
// poles' rows all at the pole), and in each band of rows one SmoothMesh
// record: triangles at the poles, quadrilaterals between.
std::vector<std::unique_ptr<SmoothMesh>> bands;

// Exactly the count asked for (10,000: 100 x 51; 100,000: 250 x 201;
// 1,000,000: 1000 x 501), with at most 2.5 times as many slices as stacks.
void sliceAndStack(int triangles, int& slices, int& stacks) {
    for (int rows = 1;; ++rows) {
        if ((triangles / 2) % rows == 0 && triangles / 2 / rows <= 2.5 * (rows + 1)) {
            slices = triangles / 2 / rows;
            stacks = rows + 1;
            return;
        }
    }
}

Point3 spherePoint(int slices, int stacks, int row, int column) {
    const double pi = 3.14159265358979323846;
    const float polar = static_cast<float>(pi * row / stacks);
    const float around = static_cast<float>(2 * pi * column / slices);
    return Point3{floatSin(polar) * floatCos(around), floatCos(polar), -floatSin(polar) * floatSin(around)};
}

void makeSphere(int triangles) {
    int slices = 0, stacks = 0;
    sliceAndStack(triangles, slices, stacks);
    const int rowsPerBand = std::min(MeshMaxVertices / slices - 1, MeshMaxPolygons / slices);
    for (int first = 0; first < stacks; first += rowsPerBand) {
        const int last = std::min(first + rowsPerBand, stacks);  // polygon rows [first, last)
        auto mesh = std::make_unique<SmoothMesh>();
        int v = 0;
        for (int row = first; row <= last; ++row) {
            for (int i = 0; i < slices; ++i, ++v) {
                const Point3 p = spherePoint(slices, stacks, row, i);
                mesh->vertices[v] = Point3{200 * p.x, 200 * p.y, 200 * p.z};
                mesh->normals[v] = Vector4{p.x, p.y, p.z, 0};
            }
        }
        mesh->vertexCount = v;
        int polygons = 0;
        for (int row = first; row < last; ++row) {
            for (int i = 0; i < slices; ++i) {
                const int next = (i + 1) % slices;
                const int j = row - first;
                const auto a = static_cast<std::int16_t>(j * slices + i), b = static_cast<std::int16_t>(j * slices + next);
                const auto c = static_cast<std::int16_t>((j + 1) * slices + next);
                const auto d = static_cast<std::int16_t>((j + 1) * slices + i);
                MeshPolygon& polygon = mesh->polygons[polygons++];
                polygon.normal = mesh->normals[a];
                if (row == 0) {
                    polygon.count = 3, polygon.indices[0] = a, polygon.indices[1] = d, polygon.indices[2] = c;
                } else if (row == stacks - 1) {
                    polygon.count = 3, polygon.indices[0] = a, polygon.indices[1] = d, polygon.indices[2] = b;
                } else {
                    polygon.count = 4, polygon.indices[0] = a, polygon.indices[1] = d, polygon.indices[2] = c;
                    polygon.indices[3] = b;
                }
            }
        }
        mesh->polygonCount = polygons;
        bands.push_back(std::move(mesh));
    }
}

// The same numbers in hand.html: a small linear congruential generator.
unsigned seed = 12345;
float coordinate() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f * 500 - 250;
}
std::vector<Point3> points;

void drawBenchScene() {
    ++frame;
    switch (scene) {
    case 0: {
        const GLfloat light[4] = {0.5f, 0.8f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_CULL_FACE);
        glRotatef(static_cast<float>(frame), 0, 1, 0);
        setColor(0.95f, 0.6f, 0.2f);
        for (const auto& band : bands) drawSmoothMeshShaded(band.get());
        glDisable(GL_CULL_FACE);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
        break;
    }
    case 1:
        setColor(0.1f, 0.2f, 0.5f);
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) drawLine(points[i], points[i + 1]);
        break;
    case 2:
        setColor(0.1f, 0.2f, 0.5f);
        for (const Point3& p : points) drawPoint(p.x, p.y, p.z);
        break;
    default:
        setColor(0.1f, 0.2f, 0.5f);
        for (const Point3& p : points) {
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            drawPoint(0, 0, 0);
            glPopMatrix();
        }
        break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    scene = benchScene();
    count = benchCount();
    if (scene == 0) {
        makeSphere(count);
    } else {
        const int n = scene == 1 ? 2 * count : count;
        for (int i = 0; i < n; ++i) {
            const float x = coordinate(), y = coordinate(), z = coordinate();
            points.push_back(Point3{x, y, z});
        }
    }
    ViewerOptions options;
    options.axes = false;
    options.title = "benchmark scene";
    return startViewer(argc, argv, drawBenchScene, options);
}
