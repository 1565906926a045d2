"""Browser tests: the web build's pages in headless Chromium, served over HTTP
from 127.0.0.1, compared with the desktop's pictures of the same frames drawn
into Mesa by web_reference.

    pytest test_browser.py::test_page[CHECK] --web-dir BUILD_WEB --reference WEB_REFERENCE --work-dir DIR

Frames are counted in the page (each frame starts with one clear) and the page
runs on virtual time, so the desktop picture of the same frame is known.

Tolerance: pictures match when at most 0.1% of the canvas (307 pixels) in
either picture has no pixel within one pixel of it in the other whose channels
are all within 8 of its own. Edges may fall one pixel apart and colours be
rounded differently; a face that has moved by one frame's step, a camera that
has not turned, or a blank canvas differ in thousands of pixels.

Every check also shows that it fails on a wrong picture (a negative control),
and that the page logged no error.
"""
import argparse
import os
import subprocess
import sys
import time

import pytest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import browser  # noqa: E402
import pictures  # noqa: E402

WIDTH, HEIGHT = 640, 480
CHANNEL_TOLERANCE = 8
MAX_UNMATCHED = WIDTH * HEIGHT // 1000
TITLE = "Quorvane - Computer Science"


class CheckFailed(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def unmatched(a, b):
    """Pixels of a with no pixel of b within one pixel and CHANNEL_TOLERANCE."""
    count = 0
    stride = 3 * a.width
    for y in range(a.height):
        row_a = a.data[y * stride:(y + 1) * stride]
        if row_a == b.data[y * stride:(y + 1) * stride]:
            continue
        for x in range(a.width):
            p = row_a[3 * x:3 * x + 3]
            found = False
            for yy in (y, y - 1, y + 1):
                if found or not 0 <= yy < b.height:
                    continue
                for xx in (x, x - 1, x + 1):
                    if 0 <= xx < b.width:
                        q = b.pixel(xx, yy)
                        if (abs(p[0] - q[0]) <= CHANNEL_TOLERANCE and abs(p[1] - q[1]) <= CHANNEL_TOLERANCE
                                and abs(p[2] - q[2]) <= CHANNEL_TOLERANCE):
                            found = True
                            break
            if not found:
                count += 1
    return count


def matches(a, b):
    return unmatched(a, b) <= MAX_UNMATCHED and unmatched(b, a) <= MAX_UNMATCHED


def blank_picture():
    """The canvas with the clear colour alone."""
    return pictures.Picture.filled(WIDTH, HEIGHT, (230, 230, 255))


class Session:
    def __init__(self, args):
        self.args = args
        self.references = 0

    def reference(self, scene, *steps):
        """The desktop's picture after the steps (see reference.cpp)."""
        self.references += 1
        path = os.path.join(self.args.work_dir, "reference-%s-%d.ppm" % (self.args.check, self.references))
        subprocess.run([self.args.reference, scene, path] + list(steps), check=True)
        return pictures.read(path)

    def save(self, picture, name):
        path = os.path.join(self.args.work_dir, "web-%s-%s.ppm" % (self.args.check, name))
        picture.save(path)
        return path

    def expect_match(self, web, name, right, wrongs):
        """web matches the right picture and none of the wrong ones."""
        path = self.save(web, name)
        expect(matches(web, right), "%s: the page (%s) differs from the desktop picture: %d and %d "
               "pixels unmatched" % (name, path, unmatched(web, right), unmatched(right, web)))
        for label, wrong in wrongs:
            expect(not matches(web, wrong), "%s: negative control: the picture also passes as %s"
                   % (name, label))



def page_args(request, page, check_name, names=("web_dir", "reference", "work_dir")):
    """The command line's folders for the check of one page; fails the test
    when one is missing or the page is not built."""
    flags = ["--" + n.replace("_", "-") for n in names]
    args = argparse.Namespace(**{n: request.config.getoption(f) for n, f in zip(names, flags)})
    if not all(vars(args).values()):
        pytest.fail("%s are needed" % ", ".join(flags))
    args.check = check_name
    if not os.path.exists(os.path.join(args.web_dir, page)):
        pytest.fail("%s is not built: run scripts/test.sh, or emcmake cmake -B %s -DQUORVANE_TESTS=ON and build it"
                    % (os.path.join(args.web_dir, page), args.web_dir))
    return args


def run_check(session, server, chromium, check):
    """check(session, chromium), then no console error; the page is closed either way."""
    try:
        check(session, chromium)
        expect(chromium.errors == [], "errors in the console: %s" % chromium.errors)
    finally:
        chromium.close()
        server.stop()

def open_page(session, page, budget_ms, setup=None, flags=()):
    """Serves the web build and opens page in a new Chromium (with more
    command-line flags if given), after setup(chromium) if given; it runs for
    budget_ms of virtual time, or with budget_ms None in real time until it
    has drawn a few frames."""
    server = browser.Server(session.args.web_dir)
    try:
        chromium = browser.Browser(flags)
    except Exception:
        server.stop()
        raise
    try:
        if setup:
            setup(chromium)
        if budget_ms is None:
            chromium.call("Emulation.setFocusEmulationEnabled", enabled=True)
            chromium.call("Page.addScriptToEvaluateOnNewDocument", source=browser.PAGE_PROBE)
            chromium.call("Page.navigate", url=server.url + page)
            deadline = time.time() + 30
            while not (chromium.frames() or 0) > 2 and time.time() < deadline:
                time.sleep(0.1)
        else:
            chromium.open(server.url + page, budget_ms)
    except Exception:
        chromium.close()
        server.stop()
        raise
    return server, chromium


def check_first_frames(session, chromium):
    frames = chromium.frames()
    expect(frames >= 2, "only %s frames in the first 300 ms" % frames)
    web = chromium.canvas_picture()
    session.expect_match(web, "first-frames", session.reference("face", "frames=%d" % frames), [
        ("a later frame", session.reference("face", "frames=%d" % (frames + 6))),
        ("the clear colour alone", blank_picture()),
    ])


def check_face_moves(session, chromium):
    first_frames = chromium.frames()
    first = chromium.canvas_picture()
    chromium.advance(400)
    later_frames = chromium.frames()
    later = chromium.canvas_picture()
    expect(later_frames > first_frames, "no frame in 400 ms")
    first_reference = session.reference("face", "frames=%d" % first_frames)
    later_reference = session.reference("face", "frames=%d" % later_frames)
    expect(not matches(first_reference, later_reference),
           "the face is at the same height after frames %d and %d; pick other times"
           % (first_frames, later_frames))
    session.expect_match(first, "first", first_reference, [("the later frame", later_reference)])
    session.expect_match(later, "later", later_reference, [("the first frame", first_reference)])
    expect(not matches(first, later), "the face did not move between the two times")
    # Negative control: two pictures of the same frame pass as not moved.
    expect(matches(first, first_reference), "negative control: the same frame twice counts as moved")


def check_drag(session, chromium):
    before = chromium.frames()
    # 100 pixels to the right in one move: azimuth -0.3, the eye toward -X.
    chromium.mouse("mousePressed", 220, 240, 1)
    chromium.mouse("mouseMoved", 320, 240, 1)
    chromium.mouse("mouseReleased", 320, 240, 0)
    # Timer frames may come between the events: a frame while pressed or
    # dragging shows the same view, so only the number of frames after the
    # release and the move's own frame matter.
    chromium.advance(200)
    frames = chromium.frames()
    after_events = before + 1
    web = chromium.canvas_picture()
    dragged = session.reference("face", "frames=%d" % before, "press=220,240", "move=320,240", "release",
                                "frames=%d" % (frames - after_events))
    session.expect_match(web, "after-release", dragged, [
        ("the view without the drag", session.reference("face", "frames=%d" % frames)),
    ])
    # The view stays where the drag left it.
    chromium.advance(200)
    frames_later = chromium.frames()
    session.expect_match(chromium.canvas_picture(), "later", session.reference(
        "face", "frames=%d" % before, "press=220,240", "move=320,240", "release",
        "frames=%d" % (frames_later - after_events)), [
        ("the view without the drag", session.reference("face", "frames=%d" % frames_later)),
    ])


def check_keys(session, chromium):
    # The pinwheel turns 3 degrees a frame; space stops it and starts it again.
    def turning(a, b):
        return not matches(a, b)

    a = chromium.canvas_picture()
    chromium.advance(100)
    b = chromium.canvas_picture()
    # Also the negative control of the stillness check below: on a turning
    # pinwheel it fails.
    expect(turning(a, b), "the pinwheel does not turn before any key")
    chromium.key(" ", "Space", 32)
    chromium.advance(100)
    frames = chromium.frames()
    c = chromium.canvas_picture()
    chromium.advance(200)
    expect(chromium.frames() > frames, "no frame in 200 ms")
    d = chromium.canvas_picture()
    expect(not turning(c, d), "the pinwheel still turns after space")
    chromium.key(" ", "Space", 32)
    chromium.advance(100)
    e = chromium.canvas_picture()
    expect(turning(d, e), "the pinwheel does not turn again after a second space")


def check_lit_mesh(session, chromium):
    # The cube turns a little each frame; it is lit and coloured with glColor
    # under GL_COLOR_MATERIAL, its faces each with one normal.
    frames = chromium.frames()
    web = chromium.canvas_picture()
    session.expect_match(web, "lit-mesh", session.reference("lit-mesh", "frames=%d" % frames), [
        ("a later frame", session.reference("lit-mesh", "frames=%d" % (frames + 10))),
        ("the face", session.reference("face", "frames=%d" % frames)),
        ("the clear colour alone", blank_picture()),
    ])


def check_lit_spheres(session, chromium):
    # A point light at the sun's centre, a directional and a spot light,
    # emission, specular highlights, flat and smooth shading, GL_COLOR_MATERIAL
    # and scaled normals: the planets turn 3 degrees a frame.
    frames = chromium.frames()
    web = chromium.canvas_picture()
    session.expect_match(web, "lit-spheres", session.reference("lit-spheres", "frames=%d" % frames), [
        ("a later frame", session.reference("lit-spheres", "frames=%d" % (frames + 2))),
        ("the clear colour alone", blank_picture()),
    ])


def check_primitives(session, chromium):
    # Every kind of primitive, cut into triangles and lines by the layer, with
    # back faces culled and flat shading (tests/web/pages/primitives.cpp):
    # it turns 2 degrees a frame.
    frames = chromium.frames()
    web = chromium.canvas_picture()
    session.expect_match(web, "primitives", session.reference("primitives", "frames=%d" % frames), [
        ("a later frame", session.reference("primitives", "frames=%d" % (frames + 2))),
        ("the clear colour alone", blank_picture()),
    ])


def check_scoreboard(session, chromium):
    # Text in the stroke font; the frame number slides 4 units a frame, so
    # pictures 10 frames apart differ in the text alone (by about 500 pixels
    # each way, twice what the comparison tolerates).
    frames = chromium.frames()
    web = chromium.canvas_picture()
    session.expect_match(web, "scoreboard", session.reference("scoreboard", "frames=%d" % frames), [
        ("the counter 10 frames on", session.reference("scoreboard", "frames=%d" % (frames + 10))),
        ("the face", session.reference("face", "frames=%d" % frames)),
        ("the clear colour alone", blank_picture()),
    ])


def check_sketch_calls(session, chromium):
    # The toolkit's sketch calls (pages/sketch_calls.cpp): lit one-call shapes
    # turned 3 degrees a frame, and 1,500 points from the random generator
    # seeded with the frame's number, so the next frame's points are others
    # and a generator giving other numbers in the browser fails the match.
    frames = chromium.frames()
    web = chromium.canvas_picture()
    session.expect_match(web, "sketch-calls", session.reference("sketch-calls", "frames=%d" % frames), [
        ("the next frame", session.reference("sketch-calls", "frames=%d" % (frames + 1))),
        ("the face", session.reference("face", "frames=%d" % frames)),
        ("the clear colour alone", blank_picture()),
    ])


def stops_with(text):
    """The scene (tests/web/pages/stops.cpp) goes wrong in frame 5: the page
    says so on its status line and once in the console, and draws no frame
    after it, whatever input comes."""
    def check(session, chromium):
        status = chromium.evaluate("document.getElementById('status').textContent")
        expect(status == text, "status line %r, not %r" % (status, text))
        expect(chromium.frames() == 5, "%s frames drawn before the stop in frame 5" % chromium.frames())
        last = chromium.canvas_picture()
        chromium.mouse("mousePressed", 220, 240, 1)
        chromium.mouse("mouseMoved", 320, 240, 1)
        chromium.mouse("mouseReleased", 320, 240, 0)
        chromium.key(" ", "Space", 32)
        chromium.advance(300)
        expect(chromium.frames() == 5, "frames drawn after the stop: %d" % (chromium.frames() - 5))
        expect(matches(chromium.canvas_picture(), last), "the canvas changed after the stop")
        expect(not matches(last, blank_picture()), "the last frame is not on the canvas")
        console = "console.error: " + text
        if text.endswith("exit status 0."):
            console = None
        expect(chromium.errors == ([console] if console else []), "console: %s" % chromium.errors)
        chromium.errors.clear()
    return check


def check_console(session, chromium):
    expect(chromium.evaluate("document.title") == TITLE, "page title %r" % chromium.evaluate("document.title"))
    expect(chromium.evaluate("document.getElementById('title').textContent") == TITLE, "no heading")
    size = chromium.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    expect(size == [WIDTH, HEIGHT], "canvas %s" % size)
    box = chromium.canvas_box()
    expect(box[2:] == [WIDTH, HEIGHT], "canvas shown at %s" % box[2:])
    text = chromium.evaluate("document.body.innerText")
    expect("Drag with the left mouse button to orbit" in text, "no line on how to orbit: %r" % text)
    chromium.advance(500)
    expect(chromium.errors == [], "errors in the console: %s" % chromium.errors)
    # Negative control: an error and an uncaught exception are both noticed.
    chromium.evaluate("console.error('negative control'); setTimeout(function() { throw new Error('thrown'); }, 1);")
    chromium.advance(10)
    expect(len(chromium.errors) == 2, "negative control: errors seen: %s" % chromium.errors)
    chromium.errors.clear()


CHECKS = {
    "FirstFrames": ("index.html", 300, check_first_frames),
    "FaceMoves": ("index.html", 300, check_face_moves),
    "Drag": ("index.html", 300, check_drag),
    "Keys": ("examples/your_scene/your_scene.html", 300, check_keys),
    "LitMesh": ("examples/lit_mesh.html", 300, check_lit_mesh),
    "LitSpheres": ("tests/lit_spheres.html", 300, check_lit_spheres),
    "Primitives": ("tests/primitives.html", 300, check_primitives),
    "Throws": ("tests/throws.html", 300, stops_with(
        "quorvane: frame 5: your scene threw std::runtime_error: the moon left its orbit. The page has stopped.")),
    "ThrowsValue": ("tests/throws_value.html", 300, stops_with(
        "quorvane: frame 5: your scene threw a value of type int, which is not a std::exception and carries no "
        "message. The page has stopped.")),
    "Exits": ("tests/exits.html", 300, stops_with("quorvane: frame 5: the scene ended with exit status 3.")),
    "Scoreboard": ("examples/scoreboard.html", 300, check_scoreboard),
    "SketchCalls": ("tests/sketch_calls.html", 300, check_sketch_calls),
    "Console": ("index.html", 300, check_console),
}


@pytest.mark.parametrize("name", sorted(CHECKS))
def test_page(name, request):
    page, budget, check = CHECKS[name]
    session = Session(page_args(request, page, name))
    server, chromium = open_page(session, page, budget)
    run_check(session, server, chromium, check)
