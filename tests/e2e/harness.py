"""The end-to-end tests' side of the shared X session (tests/xsession.py): the
viewer in an X server of its own, readings of its picture, negative controls.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import xsession  # noqa: E402
# Re-exported: the tests reach all of these as h.NAME.
from xsession import (BLACK, CLEAR, GREY, HEAD, HEIGHT, MOUTH, TITLE, WHITE, WIDTH,  # noqa: E402,F401
                      CheckFailed, Picture, Xvfb, check, die_with_parent, palette)


# --- images -----------------------------------------------------------------

def count_near(image, expected, box=None, tolerance=6):
    """How many pixels inside box (x0, y0, x1, y1 exclusive) hold the colour."""
    x0, y0, x1, y1 = box or (0, 0, image.width, image.height)
    wanted, data, width = palette(expected, tolerance), image.data, image.width
    return sum(data[i:i + 3] in wanted
               for y in range(y0, y1) for i in range(3 * (y * width + x0), 3 * (y * width + x1), 3))


def column_runs(image, x, expected, tolerance=6):
    """Rows [start, end) where column x holds the colour, top to bottom."""
    wanted = palette(expected, tolerance)
    runs, start = [], None
    for y in range(image.height + 1):
        i = 3 * (y * image.width + x)
        hit = y < image.height and image.data[i:i + 3] in wanted
        if hit and start is None:
            start = y
        elif not hit and start is not None:
            runs.append((start, y))
            start = None
    return runs


def row_extent(image, expected, tolerance=6):
    """Leftmost and rightmost column holding the colour over all rows, or None."""
    wanted, data, width = palette(expected, tolerance), image.data, image.width
    left, right = width, -1
    for y in range(image.height):
        row = 3 * y * width
        for x in range(0, left):
            if data[row + 3 * x:row + 3 * x + 3] in wanted:
                left = x
                break
        for x in range(width - 1, right, -1):
            if data[row + 3 * x:row + 3 * x + 3] in wanted:
                right = x
                break
    return (left, right) if right >= 0 else None


# --- readings of the viewer's picture ---------------------------------------

# Column 340 runs between the eyes, clear of the Y axis and its letter.
FACE_COLUMN = 340
# The face is 295 units from the top of the head to the mouth line; seen
# head-on from 700 units with a 40 degree view that is about 278 pixels.
MOUTH_BELOW_TOP = range(270, 285)
# A strip left of the centre row, inside the head in every bounce position:
# from the initial view the positive Z axis points at the eye and draws
# nothing there; once the camera swings sideways it crosses the strip.
Z_AXIS_STRIP = (240, 235, 296, 246)


def face_position(image, head=HEAD, mouth=MOUTH):
    """(top of the head, mouth line) as rows of the face column, head-on view."""
    heads = column_runs(image, FACE_COLUMN, head)
    check(heads, "no head colour %s in column %d" % (head, FACE_COLUMN))
    top = heads[0][0]
    halves = [run for run in column_runs(image, FACE_COLUMN, mouth) if run[0] > top]
    check(len(halves) == 2, "expected the mouth colour %s below the head top (row %d) as two "
          "halves split by the mouth line, got runs %s" % (mouth, top, halves))
    line = halves[0][1]
    check(1 <= halves[1][0] - line <= 2, "mouth halves %s are not split by a thin line" % halves)
    check(line - top in MOUTH_BELOW_TOP, "mouth line %d is %d rows below the head top %d, not %s"
          % (line, line - top, top, MOUTH_BELOW_TOP))
    return top, line


def head_in_centre(image, head=HEAD):
    """Share of head colour in a box between the eyes, above the mouth."""
    box = (322, 120, 346, 200)
    return count_near(image, head, box) / float((box[2] - box[0]) * (box[3] - box[1]))


def view_reading(image):
    """(head left, head right, grey pixels in the Z axis strip)."""
    extent = row_extent(image, HEAD)
    check(extent, "no head colour on screen")
    return extent[0], extent[1], count_near(image, GREY, Z_AXIS_STRIP)


def check_head_on(image):
    """The initial camera: the head centred, round (376 pixels), no Z axis beside it."""
    left, right, grey = view_reading(image)
    check(abs((left + right) / 2.0 - 319.5) <= 3 and 368 <= right - left <= 384 and grey <= 2,
          "not the head-on view: head %d..%d, %d grey pixels in the Z axis strip"
          % (left, right, grey))


def check_turned_right_side_near(image):
    """The camera swung toward +X: the head's +X side nearer, so the head is
    narrower and shifted right, and the Z axis runs off to the left."""
    left, right, grey = view_reading(image)
    check((left + right) / 2.0 >= 335 and right - left <= 335 and grey >= 30,
          "not the turned view: head %d..%d, %d grey pixels in the Z axis strip"
          % (left, right, grey))


def passes(function, *args, **kwargs):
    try:
        function(*args, **kwargs)
    except CheckFailed:
        return False
    return True


def expect_failure(function, *args, **kwargs):
    """Negative control: the check must reject a picture that is wrong."""
    try:
        function(*args, **kwargs)
    except CheckFailed:
        return
    raise CheckFailed("%s%r accepted a wrong input" % (function.__name__, args))


# --- the viewer -------------------------------------------------------------

class Viewer(xsession.Viewer):
    """The viewer binary in an X server of its own, its window found and its
    first frame drawn."""

    def __init__(self, binary, args=()):
        super().__init__(Xvfb(), binary, args)
        self.last_shot = None

    def __enter__(self):
        try:
            self.x.__enter__()
            super().__enter__()
            check(self.find_window(timeout=10) is not None,
                  "the viewer exited (%s) before its window appeared: %s"
                  % (self.process.returncode, self.output()))
            self.wait_drawn()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, exc_type=None, *exc):
        if exc_type is not None and self.last_shot is not None:
            # Keep the last picture for whoever reads the failure.
            case = os.environ.get("PYTEST_CURRENT_TEST", "viewer").split("::")[-1].split(" ")[0]
            path = os.path.abspath("e2e-%s-last.ppm" % case)
            self.last_shot.save(path)
            print("last screenshot: %s" % path)
        try:
            super().__exit__()
        finally:
            self.x.__exit__()

    def shot(self):
        self.last_shot = super().shot()
        return self.last_shot

    def wait_for(self, predicate, timeout, what):
        """Takes screenshots until predicate(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.shot()
            if predicate(image):
                return image
            check(self.alive(), "the viewer exited while waiting for %s" % what)
            check(time.monotonic() < deadline, "no %s within %.1f s" % (what, timeout))
            time.sleep(0.05)

    def wait_drawn(self, timeout=5):
        # Until the first frame the window shows whatever lies under it: one colour.
        return self.wait_for(lambda img: len(set(img.data[i:i + 3] for i in
                                                 range(0, len(img.data), 3 * 97))) > 1,
                             timeout, "first frame")

    def wait_changed(self, before, timeout=3):
        return self.wait_for(lambda img: img != before, timeout, "new frame")

    def move(self, x, y):
        """Moves the pointer to window coordinates (x, y)."""
        self.xdotool("mousemove", "--window", self.window, x, y)
