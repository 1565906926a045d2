"""A scene's input, time and options in a real X server: the window a scene
asked for, held and pressed keys as xdotool types them, the pointer and the
button, keys let go when the pointer (and with it the keyboard) leaves, a
resize that does not stretch the picture, and a scene that throws."""

import time

import harness as h
import xsession

TITLE = "Input test"
WHITE = (255, 255, 255)


class Scene(xsession.Viewer):
    """tests/e2e/input_scene in an X server of its own, its window found."""

    def __init__(self, binary, args=()):
        super().__init__(h.Xvfb(), binary, args, title=TITLE)

    def __enter__(self):
        try:
            self.x.__enter__()
            super().__enter__()
            h.check(self.find_window() is not None, "the scene exited at start: %s" % self.output())
            self.origin = self.geometry()[:2]
            # Pointer over the window: without a window manager the keyboard follows it.
            self.xdotool("mousemove", self.origin[0] + 250, self.origin[1] + 200)
            self.wait_output("frame 50 ", 10)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            super().__exit__()
        finally:
            self.x.__exit__()

    def wait_output(self, line, timeout):
        """Waits until the scene has printed a line starting with line; returns the seconds waited."""
        started = time.monotonic()
        while not any(printed.startswith(line) for printed in self.output().splitlines()):
            h.check(self.alive(), "the scene exited waiting for %r: %s" % (line, self.output()))
            h.check(time.monotonic() - started < timeout, "no %r within %d s; printed:\n%s"
                    % (line, timeout, self.output()))
            time.sleep(0.02)
        return time.monotonic() - started


def disc_extent(image):
    """Width and height in pixels of the white disc."""
    xs, ys = [], []
    for y in range(0, image.height):
        for x in range(0, image.width, 1):
            if xsession.near(image.pixel(x, y), WHITE, 6):
                xs.append(x)
                ys.append(y)
    h.check(xs, "no white disc on screen")
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def test_window_keys_and_mouse(binary):
    with Scene(binary) as s:
        h.check(s.geometry()[2:] == (500, 400), "the window is %s, not 500 x 400" % (s.geometry()[2:],))
        # Held keys, as typed and special.
        s.xdotool("keydown", "a")
        s.wait_output("down a", 3)
        s.xdotool("keyup", "a", "keydown", "Left")
        s.wait_output("up a", 3)
        s.wait_output("down Left", 3)
        s.xdotool("keyup", "Left")
        s.wait_output("up Left", 3)
        # Twenty presses 1 ms apart, far faster than frames: every one counts.
        s.xdotool("key", "--delay", "1", *(["x"] * 20))
        s.wait_output("presses x 20", 3)
        # A key held for a second is one press, however the X server repeats it.
        s.xdotool("keydown", "x", "sleep", "1", "keyup", "x")
        s.wait_output("presses x 21", 3)
        time.sleep(0.2)
        h.check("presses x 22" not in s.output(), "a held key counted as several presses:\n" + s.output())
        # The pointer, pressed or not, in centred units; the left button.
        s.xdotool("mousemove", s.origin[0] + 300, s.origin[1] + 100, "key", "p")
        s.wait_output("mouse 50 99", 3)
        s.xdotool("mousedown", "1")
        s.wait_output("button down", 3)
        s.xdotool("mousemove", s.origin[0] + 10, s.origin[1] + 390, "key", "p")
        s.wait_output("mouse -240 -191", 3)
        s.xdotool("mouseup", "1")
        s.wait_output("button up", 3)


def test_keys_held_when_the_pointer_leaves_are_let_go(binary):
    with Scene(binary) as s:
        s.xdotool("keydown", "a")
        s.wait_output("down a", 3)
        s.xdotool("mousemove", s.origin[0] + 700, s.origin[1] + 600)  # out of the window
        s.wait_output("up a", 3)
        s.xdotool("keyup", "a")


def test_a_resize_keeps_the_picture_round(binary):
    with Scene(binary) as s:
        width, height = disc_extent(s.shot())
        h.check(abs(width - height) <= 2, "the disc is %d x %d before any resize" % (width, height))
        s.xdotool("windowsize", s.window, 900, 400)
        time.sleep(0.5)
        image = s.shot()
        h.check((image.width, image.height) == (900, 400), "the window is %dx%d" % (image.width, image.height))
        wide, high = disc_extent(image)
        h.check(abs(wide - high) <= 2, "the disc is stretched to %d x %d" % (wide, high))
        h.check(abs(high - height) <= 2, "the disc changed height from %d to %d" % (height, high))
        # Negative control: the same disc stretched with the window is caught.
        h.check(abs(wide * 900 // 500 - high) > 2, "a stretched disc would pass the check")


def test_a_scene_that_throws_says_so_and_exits_plainly(binary):
    with h.Xvfb() as x, xsession.Viewer(x, binary, ["--throw"], title=TITLE) as v:
        status = v.wait_exit(15)
        h.check(status == 1, "exit status %s, not 1: %s" % (status, v.output()))
        h.check("quorvane: frame 5: your scene threw std::runtime_error: out of lives" in v.output().splitlines(),
                "no message naming the frame and the exception:\n" + v.output())
