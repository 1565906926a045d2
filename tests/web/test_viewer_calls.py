"""Browser tests of what a scene reads and asks for, as the desktop's
tests/e2e/test_scene_input.py and test_pointer.py check them under X: held
keys and special keys, fast presses, the pointer in centred units on a
zoomed page and at a device pixel ratio of 2, the left button, keys let go
when the focus leaves, the window options, time on the page's own clock,
depth testing and saveScreenshot's download; the wheel's steps and zoom
(whole notches, small turns added up, the page not scrolled under the
canvas), clicks, the ray through the pointer to the desktop's bits and the
overlay's point on the pointer's pixel.

    pytest test_viewer_calls.py::test_calls[CHECK] --web-dir BUILD_WEB --work-dir DIR

The scene tests/e2e/input_scene.cpp prints what it reads (its standard output
is the page's console.log); tests/web/pages/options_scene.cpp draws two
overlapping squares at two depths and saves a frame on 's';
tests/e2e/pointer_scene.cpp prints the wheel, clicks and rays (the desktop's
off-screen recording of it, with --record and --viewer, gives the bits the
page's ray must have).
"""
import argparse
import functools
import os
import shutil
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from test_browser import expect, open_page, page_args, pictures, run_check  # noqa: E402
import test_pointer  # noqa: E402

INPUT_PAGE = "tests/input_scene.html"
POINTER_PAGE = "tests/pointer_scene.html"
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


def wheel_total(chromium):
    return sum(int(line.split()[1]) for line in chromium.log if line.startswith("wheel"))


def wait_wheel(chromium, total):
    for _ in range(20):
        if wheel_total(chromium) == total:
            return
        chromium.advance(100)
    expect(False, "the wheel's steps came to %d, not %d: %s" % (wheel_total(chromium), total, chromium.log))


def short_page(chromium):
    # A viewport shorter than the page, so that a wheel could scroll it.
    chromium.call("Emulation.setDeviceMetricsOverride", width=900, height=420, deviceScaleFactor=1, mobile=False)


def check_wheel(session, chromium):
    # Three notches away from the user, one by one: three steps, the eye where
    # the desktop's three steps put it, to the bit.
    for _ in range(3):
        chromium.wheel(320, 240, -120)
        chromium.advance(60)
    wait_wheel(chromium, 3)
    eyes = [line.split()[3:6] for line in chromium.log if line.startswith("wheel")]
    expect([test_pointer.as_float(z) for _, _, z in eyes][-1] == test_pointer.distance_after(3),
           "the eye after three steps: %s" % eyes)
    # Small turns, as a touchpad makes them, add up: three of 40 pixels
    # toward the user are one step (the browser calls every event the
    # protocol sends a notch, so these are the page's own, at the canvas's middle).
    chromium.evaluate(
        "(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect();"
        "for(var i=0;i<3;++i)c.dispatchEvent(new WheelEvent('wheel',{deltaY:40,deltaMode:0,cancelable:true,"
        "clientX:r.left+320,clientY:r.top+240}));})()")
    wait_wheel(chromium, 2)
    chromium.advance(200)
    expect(wheel_total(chromium) == 2, "small turns made more than a step: %s" % chromium.log)
    eye = [line.split()[5] for line in chromium.log if line.startswith("wheel")][-1]
    expect(test_pointer.as_float(eye) == test_pointer.distance_after(2), "the eye after 2 steps: %s" % eye)
    # A notch toward the user over the canvas is a step and scrolls nothing;
    # beside the canvas it scrolls the page by the notch, and the scene gets
    # no step. Scrolling takes real time, not the page's: it is waited for.
    chromium.wheel(320, 240, 120)
    wait_wheel(chromium, 1)
    for _ in range(10):
        chromium.advance(50)
        time.sleep(0.1)
    expect(chromium.evaluate("window.scrollY") == 0, "the page scrolled under the canvas")
    chromium.wheel(780, 100, 120, on_page=True)
    for _ in range(30):
        if chromium.evaluate("window.scrollY") > 0:
            break
        chromium.advance(50)
        time.sleep(0.1)
    chromium.advance(100)
    time.sleep(0.3)
    expect(chromium.evaluate("window.scrollY") == 120, "the page scrolled %s, not one notch's 120 (negative "
           "control, and the canvas's notch not scrolling it)" % chromium.evaluate("window.scrollY"))
    expect(wheel_total(chromium) == 1, "a wheel outside the canvas reached the scene: %s" % chromium.log)


def check_clicks(session, chromium):
    # A press and a release at one place, and 2 pixels apart: clicks; a drag
    # out and back: none.
    for kind, x, y, buttons in [("mouseMoved", 200, 150, 0), ("mousePressed", 200, 150, 1),
                                ("mouseReleased", 200, 150, 0)]:
        chromium.mouse(kind, x, y, buttons)
    wait_printed(chromium, "click left")
    for kind, x, y, buttons in [("mousePressed", 200, 150, 1), ("mouseMoved", 202, 150, 1),
                                ("mouseReleased", 202, 150, 0)]:
        chromium.mouse(kind, x, y, buttons)
    chromium.advance(200)
    expect(chromium.log.count("click left") == 2, "a release 2 pixels away is no click: %s" % chromium.log)
    for kind, x, y, buttons in [("mousePressed", 100, 100, 1), ("mouseMoved", 130, 120, 1),
                                ("mouseMoved", 100, 100, 1), ("mouseReleased", 100, 100, 0)]:
        chromium.mouse(kind, x, y, buttons)
        chromium.advance(40)
    chromium.advance(200)
    expect(chromium.log.count("click left") == 2, "a drag counted as a click: %s" % chromium.log)


def check_ray(session, chromium):
    # Three steps in and one out, the pointer at 500, 100, r: the ray and its
    # hit are the desktop's bits for the same camera and pointer.
    for delta in (-120, -120, -120, 120):
        chromium.wheel(320, 240, delta)
        chromium.advance(60)
    wait_wheel(chromium, 2)
    chromium.mouse("mouseMoved", 500, 100, 0)
    chromium.advance(60)
    chromium.key("r", "KeyR", 82)
    for _ in range(20):
        if any(line.startswith("hit") for line in chromium.log):
            break
        chromium.advance(100)
    ours = [line for line in chromium.log if line.startswith(("ray", "hit"))]
    desktop, _ = test_pointer.recorded(session.args.record, session.args.viewer, test_pointer.RAY_SCRIPT)
    theirs = [line for line in desktop if line.startswith(("ray", "hit"))]
    expect(len(theirs) == 2 and ours == theirs, "in the page %s, on the desktop %s" % (ours, theirs))
    # The overlay's point on that pixel alone.
    picture = chromium.canvas_picture()
    expect(picture.pixel(500, 100) == (255, 0, 255), "pixel 500, 100 is %s" % (picture.pixel(500, 100),))
    around = [picture.pixel(500 + dx, 100 + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
    expect((255, 0, 255) not in around, "the point is more than a pixel: %s" % around)
    # After endOverlay, lines in the colour it found current: the page's GL answers it.
    test_pointer.check_upright_lines(picture, test_pointer.distance_after(2), "in the page")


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
    "Wheel": (POINTER_PAGE, short_page, check_wheel),
    "Clicks": (POINTER_PAGE, None, check_clicks),
    "Ray": (POINTER_PAGE, None, check_ray),
}


@pytest.mark.parametrize("name", sorted(CHECKS))
def test_calls(name, request):
    page, setup, check = CHECKS[name]
    names = ("web_dir", "work_dir", "record", "viewer") if name == "Ray" else ("web_dir", "work_dir")
    session = argparse.Namespace(args=page_args(request, page, name, names))
    if name == "Screenshot":
        folder, setup = allow_downloads(session)
        check = functools.partial(check_screenshot, folder=folder)
    server, chromium = open_page(session, page, 300, setup)
    run_check(session, server, chromium, check)
