"""The wheel, clicks, the pointer in the world and the overlay as a person
uses them (tests/e2e/pointer_scene.cpp): through the real freeglut under X,
with xdotool, and off-screen, recorded with scripted input. The wheel's
notches zoom the orbit by whole steps, a click is a click and a drag none,
the ray through the pointer meets the plane z = 0 where its pixel shows it,
and the overlay's point lies on the pixel under the pointer. The ray comes
out the same bits on both ways (and in the browser: tests/web/test_viewer_calls.py)."""

import os
import math
import struct
import subprocess
import tempfile
import time

import pytest

import harness as h
import xsession

TITLE = "Pointer test"
MAGENTA = (255, 0, 255)


class Scene(xsession.Viewer):
    """tests/e2e/pointer_scene in an X server of its own, its window found."""

    def __init__(self, binary):
        super().__init__(h.Xvfb(), binary, (), title=TITLE)

    def __enter__(self):
        try:
            self.x.__enter__()
            super().__enter__()
            h.check(self.find_window() is not None, "the scene exited at start: %s" % self.output())
            self.origin = self.geometry()[:2]
            self.point(320, 240)  # over the window: without a window manager the keyboard follows
            self.wait_line("frame 50", 10)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            super().__exit__()
        finally:
            self.x.__exit__()

    def point(self, x, y, *more):
        self.xdotool("mousemove", self.origin[0] + x, self.origin[1] + y, *more)

    def lines(self, start):
        return [line for line in self.output().splitlines() if line.startswith(start)]

    def wait_line(self, start, timeout=5, count=1):
        """Waits until count lines starting with start are printed; returns them."""
        deadline = time.monotonic() + timeout
        while len(self.lines(start)) < count:
            h.check(self.alive(), "the scene exited: %s" % self.output())
            h.check(time.monotonic() < deadline, "no %d lines %r within %d s; printed:\n%s"
                    % (count, start, timeout, self.output()))
            time.sleep(0.02)
        return self.lines(start)


def as_float(value):
    """A C %a number as Python's float, through a float's bits as C rounded it."""
    return struct.unpack("<f", struct.pack("<f", float.fromhex(value)))[0]


def distance_after(steps):
    """The orbit's distance after steps toward the origin: 700 * 0.9 a step in double, rounded to float."""
    d = 700.0
    for _ in range(steps):
        d *= 0.9
    for _ in range(-steps):
        d /= 0.9
    return struct.unpack("<f", struct.pack("<f", d))[0]


def pixel_of(point, eye_z):
    """The window pixel (from the top left, not rounded) where the camera at
    (0, 0, eye_z) looking at the origin shows the point, 40 degrees, 640 x 480."""
    focal = 240 / math.tan(math.radians(20))
    depth = eye_z - point[2]
    return 320 + focal * point[0] / depth, 240 - focal * point[1] / depth


# The same camera and pointer as the live test's ray, scripted: three steps
# in, one out, the pointer at 500, 100, the key r.
RAY_SCRIPT = "2 move 320 240\n10 wheel 3\n12 wheel -1\n30 move 500 100\n30 key r\n"


def recorded(recorder, binary, script, shots=(), frames=60):
    """What the scene prints off-screen with the script, and the frames asked for."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        args = [recorder, "--frames", str(frames), "--input", path]
        for k in shots:
            args += ["--shot", "%d:%s/frame-%d.png" % (k, folder, k)]
        result = subprocess.run(args + [binary], capture_output=True, text=True, timeout=120)
        h.check(result.returncode == 0, "quorvane-record failed: %s" % result.stderr)
        printed = [line for line in result.stdout.splitlines() if not line.startswith("/")]
        return printed, {k: xsession.pictures.read("%s/frame-%d.png" % (folder, k)) for k in shots}


SLATE_GRAY = (112, 128, 144)


def check_upright_lines(image, eye_z, what):
    """The grid's upright lines, drawn after the overlay in the colour it put
    back: slate grey crossing the row halfway between two level lines, one
    for each line in view."""
    y = int(pixel_of((0, -25, 0), eye_z)[1])
    in_view = sum(1 for i in range(-6, 7) if 0 <= pixel_of((50 * i, 0, 0), eye_z)[0] < image.width)
    found = sum(1 for x in range(image.width) if xsession.near(image.pixel(x, y), SLATE_GRAY, 2))
    h.check(in_view >= 9 and found >= in_view, "%s: %d pixels of the upright lines in row %d, not one for each of %d"
            % (what, found, y, in_view))


def test_the_wheel_clicks_and_the_pointer(binary, request):
    with Scene(binary) as s:
        h.check(s.lines("size") == ["size 640 480"], "sizes printed: %s" % s.lines("size"))
        # Three notches away from the user (X's button 4), one toward (5).
        s.xdotool("click", "--repeat", "3", "--delay", "60", "4")
        time.sleep(0.3)
        s.xdotool("click", "5")
        wheels = s.wait_line("wheel", 5)
        deadline = time.monotonic() + 5
        while sum(int(line.split()[1]) for line in s.lines("wheel")) != 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        wheels = s.lines("wheel")
        h.check(sum(int(line.split()[1]) for line in wheels) == 2, "wheel lines: %s" % wheels)
        # Every notch a step: the eye where 3 steps in and 1 out put it, to the bit.
        steps = 0
        for line in wheels:
            words = line.split()
            steps += int(words[1])
            eye = [as_float(v) for v in words[3:6]]
            h.check(eye == [0.0, 0.0, distance_after(steps)], "after %d steps the eye is %s, not (0, 0, %r)"
                    % (steps, eye, distance_after(steps)))
        # A click of each outer button.
        s.point(200, 150, "click", "1")
        s.wait_line("click left", 3)
        s.xdotool("click", "3")
        s.wait_line("click right", 3)
        # The ray through a pixel meets the plane z = 0 where that pixel shows it.
        s.point(500, 100, "key", "r")
        hit = s.wait_line("hit", 3)[-1].split()
        h.check(hit[1] != "none", "no hit: %s" % hit)
        point = [float.fromhex(v) for v in hit[1:4]]
        x, y = pixel_of(point, distance_after(2))
        h.check(abs(x - 500.5) < 0.01 and abs(y - 100.5) < 0.01 and abs(point[2]) < 1e-3,
                "the hit %s shows at pixel %.3f, %.3f, not in the middle of 500, 100" % (point, x, y))
        # The very bits the off-screen platform gives for the same camera and pointer.
        if request.config.getoption("--record"):
            printed, _ = recorded(request.config.getoption("--record"), binary, RAY_SCRIPT)
            ours = [line for line in s.output().splitlines() if line.startswith(("ray", "hit"))]
            theirs = [line for line in printed if line.startswith(("ray", "hit"))]
            h.check(ours == theirs, "under X %s, off-screen %s" % (ours, theirs))
        # The overlay's point, on the pixel under the pointer and that one alone.
        image = s.shot()
        h.check(xsession.near(image.pixel(500, 100), MAGENTA, 0), "pixel 500, 100 is %s" % (image.pixel(500, 100),))
        around = [image.pixel(500 + dx, 100 + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        h.check(not any(xsession.near(c, MAGENTA, 0) for c in around), "the point is more than a pixel: %s" % around)
        # Negative control of the picture check: one pixel off is told apart.
        h.check(not xsession.near(image.pixel(501, 100), MAGENTA, 0), "negative control: 501, 100 is magenta too")
        check_upright_lines(image, distance_after(2), "under X")
        # A left press and release 2 pixels apart is a click too, and a drag
        # is none (both turn the camera a little, so they come last).
        s.xdotool("mousedown", "1", "mousemove_relative", "2", "0", "mouseup", "1")
        s.wait_line("click left", 3, 2)
        clicks = len(s.lines("click"))
        s.xdotool("mousedown", "1", "mousemove_relative", "30", "20", "sleep", "0.1", "mousemove_relative", "--",
                  "-30", "-20", "sleep", "0.1", "mouseup", "1")
        time.sleep(0.5)
        h.check(len(s.lines("click")) == clicks, "a drag counted as a click: %s" % s.lines("click"))


def test_recorded_off_screen(binary, recorder):
    """Scripted: a wheel of three steps in and one out, a left and a right
    click, the ray at 500, 100, a drag that comes back where it began (no
    click); frame 31 has the overlay's point on that pixel and a square for
    each click in the corner, frame 45 no more squares."""
    clicks = ("20 press left 200 150\n20 release left 200 150\n22 press right 200 150\n23 release right 200 150\n")
    drag = "40 press left 100 100\n41 move 130 120\n42 move 100 100\n43 release left 100 100\n"
    script = RAY_SCRIPT.replace("30 move", clicks + "30 move") + drag
    printed, shots = recorded(recorder, binary, script, (31, 45))
    events = [line.split()[0] + (" " + line.split()[1] if line.startswith(("wheel", "click")) else "")
              for line in printed if not line.startswith("frame")]
    h.check(events == ["size", "wheel 3", "wheel -1", "click left", "click right", "ray", "hit"],
            "printed: %s" % printed)
    wheels = [line.split() for line in printed if line.startswith("wheel")]
    h.check([as_float(w[5]) for w in wheels] == [distance_after(3), distance_after(2)], "wheels: %s" % wheels)
    hit = [float.fromhex(v) for v in [line for line in printed if line.startswith("hit")][0].split()[1:]]
    x, y = pixel_of(hit, distance_after(2))
    h.check(abs(x - 500.5) < 0.01 and abs(y - 100.5) < 0.01, "the hit shows at %.3f, %.3f" % (x, y))
    for frame, (px, py) in ((31, (500, 100)), (45, (100, 100))):
        image = shots[frame]
        h.check(xsession.near(image.pixel(px, py), MAGENTA, 0), "frame %d: no point under the pointer" % frame)
        check_upright_lines(image, distance_after(2), "frame %d" % frame)
        squares = [x for x in range(640) if xsession.near(image.pixel(x, 13), (0, 100, 0), 0)]
        h.check(len(squares) == 2 * 8, "frame %d: %d pixels of click squares, not two squares of 8" % (frame, len(squares)))
