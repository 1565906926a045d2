// A scene for the tests of the wheel, clicks, the pointer in the world and the
// overlay, the same on the desktop under X, off-screen and in the browser:
// a 640 x 480 window titled "Pointer test", orbit and zoom on, no axes. It
// prints what it reads on standard output (the page's console in the
// browser), one line per change, floats as C's %a so that the platforms can
// be compared to the bit:
//   wheel N eye X Y Z        wheel steps this frame, and the eye it is drawn from, the steps taken
//   click B                  a click of button B (left, middle, right)
//   size W H                 the window's size, at the start and when it changes
//   ray X Y OX OY OZ DX DY DZ   on the key r: the pointer's pixel, and its ray
//   hit X Y Z | hit none     on r too: where the ray meets the plane z = 0
//   frame N                  every 50th frame
// It draws a grid in the plane z = 0 (lines every 50 units, the upright ones
// in the lower half, after the overlay, in the colour it put back) and, in the overlay, a
// magenta point on the pixel under the pointer and, in the top left corner,
// the clicks so far as a row of small squares.
#include <cstdio>

#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

int clicks = 0;
int width = 0, height = 0;

const char* const ButtonNames[] = {"left", "middle", "right"};

void printRay() {
    const Point2 p = mousePosition();
    const Ray3 r = mouseRay();
    std::printf("ray %g %g %a %a %a %a %a %a\n", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(r.origin.x), static_cast<double>(r.origin.y), static_cast<double>(r.origin.z),
                static_cast<double>(r.direction.x), static_cast<double>(r.direction.y),
                static_cast<double>(r.direction.z));
    Point3 hit;
    if (mouseOnPlane(makePoint3(0, 0, 0), makeVector4(0, 0, 1), &hit))
        std::printf("hit %a %a %a\n", static_cast<double>(hit.x), static_cast<double>(hit.y),
                    static_cast<double>(hit.z));
    else
        std::printf("hit none\n");
}

void scene() {
    if (windowWidth() != width || windowHeight() != height) {
        width = windowWidth();
        height = windowHeight();
        std::printf("size %d %d\n", width, height);
    }
    if (const int steps = mouseWheel()) {
        const Point3 eye = mouseRay().origin;  // the view this frame is drawn with
        std::printf("wheel %d eye %a %a %a\n", steps, static_cast<double>(eye.x), static_cast<double>(eye.y),
                    static_cast<double>(eye.z));
    }
    for (int b = MouseLeft; b <= MouseRight; ++b) {
        if (!wasMouseClicked(b)) continue;
        ++clicks;
        std::printf("click %s\n", ButtonNames[b]);
    }
    if (wasKeyPressed('r')) printRay();
    if (frameNumber() % 50 == 0) std::printf("frame %ld\n", frameNumber());
    std::fflush(stdout);

    setColor(colors::SlateGray);
    for (int i = -6; i <= 6; ++i) drawLine2D(-300, 50.0f * i, 300, 50.0f * i);

    beginOverlay();
    const Point2 p = mousePosition();
    setColor(colors::Magenta);
    drawPoint(p.x, p.y, 0);
    const float left = 10 - static_cast<float>(windowWidth() / 2), top = static_cast<float>(windowHeight() / 2) - 10;
    for (int i = 0; i < clicks && i < 40; ++i)
        fillRectangle(left + 12.0f * i, top, left + 12.0f * i + 8, top - 8, colors::DarkGreen);
    endOverlay();

    // In the colour the overlay found current, which it puts back (in the
    // lower half, clear of the overlay's squares).
    for (int i = -6; i <= 6; ++i) drawLine2D(50.0f * i, -300, 50.0f * i, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    options.title = "Pointer test";
    options.background = {1, 1, 1};
    options.axes = false;
    return startViewer(argc, argv, scene, options);
}
