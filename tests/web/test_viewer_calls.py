"""Browser tests of what a scene reads and asks for, as the desktop's
tests/e2e/test_scene_input.py checks them under X: held keys and special
keys, fast presses, the pointer in centred units on a zoomed page and at a
device pixel ratio of 2, the left button, keys let go when the focus leaves,
the window options, time on the page's own clock, depth testing and
saveScreenshot's download.

    pytest test_viewer_calls.py::test_calls[CHECK] --web-dir BUILD_WEB --work-dir DIR

The scene tests/e2e/input_scene.cpp prints what it reads (its standard output
is the page's console.log); tests/web/pages/options_scene.cpp draws two
overlapping squares at two depths and saves a frame on 's'.
"""
import argparse
import functools
import os
import shutil
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_browser import expect, open_page, page_args, pictures, run_check  # noqa: E402

INPUT_PAGE = "tests/input_scene.html"
OPTIONS_PAGE = "tests/options_scene.html"
NO_DEPTH_PAGE = "tests/options_scene_no_depth.html"
BACKGROUND, WHITE = (0, 0, 51), (255, 255, 255)
RED, BLUE = (230, 25, 25), (25, 51, 230)


def wait_printed(chromium, line, budget_ms=100):
    """Runs the page until it has printed line (at most 2 s of its time)."""
    for _ in range(20):
        if line in chromium.log:
            return
        chromium.advance(budget_ms)
    expect(False, "the scene never printed %r; it printed %s" % (line, chromium.log))


def check_keys(session, chromium):
    # Held keys, as typed and special, through key-down and key-up alone.
    chromium.key("a", "KeyA", 65, kinds=("keyDown",))
    wait_printed(chromium, "down a")
    chromium.key("a", "KeyA", 65, kinds=("keyUp",))
    chromium.key("", "ArrowLeft", 37, kinds=("keyDown",))
    wait_printed(chromium, "up a")
    wait_printed(chromium, "down Left")
    chromium.key("", "ArrowLeft", 37, kinds=("keyUp",))
    wait_printed(chromium, "up Left")
    # Twenty presses sent at once, far faster than frames: every one counts.
    for _ in range(20):
        chromium.key("x", "KeyX", 88)
    wait_printed(chromium, "presses x 20")
    # A key held for half a second is one press, however the keyboard repeats it.
    chromium.key("x", "KeyX", 88, kinds=("keyDown",))
    for _ in range(5):
        chromium.advance(100)
        chromium.key("x", "KeyX", 88, kinds=("keyDown",), auto_repeat=True)
    chromium.key("x", "KeyX", 88, kinds=("keyUp",))
    wait_printed(chromium, "presses x 21")
    chromium.advance(200)
    expect("presses x 22" not in chromium.log, "a held key counted as several presses: %s" % chromium.log)
    # A key held while the focus leaves the canvas is let go.
    chromium.key("a", "KeyA", 65, kinds=("keyDown",))
    chromium.advance(100)
    expect(chromium.log.count("down a") == 2, "a second hold of a not seen: %s" % chromium.log)
    chromium.evaluate("document.getElementById('canvas').blur()")
    chromium.advance(100)
    expect(chromium.log.count("up a") == 2, "a still held after the focus left: %s" % chromium.log)


def check_pointer(session, chromium):
    # The canvas is the window the scene asked for, shown unstretched.
    box = chromium.canvas_box()
    size = chromium.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    expect(size == [500, 400], "the canvas is %s pixels, not 500 x 400" % size)
    expect(box[2:] == [500, 400], "the canvas is shown at %s CSS pixels, not 500 x 400" % box[2:])
    # The pointer, pressed or not, in centred units; the left button.
    chromium.mouse("mouseMoved", 300, 100, 0)
    chromium.key("p", "KeyP", 80)
    wait_printed(chromium, "mouse 50 99")
    chromium.mouse("mousePressed", 300, 100, 1)
    wait_printed(chromium, "button down")
    chromium.mouse("mouseMoved", 10, 390, 1)
    chromium.key("p", "KeyP", 80)
    wait_printed(chromium, "mouse -240 -191")
    chromium.mouse("mouseReleased", 10, 390, 0)
    wait_printed(chromium, "button up")
    expect([line for line in chromium.log if line.startswith("mouse")] == ["mouse 50 99", "mouse -240 -191"],
           "pointer positions: %s" % chromium.log)


def zoomed(chromium):
    # The page at 150%: every CSS pixel 1.5 device pixels, as the browser's zoom makes it.
    chromium.call("Emulation.setDeviceMetricsOverride", width=1100, height=900, deviceScaleFactor=1.5,
                  mobile=False)


def dense(chromium):
    chromium.call("Emulation.setDeviceMetricsOverride", width=672, height=580, deviceScaleFactor=2, mobile=False)


def disc_extent(picture):
    """The white disc's left, top, right and bottom pixels."""
    xs, ys = [], []
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.pixel(x, y) == WHITE:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def options_shown(picture):
    """What is wrong with a picture of the input scene: its size, its
    colours (the background and the white disc alone: no axes), a disc
    round and in the middle. None if nothing."""
    if (picture.width, picture.height) != (500, 400):
        return "a picture of %d x %d" % (picture.width, picture.height)
    colours = {picture.pixel(x, y) for y in range(0, 400, 2) for x in range(0, 500, 2)}
    if colours - {BACKGROUND, WHITE}:
        return "colours other than the background and the disc: %s" % sorted(colours - {BACKGROUND, WHITE})[:5]
    extent = disc_extent(picture)
    if extent is None:
        return "no disc"
    left, top, right, bottom = extent
    if abs((right - left) - (bottom - top)) > 2 or abs(left + right - 499) > 3 or abs(top + bottom - 399) > 3:
        return "the disc is not round and in the middle: %s" % (extent,)
    return None


def check_options(session, chromium):
    expect(chromium.evaluate("document.title") == "Input test", "page title %r" % chromium.evaluate("document.title"))
    heading = chromium.evaluate("document.getElementById('title').textContent")
    expect(heading == "Input test", "heading %r" % heading)
    # No line on how to orbit: a left drag does not orbit here (the face's
    # page, with it, is the other side: test_browser.py check_console).
    text = chromium.evaluate("document.body.innerText")
    expect("Drag with the left mouse button" not in text, "the page says how to orbit with orbit off: %r" % text)
    before = chromium.canvas_picture()
    problem = options_shown(before)
    expect(problem is None, problem)
    # Orbit off: a drag across the canvas leaves the picture as it was.
    for kind, x, y, buttons in [("mousePressed", 100, 100, 1), ("mouseMoved", 300, 250, 1),
                                ("mouseMoved", 450, 300, 1), ("mouseReleased", 450, 300, 0)]:
        chromium.mouse(kind, x, y, buttons)
    chromium.advance(200)
    after = chromium.canvas_picture()
    expect(after == before, "the picture changed on a drag with orbit off")
    # Negative controls: a squashed disc and a grey line are each told apart.
    squashed = pictures.Picture(500, 400, bytes(
        b for y in range(400) for x in range(500) for b in before.pixel(min(499, 250 + (x - 250) * 5 // 4), y)))
    expect(options_shown(squashed) is not None, "negative control: a squashed disc passed")
    lined = bytearray(before.data)
    lined[3 * 500 * 10:3 * 500 * 11] = bytes((128, 128, 128)) * 500
    expect(options_shown(pictures.Picture(500, 400, bytes(lined))) is not None,
           "negative control: a grey line passed")


def frame_times(chromium):
    """{frame number: elapsedSeconds} from the scene's frame lines."""
    times = {}
    for line in chromium.log:
        if line.startswith("frame "):
            _, frame, seconds = line.split()
            times[int(frame)] = float(seconds)
    return times


def check_time(session, chromium):
    # The page's clock is virtual time: elapsedSeconds follows it exactly,
    # and 50 frames at the viewer's pace of 20 ms take one second of it.
    expect(frame_times(chromium).get(1) == 0.0, "frame 1 at %s" % frame_times(chromium))
    while 150 not in frame_times(chromium):
        frames = chromium.frames()
        chromium.advance(500)
        expect(chromium.frames() > frames, "no frame in 500 ms: %s" % chromium.log)
    times = frame_times(chromium)
    expect(abs(times[150] - times[100] - 1.0) <= 0.021, "frames 100 to 150 took %.3f s" % (times[150] - times[100]))
    page_ms = chromium.evaluate("performance.now()")
    frames = chromium.frames()
    chromium.advance(1000)
    expect(abs(chromium.frames() - frames - 50) <= 1, "%d frames in 1000 ms of page time"
           % (chromium.frames() - frames))
    expect(abs(chromium.evaluate("performance.now()") - page_ms - 1000) < 50, "the page's clock ran on its own")


def overlap_colour(chromium):
    """RED, BLUE or what else is at the middle of the squares' overlap."""
    colour = chromium.canvas_picture().pixel(320, 240)
    for known in (RED, BLUE):
        if all(abs(a - b) <= 2 for a, b in zip(colour, known)):
            return known
    return colour


def check_depth(session, chromium):
    # The red square is the nearer: with the depth test it covers the blue one
    # whichever is drawn first.
    first = overlap_colour(chromium)
    chromium.key("o", "KeyO", 79)
    chromium.advance(100)
    second = overlap_colour(chromium)
    expect((first, second) == (RED, RED), "the overlap is %s, then %s after the order swapped" % (first, second))


def check_no_depth(session, chromium):
    # Negative control of check_depth: without the depth test the last drawn shows.
    first = overlap_colour(chromium)
    chromium.key("o", "KeyO", 79)
    chromium.advance(100)
    second = overlap_colour(chromium)
    expect((first, second) == (BLUE, RED), "without depth the overlap is %s, then %s" % (first, second))


def allow_downloads(session):
    folder = os.path.join(session.args.work_dir, "downloads-%s" % session.args.check)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

    def setup(chromium):
        chromium.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
    return folder, setup


def check_screenshot(session, chromium, folder):
    # The bar grows every frame until 's': the download is that frame, and
    # every later frame is the same.
    earlier = chromium.canvas_picture()
    chromium.key("s", "KeyS", 83)
    chromium.advance(200)
    path = os.path.join(folder, "options.png")
    deadline = time.monotonic() + 15
    while not os.path.exists(path) and time.monotonic() < deadline:
        chromium.evaluate("0")
        time.sleep(0.1)
    expect(os.listdir(folder) == ["options.png"], "downloads: %s" % os.listdir(folder))
    saved = pictures.read(path)
    later = chromium.canvas_picture()
    expect((saved.width, saved.height) == (640, 480), "the download is %d x %d" % (saved.width, saved.height))
    expect(saved == later, "the download differs from the canvas's frame")
    # Negative control: an earlier frame, one bar shorter, is told apart.
    expect(saved != earlier, "negative control: the frame before 's' passed as the saved one")


CHECKS = {
    # name: page, set-up before the page opens, check
    "Keys": (INPUT_PAGE, None, check_keys),
    "Pointer": (INPUT_PAGE, None, check_pointer),
    "PointerZoom150": (INPUT_PAGE, zoomed, check_pointer),
    "PointerPixelRatio2": (INPUT_PAGE, dense, check_pointer),
    "Options": (INPUT_PAGE, None, check_options),
    "Time": (INPUT_PAGE, None, check_time),
    "Depth": (OPTIONS_PAGE, None, check_depth),
    "NoDepth": (NO_DEPTH_PAGE, None, check_no_depth),
    "Screenshot": (OPTIONS_PAGE, None, None),
}


@pytest.mark.parametrize("name", sorted(CHECKS))
def test_calls(name, request):
    page, setup, check = CHECKS[name]
    session = argparse.Namespace(args=page_args(request, page, name, ("web_dir", "work_dir")))
    if name == "Screenshot":
        folder, setup = allow_downloads(session)
        check = functools.partial(check_screenshot, folder=folder)
    server, chromium = open_page(session, page, 300, setup)
    run_check(session, server, chromium, check)
