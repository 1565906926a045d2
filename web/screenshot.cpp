// saveScreenshot in the browser: a page cannot write files, so the frame, once
// complete, is handed to the browser as a PNG download named after the
// path's last part (the browser's own encoder: no PNG library in the page).
#include <emscripten.h>

#include <string>
#include <vector>

#include <quorvane/shell/viewer.h>

#include "shell/frame_state.h"
#include "web/gl/layer.h"

namespace quorvane {

namespace {

EM_JS(void, quorvaneDownloadCanvas, (const char* name), {
    var link = document.createElement('a');
    link.download = UTF8ToString(name).split('/').pop() || 'screenshot.png';
    link.href = Module['canvas'].toDataURL('image/png');
    link.click();
});

std::vector<std::string> wanted;

// Before the swap, while the drawing buffer still holds the frame.
void downloadWanted() {
    quorvane_web::finishDrawing();  // the whole frame on the canvas
    for (const std::string& path : wanted) quorvaneDownloadCanvas(path.c_str());
    wanted.clear();
    detail::frameLoop.finishFrame = nullptr;
}

}  // namespace

void saveScreenshot(const char* path) {
    if (path == nullptr) return;
    wanted.emplace_back(path);
    detail::frameLoop.finishFrame = downloadWanted;
}

}  // namespace quorvane
