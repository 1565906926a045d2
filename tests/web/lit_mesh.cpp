// The lit mesh scene in the viewer: a page of its own in the web build.
#include "shell/viewer.h"
#include "tests/web/lit_mesh_scene.h"

int main(int argc, char** argv) { return startViewer(argc, argv, drawLitMeshes); }
