// The desktop's platform, on Linux and on Windows: GLUT (glut_platform.cpp),
// and screenshots written as PNG files. A program that quorvane-record runs
// takes the recorder's off-screen table instead, which its preloaded library
// offers (offscreen/glut/viewer_table.cpp); the screenshots stay the program's own.
#include <quorvane/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include "shell/glut_platform.h"
#include "shell/png_file.h"

namespace quorvane::detail {

namespace {

// The frame as the viewport holds it, rows top to bottom, into each file.
void savePngs(const std::vector<std::string>& paths) {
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
    for (const std::string& path : paths) {
        std::string why;
        if (!writePng(path, width, height, topDown.data(), why))
            std::fprintf(stderr, "quorvane: saveScreenshot could not write %s: %s\n", path.c_str(), why.c_str());
    }
}

#define QUORVANE_NAME_OF(symbol) #symbol
#define QUORVANE_NAME(symbol) QUORVANE_NAME_OF(symbol)

// The off-screen table, when quorvane-record has preloaded its library into
// this program (there is no recorder on Windows).
const Platform* recorderPlatform() {
#if defined(_WIN32)
    return nullptr;
#else
    return static_cast<const Platform*>(dlsym(RTLD_DEFAULT, QUORVANE_NAME(QUORVANE_OFFSCREEN_PLATFORM)));
#endif
}

Platform chosenPlatform() {
    if (const Platform* recorder = recorderPlatform()) {
        Platform offscreen = *recorder;
        offscreen.saveFrame = savePngs;
        return offscreen;
    }
    return Platform{"GLUT", glut::openWindow, glut::listen, glut::setTimer, glut::redisplay, glut::run, glut::now,
                    glut::present, savePngs, glut::windowSize};
}

}  // namespace

const Platform& platform() {
    static const Platform chosen = chosenPlatform();
    return chosen;
}

}  // namespace quorvane::detail
