"""A private Xvfb with the viewer in it, shared by the end-to-end and the
reliability tests (each folder's harness.py puts this folder on sys.path).

Everything started here (the X server, the viewer, xdotool, import) is stopped
again by its process id, also when a check fails, and is asked to die with
this process (scripts/processes.py) in case ctest's timeout kills the test
before its cleanup runs. Screenshots are read by scripts/pictures.py.
"""

import os
import select
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
# Re-exported: the tests reach these through this module.
import pictures  # noqa: E402
from pictures import Picture  # noqa: E402,F401
from processes import die_with_parent, stop  # noqa: E402,F401

TITLE = "Quorvane - Computer Science"
WIDTH, HEIGHT = 640, 480

# Colours of the picture, as 8-bit RGB.
CLEAR = (230, 230, 255)   # (0.9, 0.9, 1.0)
HEAD = (204, 204, 128)    # (0.8, 0.8, 0.5)
MOUTH = (255, 255, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)    # the axes


class CheckFailed(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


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

LAUNCHER = os.path.join(ROOT, "scripts", "xvfb.sh")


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
        """Screenshot of one window (or "root") as a Picture."""
        blob = self.run("import", "-window", window, "-depth", "8", "ppm:-",
                        timeout=timeout).stdout
        try:
            return pictures.decode(blob, "the screenshot of %s" % window)
        except pictures.PictureError as error:
            raise CheckFailed(str(error)) from None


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
        """The window's pixels as a Picture."""
        return self.x.shot(self.window)
