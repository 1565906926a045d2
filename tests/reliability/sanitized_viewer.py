"""The sanitizer build of the real viewer under Xvfb for a few seconds: a
left-button drag, keys, other buttons, then the window is closed. It must exit
with status 0 and without any AddressSanitizer, UndefinedBehaviorSanitizer or
LeakSanitizer report; the leaks suppressed inside Mesa must stay small.
The same run with a block leaked on purpose (by the preloaded library) must
report it through the suppressions: that shows the leak check is really on,
that the suppressions hide no more than Mesa, and that reports are caught
here. (Mesa's own leaks come and go with timing, so they cannot be the control.)
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Viewer, Xvfb, check  # noqa: E402

REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:")
SUPPRESSED_MAX = 16 * 1024  # bytes the suppressions may hide


def asan_runtime(binary):
    """The shared ASan runtime the viewer links (GCC), which must come first in
    LD_PRELOAD; None when it is linked in statically (clang)."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, timeout=30).stdout
    for line in out.splitlines():
        parts = line.split()
        if parts and parts[0].startswith("libasan.so") and len(parts) >= 3:
            return parts[2]
    return None


def suppressed_bytes(output):
    """Sum of the bytes column of LeakSanitizer's 'Suppressions used' table."""
    if "Suppressions used:" not in output:
        return 0
    table = output.split("Suppressions used:", 1)[1].split("-----", 1)[0]
    return sum(int(m.group(1)) for m in re.finditer(r"^\s*\d+\s+(\d+)\s+\S", table, re.M))


def run(binary, keep_loaded, suppressions, leak_on_purpose=False):
    """Runs the viewer, drives it, closes it; returns (status, output)."""
    preload = [p for p in (asan_runtime(binary), keep_loaded) if p]
    lsan = "print_suppressions=1" + (":suppressions=" + suppressions if suppressions else "")
    env = {
        "LD_PRELOAD": " ".join(preload),
        "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1",
        "LSAN_OPTIONS": lsan,
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    }
    if leak_on_purpose:
        env["QUORVANE_LEAK_ON_PURPOSE"] = "1"
    with Xvfb() as x, Viewer(x, binary, env=env) as viewer:
        check(viewer.find_window(timeout=30), "the viewer exited at start: %s" % viewer.output())
        ox, oy = viewer.geometry()[:2]
        drag = []
        for i in range(60):  # about two seconds of left-button drag
            drag += ["mousemove", ox + 320 + 4 * i, oy + 240 - 3 * i, "sleep", "0.03"]
        x.xdotool("mousemove", ox + 320, oy + 240, "mousedown", 1, *drag, "mouseup", 1,
                  "key", "a", "key", "Escape", "click", 2, "click", 3,
                  "mousedown", 3, "mousemove", ox + 100, oy + 100, "mouseup", 3, timeout=30)
        time.sleep(0.5)
        check(viewer.alive(), "the viewer died: %s" % viewer.output())
        status = viewer.close(timeout=60)
        return status, viewer.output()


def test_sanitized_viewer(binary, keep_loaded, suppressions):
    started = time.monotonic()
    status, output = run(binary, keep_loaded, suppressions)
    reports = REPORT.findall(output)
    check(status == 0 and not reports, "status %s, sanitizer reports %s:\n%s" % (status, reports, output))
    hidden = suppressed_bytes(output)
    check(hidden <= SUPPRESSED_MAX, "the suppressions hid %d bytes of leaks:\n%s" % (hidden, output))
    print("clean run: status 0, no sanitizer report, %d bytes of Mesa leaks suppressed (%.1f s)"
          % (hidden, time.monotonic() - started))

    # Negative control: a block leaked on purpose is reported, suppressions and all.
    status, output = run(binary, keep_loaded, suppressions, leak_on_purpose=True)
    check(status != 0 and "ERROR: LeakSanitizer" in output and "4321 byte(s)" in output,
          "a block leaked on purpose was not reported (status %s): the leak check is not on\n%s"
          % (status, output))
    print("control run with a block leaked on purpose: status %d, LeakSanitizer reported it" % status)
