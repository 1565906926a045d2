"""A private Xvfb with the viewer in it, shared by the end-to-end and the
reliability tests (each folder's harness.py puts this folder on sys.path).

Everything started here (the X server, the viewer, xdotool, import) is stopped
again by its process id, also when a check fails, and is asked to die with
this process (PR_SET_PDEATHSIG) in case ctest's timeout kills the test before
its cleanup runs.
"""

import ctypes
import os
import select
import signal
import subprocess
import tempfile
import time

TITLE = "Quorvane - Computer Science"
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


def stop(process, grace=3.0):
    """Stops a child by its pid: SIGTERM, then SIGKILL after grace seconds."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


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


def palette(expected, tolerance):
    """Every 3-byte pixel value within tolerance of expected, for fast lookups."""
    key = (tuple(expected), tolerance)
    if key not in _palettes:
        ranges = [range(max(0, c - tolerance), min(255, c + tolerance) + 1) for c in expected]
        _palettes[key] = frozenset(bytes((r, g, b)) for r in ranges[0] for g in ranges[1]
                                   for b in ranges[2])
    return _palettes[key]


def near(colour, expected, tolerance=6):
    return bytes(colour) in palette(expected, tolerance)


# --- the X server -----------------------------------------------------------

LAUNCHER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts", "xvfb.sh")


class Xvfb:
    """A private X server started through scripts/xvfb.sh, which becomes the
    server and reports its display number on standard output."""

    def __init__(self, screen="1024x768x24"):
        self.screen = screen
        self.process = None
        self.display = None

    def __enter__(self):
        try:
            self.process = subprocess.Popen([LAUNCHER, self.screen], stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
            out, number = self.process.stdout.fileno(), b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([out], [], [], max(left, 0))
                check(ready, "Xvfb did not report a display within 10 s")
                chunk = os.read(out, 16)
                check(chunk, "Xvfb exited before reporting a display")
                number += chunk
            self.display = ":" + number.decode().strip()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        stop(self.process)
        if self.process is not None:
            self.process.stdout.close()

    def env(self, extra=None):
        env = dict(os.environ, DISPLAY=self.display)
        env.update(extra or {})
        return env

    def run(self, *args, timeout=10, check_rc=True):
        args = [str(a) for a in args]
        result = subprocess.run(args, env=self.env(), capture_output=True,
                                timeout=timeout, preexec_fn=die_with_parent)
        if check_rc:
            # Only the start of the command: an xdotool run may carry
            # thousands of moves.
            shown = " ".join(args[:4]) + (" ..." if len(args) > 4 else "")
            check(result.returncode == 0, "%s failed (%d): %s" % (
                shown, result.returncode, result.stderr.decode(errors="replace")))
        return result

    def xdotool(self, *args, timeout=10):
        return self.run("xdotool", *args, timeout=timeout).stdout.decode()

    def shot(self, window, timeout=20):
        """Screenshot of one window (or "root") as an Image."""
        blob = self.run("import", "-window", window, "-depth", "8", "ppm:-",
                        timeout=timeout).stdout
        return parse_ppm(blob)


# --- the viewer -------------------------------------------------------------

class Viewer:
    """The viewer binary started in an X server when the with block is entered;
    its standard output and error go to one temporary file."""

    def __init__(self, x, binary, args=(), env=None, title=TITLE):
        self.x = x
        self.binary = binary
        self.args = list(args)
        self.extra_env = env
        self.title = title
        self.process = None
        self.output_file = None
        self.window = None

    def __enter__(self):
        try:
            self.output_file = tempfile.TemporaryFile()
            self.process = subprocess.Popen(
                [self.binary] + self.args, env=self.x.env(self.extra_env),
                stdin=subprocess.DEVNULL, stdout=self.output_file, stderr=subprocess.STDOUT,
                preexec_fn=die_with_parent)
        except BaseException:
            Viewer.__exit__(self)
            raise
        return self

    def __exit__(self, *exc):
        try:
            stop(self.process)
        finally:
            if self.output_file is not None:
                self.output_file.close()

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def output(self):
        self.output_file.seek(0)
        return self.output_file.read().decode(errors="replace")

    def wait_exit(self, timeout):
        """The exit status, or None if still running after timeout seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def find_window(self, timeout=10):
        """Waits for the one window with the viewer's title; None if the viewer
        exits first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.alive():
                return None
            found = self.x.run("xdotool", "search", "--name", "^%s$" % self.title, check_rc=False)
            ids = found.stdout.split()
            if ids:
                check(len(ids) == 1, "expected one window titled %r, found %r" % (self.title, ids))
                self.window = int(ids[0])
                return self.window
            time.sleep(0.05)
        raise CheckFailed("no window titled %r within %d s and the viewer still running"
                          % (self.title, timeout))

    def xdotool(self, *args, timeout=10):
        return self.x.xdotool(*args, timeout=timeout)

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def shot(self):
        """The window's pixels as an Image."""
        return self.x.shot(self.window)
