"""A scene slower than the mouse: 20 ms a frame under a 125 Hz drag of 5 s.
Motion that waits behind a frame is merged, so the viewer stays about a frame
behind the pointer: a key pressed right after the drag reaches the scene within
a second, and the window closes as promptly as when idle."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as r  # noqa: E402
import xsession  # noqa: E402

SECONDS, RATE, FRAME_MS = 5, 125, 20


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
    status = viewer.wait_exit(60)
    r.check(status is not None, "the scene did not exit within 60 s of WM_DELETE_WINDOW")
    return time.monotonic() - started


def test_backlog(binary):
    args = ["--slow", str(FRAME_MS), "--orbit"]
    with r.Xvfb() as x:
        # Idle: how long closing takes with nothing queued.
        with xsession.Viewer(x, binary, args, title="Input test") as idle:
            r.check(idle.find_window(), "the scene exited at start: %s" % idle.output())
            r.check(wait_line(idle, "frame 50 ", 15) is not None, "no 50 frames: %s" % idle.output())
            idle_close = closing_time(x, idle)
        with xsession.Viewer(x, binary, args, title="Input test") as v:
            r.check(v.find_window(), "the scene exited at start: %s" % v.output())
            ox, oy = v.geometry()[:2]
            r.check(wait_line(v, "frame 50 ", 15) is not None, "no 50 frames: %s" % v.output())
            moves = []
            for i in range(SECONDS * RATE):
                moves += ["mousemove", ox + 50 + (i * 7) % 400, oy + 50 + (i * 3) % 300, "sleep", 1.0 / RATE]
            started = time.monotonic()
            x.xdotool("mousemove", ox + 250, oy + 200, "mousedown", 1, *moves, "mouseup", 1, "key", "x",
                      timeout=SECONDS * 4)
            sent = time.monotonic() - started
            key_after = wait_line(v, "presses x 1", 30)
            r.check(key_after is not None, "the key never reached the scene: %s" % v.output())
            close = closing_time(x, v)
            print("backlog: %d motion events in %.1f s over a %d ms scene; the key reached the scene %.2f s after "
                  "it was sent; closing took %.2f s (idle: %.2f s)"
                  % (SECONDS * RATE, sent, FRAME_MS, key_after, close, idle_close))
            r.check(key_after <= 1.0, "the key reached the scene %.2f s after the drag" % key_after)
            r.check(close <= idle_close + 1.0, "closing took %.2f s, idle %.2f s" % (close, idle_close))
