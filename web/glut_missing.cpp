// GLUT calls the browser's GLUT lacks:
//   - glutEntryFunc: the page losing the focus counts as the pointer leaving
//     the window, so keys held then are released.
#include <GL/glut.h>
#include <emscripten.h>

namespace {

void (*entryCallback)(int state) = nullptr;

EM_JS(void, quorvaneWatchFocus, (), {
    window.addEventListener('blur', function() { _quorvaneFocusLeft(); });
    if (Module['canvas']) Module['canvas'].addEventListener('blur', function() { _quorvaneFocusLeft(); });
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvaneFocusLeft() {
    if (entryCallback != nullptr) entryCallback(GLUT_LEFT);
}

void glutEntryFunc(void (*callback)(int state)) {
    static bool watching = false;
    entryCallback = callback;
    if (!watching) {
        watching = true;
        quorvaneWatchFocus();
    }
}

}  // extern "C"
