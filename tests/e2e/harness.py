"""Runs the real viewer in a private Xvfb and looks at it from outside.

Everything started here (the X server, the viewer, xdotool) is stopped again
by its process id, also when a check fails or the test is killed: the
children are asked to die with us (PR_SET_PDEATHSIG) in case ctest's timeout
kills this process before its finally blocks run.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TITLE = "Quorvane - Computer Science"
TITLE_PATTERN = "^" + TITLE + "$"
WIDTH, HEIGHT = 640, 480

# Colours of the picture, as 8-bit RGB.
CLEAR = (230, 230, 255)   # (0.9, 0.9, 1.0)
HEAD = (204, 204, 128)    # (0.8, 0.8, 0.5)
MOUTH = (255, 255, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)    # the axes

_PR_SET_PDEATHSIG = 1


def die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class CheckFailed(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


# --- images -----------------------------------------------------------------

class Image:
    """An RGB picture, 8 bits a channel, rows from the top."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        rows = [self.data[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + w)]
                for r in range(h)]
        return Image(w, h, b"".join(rows))

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data)

    def __eq__(self, other):
        return (self.width, self.height, self.data) == (other.width, other.height, other.data)

    @staticmethod
    def filled(width, height, colour):
        return Image(width, height, bytes(colour) * (width * height))


def parse_ppm(blob):
    """Parses a binary PPM (P6), 8 or 16 bits a channel, into an Image."""
    fields, pos = [], 0
    while len(fields) < 4:
        while blob[pos:pos + 1].isspace():
            pos += 1
        if blob[pos:pos + 1] == b"#":
            pos = blob.index(b"\n", pos) + 1
            continue
        end = pos
        while not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[pos:end])
        pos = end
    pos += 1  # exactly one whitespace byte before the samples
    check(fields[0] == b"P6", "not a binary PPM: %r" % fields[0])
    width, height, maxval = (int(f) for f in fields[1:])
    if maxval < 256:
        data = blob[pos:pos + 3 * width * height]
        if maxval != 255:
            data = bytes(v * 255 // maxval for v in data)
    else:
        raw = blob[pos:pos + 6 * width * height]
        data = bytes((raw[i] << 8 | raw[i + 1]) * 255 // maxval for i in range(0, len(raw), 2))
    check(len(data) == 3 * width * height, "PPM is cut short")
    return Image(width, height, data)


_palettes = {}


def _palette(expected, tolerance):
    """Every 3-byte pixel value within tolerance of expected, for fast lookups."""
    key = (tuple(expected), tolerance)
    if key not in _palettes:
        ranges = [range(max(0, c - tolerance), min(255, c + tolerance) + 1) for c in expected]
        _palettes[key] = frozenset(bytes((r, g, b)) for r in ranges[0] for g in ranges[1]
                                   for b in ranges[2])
    return _palettes[key]


def near(colour, expected, tolerance=6):
    return bytes(colour) in _palette(expected, tolerance)


def count_near(image, expected, box=None, tolerance=6):
    """How many pixels inside box (x0, y0, x1, y1 exclusive) hold the colour."""
    x0, y0, x1, y1 = box or (0, 0, image.width, image.height)
    palette, data, width = _palette(expected, tolerance), image.data, image.width
    return sum(data[i:i + 3] in palette
               for y in range(y0, y1) for i in range(3 * (y * width + x0), 3 * (y * width + x1), 3))


def column_runs(image, x, expected, tolerance=6):
    """Rows [start, end) where column x holds the colour, top to bottom."""
    palette = _palette(expected, tolerance)
    runs, start = [], None
    for y in range(image.height + 1):
        i = 3 * (y * image.width + x)
        hit = y < image.height and image.data[i:i + 3] in palette
        if hit and start is None:
            start = y
        elif not hit and start is not None:
            runs.append((start, y))
            start = None
    return runs


def row_extent(image, expected, tolerance=6):
    """Leftmost and rightmost column holding the colour over all rows, or None."""
    palette, data, width = _palette(expected, tolerance), image.data, image.width
    left, right = width, -1
    for y in range(image.height):
        row = 3 * y * width
        for x in range(0, left):
            if data[row + 3 * x:row + 3 * x + 3] in palette:
                left = x
                break
        for x in range(width - 1, right, -1):
            if data[row + 3 * x:row + 3 * x + 3] in palette:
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


# --- processes --------------------------------------------------------------

def _stop(process, grace=2.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Xvfb:
    """A private X server on a display number it picks itself (-displayfd)."""

    def __init__(self, screen="1024x768x24"):
        self.screen = screen
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=die_with_parent)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                check(ready, "Xvfb did not report a display within 10 s")
                chunk = os.read(read_end, 16)
                check(chunk, "Xvfb exited before reporting a display")
                number += chunk
            self.display = ":" + number.decode().strip()
        except BaseException:
            self.__exit__()
            raise
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return self

    def __exit__(self, *exc):
        _stop(self.process)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def run(self, *args, timeout=10, check_rc=True):
        result = subprocess.run(list(args), env=self.env(), capture_output=True,
                                timeout=timeout, preexec_fn=die_with_parent)
        if check_rc:
            check(result.returncode == 0, "%s failed (%d): %s" % (
                " ".join(args), result.returncode, result.stderr.decode(errors="replace")))
        return result

    def xdotool(self, *args, timeout=10):
        return self.run("xdotool", *[str(a) for a in args], timeout=timeout).stdout.decode()

    def shot(self, window):
        """Screenshot of one window (or "root") as an Image."""
        blob = self.run("import", "-window", str(window), "-depth", "8", "ppm:-").stdout
        return parse_ppm(blob)


class Viewer:
    """The viewer binary running in its own Xvfb, with its window found."""

    def __init__(self, binary, args=()):
        self.binary = binary
        self.args = list(args)
        self.x = Xvfb()
        self.process = None
        self.window = None
        self.last_shot = None
        self._stderr = None

    def __enter__(self):
        try:
            self.x.__enter__()
            self._stderr = tempfile.TemporaryFile()
            self.process = subprocess.Popen(
                [self.binary] + self.args, env=self.x.env(), stdin=subprocess.DEVNULL,
                stdout=self._stderr, stderr=self._stderr, preexec_fn=die_with_parent)
            self.window = self._find_window(timeout=10)
            self.wait_drawn()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, exc_type=None, *exc):
        if exc_type is not None and self.last_shot is not None:
            # Keep the last picture for whoever reads the failure.
            path = os.path.abspath("e2e-%s-last.ppm" % (_current_case or "viewer"))
            self.last_shot.save_ppm(path)
            print("last screenshot: %s" % path)
        try:
            _stop(self.process)
        finally:
            self.x.__exit__()
            if self._stderr is not None:
                self._stderr.close()

    def _find_window(self, timeout):
        search = subprocess.Popen(
            ["xdotool", "search", "--sync", "--name", TITLE_PATTERN], env=self.x.env(),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        try:
            deadline = time.monotonic() + timeout
            while search.poll() is None:
                check(self.alive(), "the viewer exited (%s) before its window appeared: %s"
                      % (self.process.returncode, self.output()))
                check(time.monotonic() < deadline, "no window titled %r within %d s"
                      % (TITLE, timeout))
                time.sleep(0.05)
            ids = search.stdout.read().split()
            check(len(ids) == 1, "expected one window titled %r, found %r" % (TITLE, ids))
            return int(ids[0])
        finally:
            _stop(search)
            search.stdout.close()

    def alive(self):
        return self.process.poll() is None

    def output(self):
        self._stderr.seek(0)
        return self._stderr.read().decode(errors="replace")

    def xdotool(self, *args, timeout=10):
        return self.x.xdotool(*args, timeout=timeout)

    def shot(self):
        self.last_shot = self.x.shot(self.window)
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


# --- running a test file ----------------------------------------------------

_current_case = None


def main(cases):
    """Runs each (name, function) in turn, or those named after argv[1],
    the viewer binary."""
    global _current_case
    # ctest's timeout sends SIGTERM first on some platforms: unwind through
    # the finally blocks instead of dying with the children still running.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    binary = os.path.abspath(sys.argv[1])
    only = sys.argv[2:]
    unknown = set(only) - set(name for name, _ in cases)
    if unknown:
        sys.exit("no such case: %s" % ", ".join(sorted(unknown)))
    failed = 0
    for name, function in cases:
        if only and name not in only:
            continue
        _current_case = name
        started = time.monotonic()
        try:
            function(binary)
        except Exception:
            failed += 1
            print("FAIL %s (%.1f s)" % (name, time.monotonic() - started))
            traceback.print_exc(file=sys.stdout)
        else:
            print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
        sys.stdout.flush()
    sys.exit(1 if failed else 0)
