"""Browser tests of input on the viewer's page, as a person gives it: drags
that start off the canvas or leave it, keyboard focus, keys that would scroll
the page, a zoomed page and a high-density screen, keys held while the focus
leaves.

    pytest test_input.py::test_input[CHECK] --web-dir BUILD_WEB --reference WEB_REFERENCE --work-dir DIR

Pictures are compared with the desktop's as in test_browser.py; each check
also shows that it fails on what the page did before (a negative control).
"""
import os
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_browser import Session, expect, matches, open_page, page_args, run_check  # noqa: E402


def drag(chromium, points):
    """Press at the first point, move through the others, release at the last."""
    chromium.mouse("mousePressed", points[0][0], points[0][1], 1)
    for x, y in points[1:]:
        chromium.mouse("mouseMoved", x, y, 1)
    chromium.mouse("mouseReleased", points[-1][0], points[-1][1], 0)


def check_drag_from_heading(session, chromium):
    # Pressed on the heading above the canvas, dragged across it, released on
    # it; then pressed on the line below it and dragged up onto it.
    before = chromium.frames()
    drag(chromium, [(100, -20), (250, 200), (400, 300)])
    chromium.advance(100)
    drag(chromium, [(300, 500), (300, 300), (200, 250)])
    chromium.advance(100)
    frames = chromium.frames()
    still = session.reference("face", "frames=%d" % frames)
    web = chromium.canvas_picture()
    # What the page did before: the moves orbited as if pressed on the canvas.
    orbited = session.reference("face", "frames=%d" % before, "press=100,-20", "move=250,200", "move=400,300",
                                "release", "frames=%d" % (frames - before - 2))
    session.expect_match(web, "from-heading", still, [("the orbited view", orbited)])


def check_drag_leaves_canvas(session, chromium):
    # Pressed on the canvas, dragged off its lower edge and along below it,
    # released there; then the pointer comes back with no button held.
    before = chromium.frames()
    drag(chromium, [(220, 240), (320, 500), (420, 510)])
    chromium.mouse("mouseMoved", 300, 200, 0)
    chromium.advance(200)
    frames = chromium.frames()
    moves = 2  # each move while the button is held draws a frame at once
    web = chromium.canvas_picture()
    dragged = session.reference("face", "frames=%d" % before, "press=220,240", "move=320,500", "move=420,510",
                                "release", "frames=%d" % (frames - before - moves))
    session.expect_match(web, "leaves", dragged, [
        ("the view without the drag", session.reference("face", "frames=%d" % frames)),
        ("the drag cut off where it left the canvas", session.reference(
            "face", "frames=%d" % before, "press=220,240", "move=320,480", "release",
            "frames=%d" % (frames - before - 1))),
    ])


def turning(chromium):
    a = chromium.canvas_picture()
    chromium.advance(100)
    return not matches(a, chromium.canvas_picture())


def check_focus_on_click(session, chromium):
    # The pinwheel (examples/your_scene) stops and starts on space.
    expect(chromium.evaluate("document.activeElement.id") == "canvas", "the canvas has no focus when the page opens")
    chromium.evaluate("document.getElementById('canvas').blur()")
    chromium.key(" ", "Space", 32)
    chromium.advance(100)
    expect(turning(chromium), "space stopped the pinwheel while the canvas had no focus")
    chromium.mouse("mousePressed", 500, 400, 1)
    chromium.mouse("mouseReleased", 500, 400, 0)
    chromium.advance(50)
    expect(chromium.evaluate("document.activeElement.id") == "canvas", "a click did not give the canvas the focus")
    chromium.key(" ", "Space", 32)
    chromium.advance(100)
    # Negative control of the first check: the same key, focused, does stop it.
    expect(not turning(chromium), "space did not stop the pinwheel once the canvas had the focus")


SCROLL_KEYS = [("", "ArrowDown", 40), ("", "PageDown", 34), (" ", "Space", 32), ("", "End", 35),
               ("", "ArrowRight", 39)]


def check_scroll_keys(session, chromium):
    # The page is made larger than the window both ways (scroll_room), and
    # Chromium scrolls without animation, so a key that scrolls has done so by
    # the time the page has handled it.
    def scrolled_by(key):
        chromium.evaluate("window.scrollTo(0, 0)")
        chromium.key(*key)
        deadline = time.time() + 10
        while chromium.pending and time.time() < deadline:
            chromium.evaluate("0")  # reads the replies to the key events
        expect(not chromium.pending, "%s was not handled in 10 s" % key[1])
        return chromium.evaluate("[window.scrollX, window.scrollY]")

    expect(chromium.evaluate("[document.documentElement.scrollWidth > innerWidth, "
                             "document.documentElement.scrollHeight > innerHeight]") == [True, True],
           "the page does not scroll both ways")
    for key in SCROLL_KEYS:
        offset = scrolled_by(key)
        expect(offset == [0, 0], "%s scrolled the page to %s while the canvas had the focus" % (key[1], offset))
    expect(chromium.evaluate("document.activeElement.id") == "canvas", "the canvas lost the focus")
    # Negative control: without the focus on the canvas the same keys scroll.
    chromium.evaluate("document.getElementById('canvas').blur()")
    for key in SCROLL_KEYS:
        offset = scrolled_by(key)
        expect(offset != [0, 0], "negative control: %s did not scroll the page without the canvas focused"
               % key[1])


def scroll_room(chromium):
    # A window shorter than the page, and room beyond the page's own width and
    # height whatever size the canvas has.
    chromium.call("Emulation.setDeviceMetricsOverride", width=672, height=300, deviceScaleFactor=1, mobile=False)
    chromium.call("Page.addScriptToEvaluateOnNewDocument",
                  source="document.addEventListener('DOMContentLoaded', function() {"
                         " var room = document.createElement('div');"
                         " room.style.width = room.style.height = '3000px';"
                         " document.body.appendChild(room); });")


def scaled_drag(session, chromium):
    before = chromium.frames()
    drag(chromium, [(220, 240), (320, 200)])
    chromium.advance(200)
    frames = chromium.frames()
    web = chromium.canvas_picture()
    dragged = session.reference("face", "frames=%d" % before, "press=220,240", "move=320,200", "release",
                                "frames=%d" % (frames - before - 1))
    # A position read in CSS pixels instead of canvas pixels would drag further or less.
    session.expect_match(web, "scaled", dragged, [
        ("the drag 1.5 times as long", session.reference(
            "face", "frames=%d" % before, "press=330,360", "move=480,300", "release",
            "frames=%d" % (frames - before - 1))),
        ("the drag two thirds as long", session.reference(
            "face", "frames=%d" % before, "press=147,160", "move=213,133", "release",
            "frames=%d" % (frames - before - 1))),
    ])


def zoomed(chromium):
    # The page at 150%: every CSS pixel 1.5 device pixels, as the browser's zoom makes it.
    chromium.call("Emulation.setDeviceMetricsOverride", width=1100, height=900, deviceScaleFactor=1.5,
                  mobile=False)
    chromium.call("Emulation.setPageScaleFactor", pageScaleFactor=1)


def dense(chromium):
    chromium.call("Emulation.setDeviceMetricsOverride", width=672, height=580, deviceScaleFactor=2, mobile=False)


def css_zoomed(chromium):
    chromium.call("Page.addScriptToEvaluateOnNewDocument",
                  source="document.addEventListener('DOMContentLoaded', function() {"
                         " document.documentElement.style.zoom = '150%'; });")
    chromium.call("Emulation.setDeviceMetricsOverride", width=1100, height=900, deviceScaleFactor=1, mobile=False)


def check_held_keys(session, chromium):
    # tests/web/pages/held_keys.cpp: red while 'a' is held, green while the left arrow is.
    red, green = (420, 150), (420, 330)

    def shown():
        picture = chromium.canvas_picture()
        r, g, _ = picture.pixel(*red)
        r2, g2, _ = picture.pixel(*green)
        return (r > 200 and g < 60), (g2 > 180 and r2 < 60)

    expect(shown() == (False, False), "keys held before any was pressed")
    chromium.key("a", "KeyA", 65, kinds=("keyDown",))
    chromium.key("", "ArrowLeft", 37, kinds=("keyDown",))
    chromium.advance(100)
    expect(shown() == (True, True), "the held keys are not shown as held: %s" % (shown(),))
    chromium.advance(200)
    # Negative control: with the focus kept they stay held.
    expect(shown() == (True, True), "the keys were released with the focus kept")
    chromium.evaluate("document.getElementById('canvas').blur()")
    chromium.advance(100)
    expect(shown() == (False, False), "keys still held after the focus left: %s" % (shown(),))
    # Their real key-up, after the focus has gone, is not a second release; a
    # new press after a click counts again.
    chromium.key("a", "KeyA", 65, kinds=("keyUp",))
    chromium.mouse("mousePressed", 100, 400, 1)
    chromium.mouse("mouseReleased", 100, 400, 0)
    chromium.key("a", "KeyA", 65, kinds=("keyDown",))
    chromium.advance(100)
    expect(shown() == (True, False), "a press after the focus came back: %s" % (shown(),))


CHECKS = {
    # name: page, virtual ms before the check (None: real time), set-up before the page opens, check
    "DragFromHeading": ("index.html", 300, None, check_drag_from_heading),
    "DragLeavesCanvas": ("index.html", 300, None, check_drag_leaves_canvas),
    "FocusOnClick": ("examples/your_scene/your_scene.html", 300, None, check_focus_on_click),
    "ScrollKeys": ("index.html", None, scroll_room, check_scroll_keys),
    "Zoom150": ("index.html", 300, zoomed, scaled_drag),
    "CssZoom150": ("index.html", 300, css_zoomed, scaled_drag),
    "PixelRatio2": ("index.html", 300, dense, scaled_drag),
    "HeldKeys": ("tests/held_keys.html", 300, None, check_held_keys),
}


# Chromium's own flags for a check: scrolling at once, not animated.
FLAGS = {"ScrollKeys": ["--disable-smooth-scrolling"]}


@pytest.mark.parametrize("name", sorted(CHECKS))
def test_input(name, request):
    page, budget, setup, check = CHECKS[name]
    session = Session(page_args(request, page, name))
    server, chromium = open_page(session, page, budget, setup, FLAGS.get(name, ()))
    run_check(session, server, chromium, check)
