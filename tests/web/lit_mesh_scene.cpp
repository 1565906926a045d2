#include "tests/web/lit_mesh_scene.h"

#include <GL/gl.h>

#include "draw/draw.h"

namespace {

FlatMesh faceted;
SmoothMesh smooth;
bool built = false;

// The octahedron's corners: +X, -X, +Y, -Y, +Z, -Z, radius 110.
constexpr float Radius = 110;
const Point3 Corners[6] = {{Radius, 0, 0}, {-Radius, 0, 0}, {0, Radius, 0},
                           {0, -Radius, 0}, {0, 0, Radius}, {0, 0, -Radius}};

// One face per octant, counter-clockwise seen from outside, with the octant's
// direction as its normal.
template <class Mesh>
void fill(Mesh& mesh) {
    mesh.vertexCount = 6;
    for (int i = 0; i < 6; ++i) mesh.vertices[i] = Corners[i];
    mesh.polygonCount = 0;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            for (int sz = -1; sz <= 1; sz += 2) {
                MeshPolygon& p = mesh.polygons[mesh.polygonCount++];
                const std::int16_t x = sx > 0 ? 0 : 1, y = sy > 0 ? 2 : 3, z = sz > 0 ? 4 : 5;
                p.count = 3;
                p.indices[0] = x;
                p.indices[1] = sx * sy * sz > 0 ? y : z;
                p.indices[2] = sx * sy * sz > 0 ? z : y;
                p.normal = Vector4{float(sx), float(sy), float(sz), 1};
            }
        }
    }
}

void build() {
    fill(faceted);
    fill(smooth);
    for (int i = 0; i < 6; ++i) {
        const Point3 c = Corners[i];
        smooth.normals[i] = Vector4{c.x, c.y, c.z, 1};
    }
    built = true;
}

void material(float r, float g, float b) {
    const GLfloat colour[4] = {r, g, b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
}

}  // namespace

void drawLitMeshes() {
    if (!built) build();
    // Nothing is depth-tested: the back faces are culled so the front ones show.
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);  // the default light: from the eye, along the view
    glRotatef(25, 1, 0, 0);

    glPushMatrix();
    glTranslatef(-130, 0, 0);
    glRotatef(30, 0, 1, 0);
    material(0.9f, 0.5f, 0.2f);
    drawFlatMesh(&faceted);
    glPopMatrix();

    glTranslatef(130, 0, 0);
    glRotatef(30, 0, 1, 0);
    material(0.2f, 0.5f, 0.9f);
    drawSmoothMeshShaded(&smooth);

    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
}
