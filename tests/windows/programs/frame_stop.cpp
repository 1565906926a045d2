// Linked into a scene program with -Wl,--wrap=glutSwapBuffers,--wrap=glutGet,
// this makes the program keep chosen frames and end, on the recorder's clock,
// so that the same program built for Linux and for Windows can be compared
// frame for frame:
//   QUORVANE_FRAMES=5,30 QUORVANE_FRAME_DIR=out program   writes out/frame-5.png, out/frame-30.png
// Frame k is the program's k-th glutSwapBuffers, saved with saveScreenshot;
// the clock (glutGet(GLUT_ELAPSED_TIME)) reads the recorder's time of the
// frame being drawn: 0 ms for frame 1, 1 ms for frame 2, then a frame every
// 20 ms, whatever the real time. Everything else is the program as it is.
#include <quorvane/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <quorvane/shell/viewer.h>

extern "C" void __real_glutSwapBuffers();
extern "C" int __real_glutGet(GLenum what);

namespace {

long swaps = 0;  // frames finished

struct Wanted {
    std::set<long> frames;
    std::string dir;
    long last = 0;
    Wanted() {
        const char* list = std::getenv("QUORVANE_FRAMES");
        const char* folder = std::getenv("QUORVANE_FRAME_DIR");
        if (list == nullptr || folder == nullptr) {
            std::fprintf(stderr, "frame_stop: set QUORVANE_FRAMES and QUORVANE_FRAME_DIR\n");
            std::exit(2);
        }
        dir = folder;
        for (const char* p = list; *p != '\0';) {
            char* end = nullptr;
            const long k = std::strtol(p, &end, 10);
            if (end == p || k < 2) {  // frame 1 is saved from before it starts: not asked for
                std::fprintf(stderr, "frame_stop: QUORVANE_FRAMES is a list of frames from 2: %s\n", list);
                std::exit(2);
            }
            frames.insert(k);
            last = std::max(last, k);
            p = *end == ',' ? end + 1 : end;
        }
    }
};

const Wanted& wanted() {
    static const Wanted w;
    return w;
}

}  // namespace

extern "C" void __wrap_glutSwapBuffers() {
    __real_glutSwapBuffers();
    ++swaps;
    // Asked for between frames, a screenshot is of the next frame, once it is drawn.
    if (wanted().frames.count(swaps + 1) != 0)
        quorvane::saveScreenshot((wanted().dir + "/frame-" + std::to_string(swaps + 1) + ".png").c_str());
    if (swaps == wanted().last) std::exit(0);
}

extern "C" int __wrap_glutGet(GLenum what) {
    if (what != GLUT_ELAPSED_TIME) return __real_glutGet(what);
    return swaps == 0 ? 0 : static_cast<int>(1 + 20 * (swaps - 1));
}
