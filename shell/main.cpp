/*
 * Runs the viewer with the bouncing face and returns its result as the exit status.
 */
#include <quorvane/shell/viewer.h>

int main(int argc, char** argv) { return quorvane::startViewer(argc, argv); }
