// The reference of the retained-mesh benchmark: the same sphere drawn from a
// vertex buffer by a minimal hand-written GLUT program, as a careful person
// writes one: the vertices interleaved (position, normal), the indices as
// 32-bit integers, both uploaded once with GL_STATIC_DRAW; each frame clears,
// sets the viewer's projection and view, the same light, and draws the
// triangles with one glDrawElements. Linked with bench/minimal_glut.cpp, the
// smallest off-screen GLUT, and timed beside the recorded scene.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdint>
#include <vector>

#include "retained_scene.h"

namespace {

GLuint vertexBuffer = 0, indexBuffer = 0;
GLsizei indexCount = 0;

void upload() {
    const quorvane::TriangleMesh mesh = benchSphere();
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const auto& p = mesh.positions[i];
        const auto& n = mesh.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 640.0 / 480.0, 100, 1300);  // the viewer's
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 700, 0, 0, 0, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, BenchLight);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    glColor3f(BenchColor[0], BenchColor[1], BenchColor[2]);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glutSwapBuffers();
}

void timer(int) {
    frame();
    glutTimerFunc(20, timer, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(640, 480);
    glutCreateWindow("retained mesh, by hand");
    glClearColor(0.9f, 0.9f, 1.0f, 0.0f);
    glViewport(0, 0, 640, 480);
    glEnable(GL_NORMALIZE);
    upload();
    glutTimerFunc(1, timer, 0);
    glutMainLoop();
    return 0;
}
