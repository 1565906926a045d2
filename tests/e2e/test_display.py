"""A display that does not exist ends the viewer at once with GLUT's message."""

import os
import subprocess
import time

import harness as h


def free_display_number(start=987):
    for number in range(start, start + 100):
        if not (os.path.exists("/tmp/.X%d-lock" % number)
                or os.path.exists("/tmp/.X11-unix/X%d" % number)):
            return number
    raise h.CheckFailed("no free display number near %d" % start)


def run_viewer(binary, args, env, timeout=5):
    """(exit code or None if it had to be killed, stderr, seconds taken)."""
    started = time.monotonic()
    process = subprocess.Popen([binary] + args, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=h.die_with_parent)
    try:
        _, err = process.communicate(timeout=timeout)
        return process.returncode, err.decode(errors="replace"), time.monotonic() - started
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
        return None, err.decode(errors="replace"), time.monotonic() - started


def check_refused(result, display):
    code, err, seconds = result
    h.check(code is not None, "still running after %.1f s (stderr %r)" % (seconds, err))
    h.check(code != 0, "exit code 0 (stderr %r)" % err)
    h.check("failed to open display" in err and display in err,
            "stderr lacks the display error for %s: %r" % (display, err))
    h.check(seconds < 3, "took %.1f s to give up" % seconds)


def test_missing_display(binary):
    display = ":%d" % free_display_number()
    unset = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    with h.Xvfb() as x:
        # The option wins over DISPLAY, whether DISPLAY is unset or names a
        # live server.
        for env in (unset, x.env()):
            check_refused(run_viewer(binary, ["-display", display], env), display)
        # Negative control: on the live display the viewer runs until killed,
        # which the check must not take for a refusal.
        h.expect_failure(check_refused, run_viewer(binary, [], x.env(), timeout=1), x.display)

