"""quorvane-live as a person uses it: a scene file edited on disk under a
private Xvfb, the window judged from screenshots and the terminal's lines.
Each test writes its scene into a folder of its own (pytest's tmp_path)."""

import math
import os
import re
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import xsession as x  # noqa: E402
from xsession import CheckFailed, check  # noqa: E402

RED, BLUE, GREEN = (230, 26, 26), (26, 51, 230), (26, 204, 51)
COLOURS = {RED: "0.9f, 0.1f, 0.1f", BLUE: "0.1f, 0.2f, 0.9f", GREEN: "0.1f, 0.8f, 0.2f"}
MESSAGE = (140, 20, 20)  # the box of a message, 0.55 0.08 0.08

# A square (or a triangle) in the z = 0 plane: seen from a turned camera it
# is narrower, so its extent on screen tells the camera's angle.
SQUARE = "fillRectangle(-150, 150, 150, -150, makeColor3(%s));"
TRIANGLE = "fillTriangle(-150, -150, 150, -150, 0, 150, makeColor3(%s));"

SCENE = """// A scene of the test's.
#include <quorvane/quorvane.h>
#include <cassert>
#include <cstdlib>
#include <stdexcept>
using namespace quorvane;
namespace {
void drawScene() {
%(before)s
    %(shape)s
}
}  // namespace
int main(int argc, char** argv) {
%(main)s
    return startViewer(argc, argv, drawScene%(options)s);
}
"""


def scene(colour, shape=SQUARE, before="", main="", options=""):
    return SCENE % {"shape": shape % COLOURS[colour], "before": before, "main": main, "options": options}


def save(path, text):
    """Saves as an editor does that writes the file in place."""
    with open(path, "w") as f:
        f.write(text)


def save_by_rename(path, text):
    """Saves as an editor does that writes a new file and renames it over the old."""
    with open(path + ".new", "w") as f:
        f.write(text)
    os.rename(path + ".new", path)


# --- readings of the picture ------------------------------------------------

def extent(shot, colour):
    """(left, top, right, bottom) of the pixels of the colour, or None."""
    wanted, data, width = x.palette(colour, 8), shot.data, shot.width
    left = top = 10 ** 6
    right = bottom = -1
    for y in range(0, shot.height):
        row = 3 * y * width
        for px in range(0, width, 2):
            if data[row + 3 * px:row + 3 * px + 3] in wanted:
                left, right = min(left, px), max(right, px)
                top, bottom = min(top, y), max(bottom, y)
    return (left, top, right, bottom) if right >= 0 else None


def fill_ratio(shot, colour):
    """The share of the colour's bounding box it fills: 1 for a square seen
    head-on, about a half for a triangle."""
    box = extent(shot, colour)
    check(box, "no %s on screen" % (colour,))
    left, top, right, bottom = box
    wanted, inside = x.palette(colour, 8), 0
    for y in range(top, bottom + 1):
        for px in range(left, right + 1):
            i = 3 * (y * shot.width + px)
            inside += shot.data[i:i + 3] in wanted
    return inside / float((right - left + 1) * (bottom - top + 1))


def message_shown(shot):
    """A message box along the top of the window."""
    wanted, count = x.palette(MESSAGE, 8), 0
    for y in range(0, 30):
        for px in range(0, shot.width, 4):
            i = 3 * (y * shot.width + px)
            count += shot.data[i:i + 3] in wanted
    return count > shot.width // 8


def check_turned(head_on, turned):
    """The camera turned about Y: the square narrower, as high as before."""
    a, b = extent(head_on, RED) or extent(head_on, BLUE), extent(turned, RED) or extent(turned, BLUE)
    check(a and b, "no square to compare")
    check(b[2] - b[0] < (a[2] - a[0]) * 0.8, "the square is not narrower: %s then %s" % (a, b))


def check_same_view(before, after, colour_before, colour_after, slack=2):
    a, b = extent(before, colour_before), extent(after, colour_after)
    check(a and b, "no square: %s, %s" % (a, b))
    check(all(abs(p - q) <= slack for p, q in zip(a, b)), "the view changed: %s then %s" % (a, b))


def expect_failure(function, *args):
    try:
        function(*args)
    except CheckFailed:
        return
    raise CheckFailed("%s accepted a wrong picture" % function.__name__)


# --- the tool in an X server of its own -------------------------------------

class Live(x.Viewer):
    """quorvane-live FILE [ARGS] in an X server of its own, its window found."""

    def __init__(self, binary, args, title=x.TITLE, env=None):
        self.own_x = x.Xvfb()
        super().__init__(self.own_x, binary, args, env=env, title=title)

    def __enter__(self):
        try:
            self.own_x.__enter__()
            super().__enter__()
            check(self.find_window(timeout=20) is not None,
                  "quorvane-live exited (%s) before its window appeared: %s"
                  % (self.process.returncode, self.output()))
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            super().__exit__()
        finally:
            self.own_x.__exit__()

    def window_process(self):
        """The pid of the process that has the window (the supervisor's child)."""
        with open("/proc/%d/task/%d/children" % (self.pid, self.pid)) as f:
            children = [int(c) for c in f.read().split()]
        check(len(children) == 1, "expected one window process, found %s" % children)
        return children[0]

    def wait_for(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            if predicate(shot):
                return shot
            check(self.alive(), "quorvane-live ended while waiting for %s: %s" % (what, self.output()))
            check(time.monotonic() < deadline, "no %s within %.1f s; it said:\n%s"
                  % (what, timeout, self.output()))
            time.sleep(0.05)

    def wait_said(self, text, timeout):
        deadline = time.monotonic() + timeout
        while text not in self.output():
            check(time.monotonic() < deadline, "quorvane-live did not say %r within %.1f s; it said:\n%s"
                  % (text, timeout, self.output()))
            time.sleep(0.05)

    def drag(self, x0, x1, y=239):
        self.xdotool("mousemove", "--window", self.window, x0, y)
        self.xdotool("mousedown", 1)
        step = -10 if x1 < x0 else 10
        for px in range(x0 + step, x1 + step, step):
            self.xdotool("mousemove", "--window", self.window, px, y)
        self.xdotool("mouseup", 1)


def shows(colour):
    return lambda shot: extent(shot, colour) is not None and not message_shown(shot)


def turn_camera(live, colour=RED):
    """Turns the camera by a drag 300 pixels left; the pictures before and after."""
    head_on = live.wait_for(shows(colour), 10, "the first picture")
    width = extent(head_on, colour)[2] - extent(head_on, colour)[0]
    live.drag(440, 140)
    live.wait_for(lambda s: extent(s, colour) and extent(s, colour)[2] - extent(s, colour)[0] < 0.8 * width,
                  5, "the turned view")
    # Once the motion events are all drawn and the release committed, two
    # pictures in a row show the square alike.
    readings = [None]

    def steady(shot):
        readings.append(extent(shot, colour))
        return readings[-1] == readings[-2]
    time.sleep(0.2)
    turned = live.wait_for(steady, 5, "a steady view")
    check_turned(head_on, turned)
    expect_failure(check_turned, head_on, head_on)  # the check sees a view that did not turn
    return head_on, turned


# --- the tests --------------------------------------------------------------

def test_an_edit_shows_within_two_seconds_with_the_camera_kept(binary, tmp_path):
    path = str(tmp_path / "scene.cpp")
    save(path, scene(RED))
    with Live(binary, [path]) as live:
        head_on, turned = turn_camera(live)
        # A colour, saved in place.
        save(path, scene(BLUE))
        blue = live.wait_for(shows(BLUE), 2.0, "the new colour")
        check_same_view(turned, blue, RED, BLUE)
        expect_failure(check_same_view, head_on, blue, RED, BLUE)  # the check tells a view that moved
        # A shape, saved through a rename: the triangle fills half of its box.
        save_by_rename(path, scene(BLUE, TRIANGLE))
        square = fill_ratio(blue, BLUE)  # less than 1: seen turned, the square is a trapezoid
        triangle = live.wait_for(lambda s: shows(BLUE)(s) and fill_ratio(s, BLUE) < 0.7 * square, 2.0,
                                 "the triangle")
        box, turned_box = extent(triangle, BLUE), extent(turned, RED)
        check(abs((box[2] - box[0]) - (turned_box[2] - turned_box[0])) <= 3,
              "the triangle is not seen from the turned camera: %s against %s" % (box, turned_box))
        check("running the new build" in live.output(), "no word of the reload: %s" % live.output())


# Saves that do not give a scene to run, and the first words the terminal
# says of each: the window shows the same over the last good scene, which
# runs on.
BROKEN = [
    ("syntax error", scene(RED).replace((SQUARE % COLOURS[RED]), (SQUARE % COLOURS[RED])[:-1]),
     "quorvane-live: scene.cpp:10: expected "),
    ("undefined function", scene(RED, before="    void helper(); helper();"),
     "quorvane-live: the new build: undefined symbol (anonymous namespace)::helper() (declared but defined "
     "nowhere?)"),
    ("main throws", scene(RED, main='    throw std::runtime_error("no config");'),
     "quorvane-live: the new build: main threw std::runtime_error: no config"),
    ("main without startViewer", scene(RED).replace("return startViewer(argc, argv, drawScene);", "return 0;"),
     "quorvane-live: the new build: main returned without calling startViewer"),
    ("a camera that sees nothing", scene(RED, main="    ViewerOptions options; options.fieldOfView = 0;",
                                         options=", options"),
     "quorvane-live: the new build: startViewer was given a fieldOfView of 0 degrees"),
]


@pytest.mark.parametrize("name,text,said", BROKEN, ids=[b[0] for b in BROKEN])
def test_a_broken_save_shows_why_over_the_running_scene_and_a_fix_the_new(binary, tmp_path, name, text, said):
    path = str(tmp_path / "scene.cpp")
    save(path, scene(BLUE))
    with Live(binary, [path]) as live:
        window = live.window
        _, turned = turn_camera(live, BLUE)
        save(path, text)
        broken = live.wait_for(message_shown, 3, "the message")
        expect_failure(lambda s: check(message_shown(s), "no message"), turned)  # no box on a good picture
        # The old scene runs on under the message, from the same camera.
        check_same_view(turned, broken, BLUE, BLUE)
        live.wait_said(said, 2)
        save(path, scene(GREEN))
        fixed = live.wait_for(shows(GREEN), 3, "the fixed scene")
        check_same_view(turned, fixed, BLUE, GREEN)
        check(live.window == window and live.find_window() == window, "the window was replaced")


# What breaks, as the scene's code; what the window and the terminal say.
FAILURES = [
    ("throw", '    if (frameNumber() > 0) throw std::runtime_error("out of lives");',
     "your scene threw std::runtime_error: out of lives"),
    ("null pointer", "    if (frameNumber() > 0) *static_cast<volatile int*>(nullptr) = 1;",
     "your scene crashed with a segmentation fault (SIGSEGV) at address 0x0, in "
     "(anonymous namespace)::drawScene() at scene.cpp:9"),
    ("assert", "    assert(frameNumber() < 0);",
     "your scene ended with an abort (SIGABRT: an assert that failed, or std::terminate)"),
    ("division by zero", "    static volatile int zero = 0; if (frameNumber() > 0) zero = 7 / zero;",
     "your scene crashed with an arithmetic fault (SIGFPE"),
    ("throw in the overlay", '    beginOverlay(); if (frameNumber() > 0) throw std::runtime_error("in the overlay");',
     "your scene threw std::runtime_error: in the overlay"),
]


@pytest.mark.parametrize("name,code,said", FAILURES, ids=[f[0] for f in FAILURES])
def test_a_scene_that_fails_after_a_reload_shows_why_and_waits(binary, tmp_path, name, code, said):
    path = str(tmp_path / "scene.cpp")
    save(path, scene(BLUE))
    with Live(binary, [path]) as live:
        good = live.wait_for(shows(BLUE), 10, "the first picture")
        save(path, scene(RED, before=code))
        failed = live.wait_for(message_shown, 3, "the message")
        live.wait_said(said, 2)
        # The last good picture under the message: the blue square, not the red.
        check(extent(failed, RED) is None, "the failed scene's picture is shown")
        box, was = extent(failed, BLUE), extent(good, BLUE)
        check(box and abs(box[2] - was[2]) <= 2 and abs(box[3] - was[3]) <= 2,
              "not the last good picture: %s against %s" % (box, was))
        time.sleep(0.3)
        check(live.alive() and live.output().count(said) == 1, "it did not wait for the next save:\n%s"
              % live.output())
        # The new build failed in its first frame: the terminal does not call it running.
        check("running the new build" not in live.output(), "a failed build said to run:\n%s" % live.output())
        # The failure ended what the scene had begun (an overlay, pushed
        # matrices): no mistake of the scene's is reported for it.
        check("toolkit.md#" not in live.output(), "a mistake reported after the failure:\n%s" % live.output())
        save(path, scene(GREEN))
        live.wait_for(shows(GREEN), 3, "the fixed scene")


@pytest.mark.parametrize("wheel", [False, True], ids=["turned", "turned and zoomed"])
def test_a_scene_that_ends_the_process_is_reported_and_a_save_opens_the_window_again(binary, tmp_path, wheel):
    path = str(tmp_path / "scene.cpp")
    # The wheel zooms with options only.
    with_options = {"main": "    ViewerOptions options;", "options": ", options"} if wheel else {}
    save(path, scene(RED, **with_options))
    with Live(binary, [path]) as live:
        _, turned = turn_camera(live)
        if wheel:
            before = extent(turned, RED)
            for _ in range(2):
                live.xdotool("mousemove", "--window", live.window, 320, 240, "click", 4)
            turned = live.wait_for(lambda s: shows(RED)(s) and extent(s, RED)[3] - extent(s, RED)[1] >
                                   1.15 * (before[3] - before[1]), 3, "the zoomed view")
            time.sleep(0.2)
            turned = live.shot()
        save(path, scene(BLUE, before="    if (frameNumber() > 0) std::_Exit(3);", **with_options))
        live.wait_said("the window's process ended with exit status 3 while the scene ran. Save a fix", 5)
        check(live.alive(), "quorvane-live ended with its window")
        save(path, scene(GREEN, **with_options))
        check(live.find_window(timeout=10), "no window again")  # the old one went with its process
        again = live.wait_for(shows(GREEN), 10, "the fixed scene")
        check_same_view(turned, again, RED, GREEN)  # the camera, its zoom and the size carried over


def test_an_endless_loop_is_reported_and_a_save_starts_the_window_again(binary, tmp_path):
    path = str(tmp_path / "scene.cpp")
    save(path, scene(RED))
    with Live(binary, [path]) as live:
        live.wait_for(shows(RED), 10, "the first picture")
        save(path, scene(RED, before="    static volatile long spin = 0; while (frameNumber() > 0) ++spin;"))
        live.wait_said("the window has drawn no frame for 5 s: is the scene in an endless loop?", 12)
        save(path, scene(GREEN))
        live.wait_said("starting the window again with the saved scene", 5)
        check(live.find_window(timeout=10), "no window again")
        live.wait_for(shows(GREEN), 10, "the fixed scene")


# Without a display the window can never open: the tool says so and ends at
# once, where waiting for saves would wait for ever.
NO_DISPLAY = [
    ("unset", None, [], "there is no display to open the window on (DISPLAY is not set)"),
    ("unreachable", ":97531", [], "the display :97531 cannot be opened"),
    ("named by -display", None, ["-display", ":97531"], "the display :97531 cannot be opened"),
]


@pytest.mark.parametrize("name,display,words,said", NO_DISPLAY, ids=[n[0] for n in NO_DISPLAY])
def test_without_a_display_it_says_so_and_ends(binary, tmp_path, name, display, words, said):
    path = str(tmp_path / "scene.cpp")
    save(path, scene(RED))
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    if display is not None:
        env["DISPLAY"] = display
    try:
        result = subprocess.run([binary, path] + words, env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        raise CheckFailed("quorvane-live still waits after 10 s without a display") from None
    said_text = result.stderr.decode(errors="replace")
    check(result.returncode == 1 and said in said_text, "it ended with %d and said:\n%s" % (result.returncode, said_text))


def test_the_new_builds_options_take_effect_but_not_its_size(binary, tmp_path):
    path = str(tmp_path / "scene.cpp")
    first = "    ViewerOptions options; options.width = 500; options.height = 400;"
    save(path, scene(RED, main=first + ' options.title = "First";', options=", options"))
    with Live(binary, [path], title="First") as live:
        live.wait_for(shows(RED), 10, "the first picture")
        check(live.geometry()[2:] == (500, 400), "not 500 x 400: %s" % (live.geometry(),))
        second = ("    ViewerOptions options; options.width = 800; options.height = 700; options.axes = false;"
                  ' options.title = "Second"; options.background = {0.0f, 0.0f, 0.0f};')
        save(path, scene(RED, main=second, options=", options"))
        dark = live.wait_for(lambda s: s.data[0:3] == b"\0\0\0", 3, "the new background")
        check(live.geometry()[2:] == (500, 400), "the window's size changed: %s" % (live.geometry(),))
        check(x.near(dark.data[3 * (200 * 500 + 250):3 * (200 * 500 + 250) + 3], RED), "no square")
        grey = sum(dark.data[i:i + 3] in x.palette(x.GREY, 6) for i in range(0, len(dark.data), 3))
        check(grey == 0, "%d pixels of the axes' grey with axes off" % grey)
        named = live.x.run("xdotool", "search", "--name", "^Second$").stdout.split()
        check([int(w) for w in named] == [live.window], "the title is not the new one: %s" % named)


def test_a_new_builds_camera_takes_effect_and_the_wheels_zoom_goes_on(binary, tmp_path):
    """The lens and setCamera are the build's, the wheel's zoom the window's:
    it goes on across a save that leaves the lens as it was."""
    path = str(tmp_path / "scene.cpp")

    def lens(colour, field=40, own_camera=""):
        return scene(colour, options=", options",
                     main="    ViewerOptions options; options.fieldOfView = %d;%s" % (field, own_camera))

    def width(shot, colour):
        box = extent(shot, colour)
        return box[2] - box[0] if box else 0

    def about(expected, colour):
        return lambda s: shows(colour)(s) and abs(width(s, colour) - expected) <= 0.03 * expected

    save(path, lens(RED))
    with Live(binary, [path]) as live:
        w0 = width(live.wait_for(shows(RED), 10, "the first picture"), RED)
        for _ in range(3):  # three notches away from you: the eye 0.9 ** 3 as far
            live.xdotool("mousemove", "--window", live.window, 320, 240, "click", 4)
        zoomed = w0 / 0.9 ** 3
        live.wait_for(about(zoomed, RED), 3, "the zoomed square")
        save(path, lens(BLUE))
        live.wait_for(about(zoomed, BLUE), 3, "the new colour still zoomed")
        # A new lens: the square as a fieldOfView of 60 shows it from the options' distance.
        wide = w0 * math.tan(math.radians(20)) / math.tan(math.radians(30))
        save(path, lens(GREEN, 60))
        live.wait_for(about(wide, GREEN), 3, "the wider lens")
        # The build's own camera, twice as near; and the orbit again in a build without it.
        save(path, lens(RED, 60, " setCamera(makePoint3(0, 0, 350), makePoint3(0, 0, 0), makeVector4(0, 1, 0));"))
        live.wait_for(about(2 * wide, RED), 3, "the build's own camera")
        save(path, lens(BLUE, 60))
        live.wait_for(about(wide, BLUE), 3, "the orbit camera again")


# Everything that can keep a library loaded after dlclose, or run its code
# after it: a thread_local and a global with destructors, an inline
# function's static (a GNU unique symbol by default), an atexit handler.
# Their destructors and the handler note themselves in the file argv[1] names.
UNLOAD_SCENE = """#include <quorvane/quorvane.h>
#include <cstdio>
#include <cstdlib>
#include <string>
using namespace quorvane;
namespace {
const char* notes = nullptr;
void note(const char* what) {
    if (FILE* f = std::fopen(notes, "a")) { std::fprintf(f, "%%s\\n", what); std::fclose(f); }
}
struct Noted { std::string name; ~Noted() { note(name.c_str()); } };
thread_local Noted perThread{"thread_local"};
Noted global{"global"};
void atExit() { note("atexit"); }
void drawScene() {
    perThread.name += "";
    fillRectangle(-150, 150, 150, -150, makeColor3(%s));
}
}  // namespace
inline int& frames() { static int count = 0; return count; }
int main(int argc, char** argv) {
    notes = argv[1];
    std::atexit(atExit);
    ++frames();
    return startViewer(argc, argv, drawScene);
}
"""


def open_files(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def scene_libraries(pid):
    with open("/proc/%d/maps" % pid) as f:
        # An unloaded build's file is deleted: one still mapped shows as "(deleted)".
        return sorted({m.group(1) for m in (re.search(r"(/\S*/scene-\d+\.so)( \(deleted\))?$", line) for line in f)
                       if m})


def test_fifty_reloads_unload_every_build_and_keep_files_and_memory_flat(binary, tmp_path):
    path, notes = str(tmp_path / "scene.cpp"), str(tmp_path / "notes.txt")
    colours = [RED, BLUE]
    save(path, UNLOAD_SCENE % COLOURS[RED])
    with Live(binary, [path, notes]) as live:
        live.wait_for(shows(RED), 10, "the first picture")
        pid = live.window_process()
        for reload in range(1, 51):
            colour = colours[reload % 2]
            save(path, UNLOAD_SCENE % COLOURS[colour])
            live.wait_for(shows(colour), 5, "reload %d" % reload)
            loaded = scene_libraries(pid)
            check(len(loaded) == 1, "after reload %d more than one build is loaded: %s" % (reload, loaded))
            if reload == 1:
                files, memory = open_files(pid), resident_kb(pid)
        check(open_files(pid) == files, "open files went from %d to %d" % (files, open_files(pid)))
        check(resident_kb(pid) - memory <= 10 * 1024, "memory went from %d to %d kB" % (memory, resident_kb(pid)))
        check("still loaded" not in live.output(), live.output())
        # Each of the 50 builds replaced ran its destructors and its handler once.
        with open(notes) as f:
            seen = f.read().split()
        for what in ("thread_local", "global", "atexit"):
            check(seen.count(what) == 50, "%s noted %d times in 50 unloads" % (what, seen.count(what)))


KEPT_SCENE = """#include <quorvane/quorvane.h>
#include <cstdio>
using namespace quorvane;
namespace {
int loads = 0;                       // the build's own: starts afresh with every save
int& keptLoads = kept("loads", 0);   // the viewer's: goes on
void drawScene() { fillRectangle(-150, 150, 150, -150, makeColor3(%s)); }
}  // namespace
int main(int argc, char** argv) {
    ++loads;
    ++keptLoads;
    if (FILE* f = std::fopen(argv[1], "a")) { std::fprintf(f, "global=%%d kept=%%d\\n", loads, keptLoads); std::fclose(f); }
    return startViewer(argc, argv, drawScene);
}
"""


def test_a_kept_value_goes_on_across_reloads_where_a_global_starts_afresh(binary, tmp_path):
    path, notes = str(tmp_path / "scene.cpp"), str(tmp_path / "notes.txt")
    save(path, KEPT_SCENE % COLOURS[RED])
    with Live(binary, [path, notes]) as live:
        live.wait_for(shows(RED), 10, "the first picture")
        for colour in (BLUE, GREEN):
            save(path, KEPT_SCENE % COLOURS[colour])
            live.wait_for(shows(colour), 5, "the reload")
    with open(notes) as f:
        lines = f.read().split()
    check(lines == ["global=1", "kept=1", "global=1", "kept=2", "global=1", "kept=3"], "the loads noted: %s" % lines)


# A CMake project of two files, with find_package(Quorvane), as a reader's repository is.
PROJECT_CMAKE = """cmake_minimum_required(VERSION 3.18)
project(live_project CXX)
find_package(Quorvane CONFIG REQUIRED)
add_executable(my_scene main.cpp colour.cpp)
target_link_libraries(my_scene PRIVATE Quorvane::viewer)
"""
PROJECT_MAIN = """#include <quorvane/quorvane.h>
#include "colour.h"
using namespace quorvane;
namespace {
void drawScene() { fillRectangle(-150, 150, 150, -150, squareColour()); }
}  // namespace
int main(int argc, char** argv) { return startViewer(argc, argv, drawScene); }
"""
PROJECT_COLOUR = """#include "colour.h"
quorvane::Color3 squareColour() { return quorvane::makeColor3(%s); }
"""


def test_a_cmake_project_is_built_again_on_a_save_of_any_of_its_files(prefix, tmp_path):
    project = tmp_path / "project"
    project.mkdir()
    (project / "CMakeLists.txt").write_text(PROJECT_CMAKE)
    (project / "main.cpp").write_text(PROJECT_MAIN)
    (project / "colour.h").write_text("#pragma once\n#include <quorvane/quorvane.h>\nquorvane::Color3 squareColour();\n")
    save(str(project / "colour.cpp"), PROJECT_COLOUR % COLOURS[RED])
    env = dict(os.environ, CMAKE_PREFIX_PATH=prefix)
    # It builds as an ordinary program too.
    subprocess.run(["cmake", "-S", str(project), "-B", str(tmp_path / "build")], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=120)
    subprocess.run(["cmake", "--build", str(tmp_path / "build")], check=True, stdout=subprocess.DEVNULL, timeout=300)
    tool = os.path.join(prefix, "bin", "quorvane-live")
    with Live(tool, ["--project", str(project), "my_scene"], env={"CMAKE_PREFIX_PATH": prefix}) as live:
        live.wait_for(shows(RED), 10, "the first picture")
        save(str(project / "colour.cpp"), PROJECT_COLOUR % COLOURS[BLUE])
        live.wait_for(shows(BLUE), 10, "the new colour")
        # A broken header: CMake's build says where, over the last picture.
        (project / "colour.h").write_text("#pragma once\nquorvane::Color3 squareColour()\n")
        live.wait_for(message_shown, 10, "the message")
        live.wait_said("colour.h:", 2)
        (project / "colour.h").write_text("#pragma once\n#include <quorvane/quorvane.h>\nquorvane::Color3 squareColour();\n")
        save(str(project / "colour.cpp"), PROJECT_COLOUR % COLOURS[GREEN])
        live.wait_for(shows(GREEN), 10, "the fixed project")
