// saveScreenshot: the frame being drawn, read back once it is complete (the
// front axes included) and written as a PNG. Kept apart so that only programs
// calling it link the PNG library.
#include <quorvane/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "shell/frame_state.h"
#include "shell/png_file.h"

namespace quorvane {

namespace {

std::vector<std::string> wanted;  // paths asked for since the last frame ended

void saveWanted() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    for (const std::string& path : wanted) {
        std::string why;
        if (!detail::writePng(path, width, height, topDown.data(), why))
            std::fprintf(stderr, "quorvane: saveScreenshot could not write %s: %s\n", path.c_str(), why.c_str());
    }
    wanted.clear();
    detail::frameLoop.finishFrame = nullptr;
}

}  // namespace

void saveScreenshot(const char* path) {
    if (path == nullptr) {
        TOOLKIT_CHECK(detail::reportMistake("a null screenshot path", "saveScreenshot was given no path (null)",
                                            "Give the name of the PNG file to write, as in saveScreenshot(\"frame.png\").",
                                            "a-null-text-or-path"));
        return;
    }
    wanted.emplace_back(path);
    detail::frameLoop.finishFrame = saveWanted;
}

}  // namespace quorvane
