// A scene whose frames take as long as the page's address says
// (slow_scene.html?ms=N: N milliseconds of work a frame, 0 by default),
// built with the web layer's friendly checks: a page slower than its frame
// period says so in the console.
#include <emscripten.h>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

EM_JS(int, frameWorkMs, (), { return Number(new URLSearchParams(location.search).get('ms')) || 0; });

double workMs = 0;

void drawSlowly() {
    const double until = emscripten_get_now() + workMs;
    while (emscripten_get_now() < until) {
    }
    fillRectangle(-100, -100, 100, 100, makeColor3(0.2f, 0.6f, 0.3f));
}

}  // namespace

int main(int argc, char** argv) {
    workMs = frameWorkMs();
    return startViewer(argc, argv, drawSlowly);
}
