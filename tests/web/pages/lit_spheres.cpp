// A small lit solar system, as a teacher's scene would set it up with plain GL
// calls: a sun with a point light at its centre, an emissive sun, planets
// shaded smooth and flat, materials set with glMaterialfv and with
// GL_COLOR_MATERIAL, a dim directional light from above, a spot light, an
// attenuated light, and a planet scaled so that GL_NORMALIZE matters.
// Everything it turns on it turns off again before it returns.
#include <GL/gl.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

SmoothMesh sphere;  // large: kept static, not on the stack
float angle = 0;    // degrees the planets have gone round

// A unit sphere: rings of quadrilaterals, triangles at the poles, each
// polygon wound counter-clockwise seen from outside; the normals are the
// points themselves.
void makeSphere(int slices, int stacks) {
    const double pi = 3.14159265358979323846;
    int count = 0;
    for (int j = 0; j <= stacks; ++j) {
        const float polar = static_cast<float>(pi * j / stacks);
        for (int i = 0; i < slices; ++i) {
            const float around = static_cast<float>(2 * pi * i / slices);
            const Point3 p{floatSin(polar) * floatCos(around), floatCos(polar), -floatSin(polar) * floatSin(around)};
            sphere.vertices[count] = p;
            sphere.normals[count] = Vector4{p.x, p.y, p.z, 0};
            ++count;
        }
    }
    sphere.vertexCount = count;
    int polygons = 0;
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const int next = (i + 1) % slices;
            const int a = j * slices + i, b = j * slices + next;
            const int c = (j + 1) * slices + next, d = (j + 1) * slices + i;
            MeshPolygon& polygon = sphere.polygons[polygons++];
            polygon.normal = sphere.normals[a];
            if (j == 0) {
                polygon.count = 3;
                polygon.indices[0] = static_cast<std::int16_t>(a);
                polygon.indices[1] = static_cast<std::int16_t>(d);
                polygon.indices[2] = static_cast<std::int16_t>(c);
            } else if (j == stacks - 1) {
                polygon.count = 3;
                polygon.indices[0] = static_cast<std::int16_t>(a);
                polygon.indices[1] = static_cast<std::int16_t>(d);
                polygon.indices[2] = static_cast<std::int16_t>(b);
            } else {
                polygon.count = 4;
                polygon.indices[0] = static_cast<std::int16_t>(a);
                polygon.indices[1] = static_cast<std::int16_t>(d);
                polygon.indices[2] = static_cast<std::int16_t>(c);
                polygon.indices[3] = static_cast<std::int16_t>(b);
            }
        }
    }
    sphere.polygonCount = polygons;
}

void setLight(GLenum light, GLenum pname, float r, float g, float b, float a) {
    const GLfloat value[4] = {r, g, b, a};
    glLightfv(light, pname, value);
}

void setMaterial(GLenum pname, float r, float g, float b) {
    const GLfloat value[4] = {r, g, b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, pname, value);
}

// A sphere of the given radius, its centre on a circle of the given radius
// tipped by tilt degrees, phase degrees ahead of the others.
void drawPlanet(float orbit, float tilt, float phase, float radius) {
    glPushMatrix();
    glRotatef(tilt, 1, 0, 0);
    glRotatef(angle + phase, 0, 1, 0);
    glTranslatef(orbit, 0, 0);
    glScalef(radius, radius, radius);  // normals grow too: GL_NORMALIZE brings them back
    drawSmoothMeshShaded(&sphere);
    glPopMatrix();
}

void drawSolarSystem() {
    if (sphere.polygonCount == 0) makeSphere(24, 16);
    angle += 3;

    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);  // no depth buffer: each sphere hides its own far side
    const GLfloat dimAmbient[4] = {0.08f, 0.08f, 0.1f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dimAmbient);

    // The sun's light, at its centre: a point, so each planet is lit on the side facing it.
    setLight(GL_LIGHT1, GL_POSITION, 0, 0, 0, 1);
    setLight(GL_LIGHT1, GL_AMBIENT, 0.1f, 0.1f, 0.1f, 1);
    setLight(GL_LIGHT1, GL_DIFFUSE, 1, 0.95f, 0.8f, 1);
    setLight(GL_LIGHT1, GL_SPECULAR, 1, 1, 1, 1);
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.0015f);
    glEnable(GL_LIGHT1);
    // A dim blue light from above, far away.
    setLight(GL_LIGHT6, GL_POSITION, 0, 1, 0, 0);
    setLight(GL_LIGHT6, GL_DIFFUSE, 0.15f, 0.15f, 0.4f, 1);
    glEnable(GL_LIGHT6);
    // A green spot from in front, aimed at the centre, narrow.
    setLight(GL_LIGHT7, GL_POSITION, 0, 0, 500, 1);
    setLight(GL_LIGHT7, GL_DIFFUSE, 0.1f, 0.6f, 0.1f, 1);
    setLight(GL_LIGHT7, GL_SPOT_DIRECTION, 0, 0, -1, 0);
    glLightf(GL_LIGHT7, GL_SPOT_CUTOFF, 25);
    glLightf(GL_LIGHT7, GL_SPOT_EXPONENT, 4);
    glEnable(GL_LIGHT7);

    // The sun glows: emission, whatever the lights.
    setMaterial(GL_EMISSION, 0.9f, 0.7f, 0.1f);
    setMaterial(GL_AMBIENT_AND_DIFFUSE, 0.2f, 0.2f, 0.0f);
    drawPlanet(0, 0, 0, 60);
    setMaterial(GL_EMISSION, 0, 0, 0);

    // A shiny blue planet, materials by glMaterialfv, smooth.
    setMaterial(GL_AMBIENT, 0.1f, 0.2f, 0.5f);
    setMaterial(GL_DIFFUSE, 0.2f, 0.4f, 1.0f);
    setMaterial(GL_SPECULAR, 0.9f, 0.9f, 0.9f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24);
    drawPlanet(190, 20, 0, 38);
    setMaterial(GL_SPECULAR, 0, 0, 0);

    // A red planet, flat: its colour is the material's diffuse colour.
    glShadeModel(GL_FLAT);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    setColor(0.9f, 0.25f, 0.15f);
    drawPlanet(290, -15, 140, 30);
    glShadeModel(GL_SMOOTH);

    // A pale planet, ambient and diffuse from the colour, far out and small.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    setColor(0.85f, 0.85f, 0.7f);
    drawPlanet(330, 10, 250, 20);
    glDisable(GL_COLOR_MATERIAL);

    // Left as found: the axes after the scene are drawn unlit and unculled.
    const GLfloat defaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, defaultAmbient);
    glDisable(GL_LIGHT7);
    glDisable(GL_LIGHT6);
    glDisable(GL_LIGHT1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, drawSolarSystem); }
