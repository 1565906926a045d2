"""The viewer's command line: unknown options, -display of a server that does
not exist, odd -geometry values and GLUT's other options.

The viewer hands its arguments to glutInit unchanged. For each case the table
below says what must happen: either the viewer runs (its 640 x 480 window at
(100, 100) appears, since the viewer sets size and position itself after
glutInit, and closing it ends the process with status 0), or it exits at once
with GLUT's message and a non-zero status. A hang, a death by a signal or the
other outcome fails the case.

One test per group: unknown, display, geometry, glut.
"""

import os
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CheckFailed, Viewer, Xvfb, check  # noqa: E402

RUNS = "runs"


def missing_display():
    """A display number no X server here listens on."""
    number = 4242
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


def exits(message):
    return ("exits", message)


NO_SERVER = missing_display()

GROUPS = {
    "unknown": [
        (["--bogus"], RUNS),
        (["-foo", "bar", "baz"], RUNS),
        (["-"], RUNS),
        (["-" + "x" * 100000], RUNS),
        (["", "--", "\u00e9\u00e8"], RUNS),
    ],
    "display": [
        (["-display", ":%d" % NO_SERVER], exits("failed to open display ':%d'" % NO_SERVER)),
        (["-display", "127.0.0.1:%d" % NO_SERVER], exits("failed to open display '127.0.0.1:%d'" % NO_SERVER)),
        (["-display", ""], RUNS),  # an empty name means $DISPLAY
        (["-display"], exits("-display parameter must be followed by display name")),
    ],
    "geometry": [
        (["-geometry", "0x0"], RUNS),
        (["-geometry", "1x1"], RUNS),
        (["-geometry", "-1x-1"], RUNS),
        (["-geometry", "99999x99999"], RUNS),
        (["-geometry", "65535x65535+0+0"], RUNS),
        (["-geometry", "-100-100"], RUNS),
        (["-geometry", "+5000+5000"], RUNS),
        (["-geometry", "garbage"], RUNS),
        (["-geometry", "="], RUNS),
        (["-geometry", ""], RUNS),
        (["-geometry"], exits("-geometry parameter must be followed by window geometry settings")),
    ],
    "glut": [
        (["-iconic"], RUNS),
        (["-sync"], RUNS),
        (["-gldebug"], RUNS),
        (["-direct"], RUNS),
        # Xvfb offers no indirect GLX contexts unless started with +iglx.
        (["-indirect"], exits("Unable to create OpenGL 1.0 context")),
    ],
}


def run_case(x, binary, args, expected):
    label = " ".join(repr(a) if len(a) < 40 else repr(a[:20] + "...") for a in args)
    with Viewer(x, binary, args) as viewer:
        try:
            window = viewer.find_window(timeout=15)
        except CheckFailed:
            raise CheckFailed("%s: neither a window nor an exit within 15 s" % label)
        if window is None:
            status = viewer.wait_exit(5)
            output = viewer.output()
            check(status >= 0, "%s: died by signal %d: %s" % (label, -status, output))
            check(expected != RUNS, "%s: exited with status %s instead of running: %s" % (label, status, output))
            check(status > 0, "%s: exited with status 0, not a failure status" % label)
            first = output.splitlines()[0] if output else ""
            check(first.startswith("freeglut (") and expected[1] in first,
                  "%s: exited without GLUT's message %r; output: %r" % (label, expected[1], output[:300]))
            return "exits %d: %s" % (status, first)
        check(expected == RUNS, "%s: runs, expected to exit with %r" % (label, expected[1]))
        geometry = viewer.geometry()
        check(geometry == (100, 100, 640, 480), "%s: window at %s, not 640 x 480 at (100, 100)" % (label, geometry))
        time.sleep(0.3)
        check(viewer.alive(), "%s: the viewer died after opening its window: %s" % (label, viewer.output()))
        status = viewer.close()
        check(status == 0, "%s: closing the window gave status %s" % (label, status))
        return "runs, closes with 0"


@pytest.mark.parametrize("group", GROUPS)
def test_group(binary, group):
    with Xvfb() as x:
        for args, expected in GROUPS[group]:
            started = time.monotonic()
            outcome = run_case(x, binary, args, expected)
            shown = " ".join(a if 0 < len(a) < 40 else repr(a[:20] + "..." if a else a) for a in args)
            print("  %-34s %s (%.1f s)" % (shown, outcome, time.monotonic() - started))
