// A lit mesh turned by the matrices: a cube whose corners and face normals are
// turned on the CPU with the geometry math each frame, drawn with lighting on
// and back faces culled, then lighting and culling turned off again so the
// axes drawn after the scene stay as they are.
#include <quorvane/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// The cube as it stands, corners and faces wound counter-clockwise seen from outside.
const Point3 corners[8] = {
    {-100, -100, -100}, {100, -100, -100}, {100, 100, -100}, {-100, 100, -100},
    {-100, -100, 100},  {100, -100, 100},  {100, 100, 100},  {-100, 100, 100},
};
const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
const Vector4 faceNormals[6] = {{0, 0, 1, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}};

FlatMesh cube;  // large: kept static, not on the stack
float angle = 0;  // radians turned about Y so far

// Fills the mesh with the cube turned by turn.
void turnCube(Matrix4 turn) {
    cube.vertexCount = 8;
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = transform(turn, Vector4{corners[i].x, corners[i].y, corners[i].z, 1});
        cube.vertices[i] = Point3{p.x, p.y, p.z};
    }
    cube.polygonCount = 6;
    for (int f = 0; f < 6; ++f) {
        MeshPolygon& polygon = cube.polygons[f];
        polygon.count = 4;
        for (int k = 0; k < 4; ++k) polygon.indices[k] = static_cast<std::int16_t>(faces[f][k]);
        polygon.normal = transform(turn, faceNormals[f]);  // w = 0: turned, not moved
    }
}

void drawLitCube() {
    angle += 0.02f;
    // Tipped towards the eye, then turned about Y: the product applies the right factor first.
    turnCube(multiply(rotationX(0.45f), rotationY(angle)));

    const GLfloat fromUpperRightFront[4] = {0.5f, 0.8f, 1.0f, 0.0f};  // w = 0: a direction
    glLightfv(GL_LIGHT0, GL_POSITION, fromUpperRightFront);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);  // the toolkit's colour becomes the material
    glEnable(GL_CULL_FACE);       // no depth buffer: skip the faces turned away
    setColor(0.95f, 0.6f, 0.2f);
    drawFlatMesh(&cube);
    // Left as found: the axes after the scene are drawn unlit and unculled.
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawLitCube); }
