"""A scene slower than the mouse, under a drag: motion that waits behind a
frame is merged, so the viewer stays about a frame behind the pointer. A key
pressed right after the drag reaches the scene within a second, and the
window closes about as promptly as when idle.

Run with -s to see the figures (docs/reliability.md quotes them)."""

import os
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as r  # noqa: E402
import xsession  # noqa: E402

TITLE = "Input test"


def wait_line(viewer, prefix, timeout):
    started = time.monotonic()
    while not any(line.startswith(prefix) for line in viewer.output().splitlines()):
        r.check(viewer.alive(), "the scene exited waiting for %r: %s" % (prefix, viewer.output()))
        if time.monotonic() - started > timeout:
            return None
        time.sleep(0.01)
    return time.monotonic() - started


def closing_time(x, viewer):
    started = time.monotonic()
    r.send_wm_delete(x.display, viewer.window)
    status = viewer.wait_exit(120)
    r.check(status is not None, "the scene did not exit within 120 s of WM_DELETE_WINDOW")
    return time.monotonic() - started


def started_scene(x, frame_ms):
    viewer = xsession.Viewer(x, viewer_binary, ["--slow", str(frame_ms), "--orbit"], title=TITLE)
    viewer.__enter__()
    r.check(viewer.find_window(), "the scene exited at start: %s" % viewer.output())
    r.check(wait_line(viewer, "frame 1 ", 30) is not None, "no first frame: %s" % viewer.output())
    return viewer


def drag(x, viewer, seconds, rate):
    """A left drag of so many seconds at so many motion events a second; returns the seconds it took."""
    ox, oy = viewer.geometry()[:2]
    moves = []
    for i in range(max(int(seconds * rate), 1)):
        moves += ["mousemove", ox + 50 + (i * 7) % 400, oy + 50 + (i * 3) % 300, "sleep", "%.4f" % (1.0 / rate)]
    started = time.monotonic()
    x.xdotool("mousemove", ox + 250, oy + 200, "mousedown", 1, *moves, "mouseup", 1, timeout=seconds * 4 + 10)
    return time.monotonic() - started


viewer_binary = None


@pytest.fixture(autouse=True)
def _binary(binary):
    global viewer_binary
    viewer_binary = binary


# (scene's frame in ms, drag in seconds, motion events a second)
@pytest.mark.parametrize("frame_ms,seconds,rate", [(20, 5, 125), (500, 0.35, 125)])
def test_closes_after_a_drag(frame_ms, seconds, rate):
    with r.Xvfb() as x:
        idle = started_scene(x, frame_ms)
        try:
            idle_close = closing_time(x, idle)
        finally:
            idle.__exit__()
        v = started_scene(x, frame_ms)
        try:
            sent = drag(x, v, seconds, rate)
            close = closing_time(x, v)
        finally:
            v.__exit__()
        print("backlog: %d ms scene, %d motion events in %.2f s: closed %.2f s after the drag (idle: %.2f s)"
              % (frame_ms, int(seconds * rate), sent, close, idle_close))
        # About a frame behind: the frame being drawn and the one motion is owed.
        r.check(close <= idle_close + 2 * frame_ms / 1000.0 + 1.0,
                "closing took %.2f s after the drag, %.2f s when idle" % (close, idle_close))


def test_a_key_after_a_drag():
    with r.Xvfb() as x:
        v = started_scene(x, 20)
        try:
            drag(x, v, 5, 125)
            x.xdotool("key", "x")
            key_after = wait_line(v, "presses x 1", 60)
        finally:
            v.__exit__()
        r.check(key_after is not None, "the key never reached the scene")
        print("backlog: 20 ms scene, 625 motion events in 5 s: a key pressed right after reached the scene "
              "%.2f s later" % key_after)
        r.check(key_after <= 1.0, "the key reached the scene %.2f s after the drag" % key_after)
