"""A private Xvfb with the viewer in it, for the reliability tests.

Everything started here is stopped again by its process id, and is also asked
to die with this process (PR_SET_PDEATHSIG) in case ctest's timeout kills the
test before its cleanup runs.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Quorvane - Computer Science"
WIDTH, HEIGHT = 640, 480
GREY = (128, 128, 128)  # the axes


class CheckFailed(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def die_with_parent():
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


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


# --- /proc readings ------------------------------------------------------------

def rss_kib(pid):
    """Resident memory of a process in KiB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise CheckFailed("no VmRSS for pid %d" % pid)


def cpu_seconds(pid):
    """User plus system CPU time a process has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# --- the X server --------------------------------------------------------------

class Xvfb:
    """An X server on a display number it picks itself (-displayfd)."""

    def __init__(self, screen="1024x768x24"):
        self.screen = screen
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=die_with_parent)
            os.close(write_end)
            write_end = None
            number, deadline = b"", time.monotonic() + 10
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
                check(ready, "Xvfb reported no display within 10 s")
                chunk = os.read(read_end, 16)
                check(chunk, "Xvfb exited before reporting a display")
                number += chunk
            self.display = ":" + number.decode().strip()
        except BaseException:
            stop(self.process)
            raise
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return self

    def __exit__(self, *exc):
        stop(self.process)

    def env(self, extra=None):
        env = dict(os.environ, DISPLAY=self.display)
        env.update(extra or {})
        return env

    def run(self, *args, timeout=10):
        result = subprocess.run([str(a) for a in args], env=self.env(), capture_output=True,
                                timeout=timeout, preexec_fn=die_with_parent)
        check(result.returncode == 0, "%s failed (%d): %s" % (
            " ".join(str(a) for a in args[:4]), result.returncode, result.stderr.decode(errors="replace")))
        return result.stdout

    def xdotool(self, *args, timeout=10):
        return self.run("xdotool", *args, timeout=timeout).decode()

    def send_close(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
        send_wm_delete(self.display, window)


# WM_DELETE_WINDOW through libX11 itself (xdotool of this Debian has no such
# command: its windowclose destroys the window under the client's feet).
class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_wm_delete(display, window):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_XEvent)]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    check(dpy, "cannot open display %s" % display)
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        check(x.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)), "XSendEvent failed")
        x.XFlush(dpy)
    finally:
        x.XCloseDisplay(dpy)


# --- the viewer ------------------------------------------------------------------

class Viewer:
    """The viewer started in an X server; output goes to a temporary file."""

    def __init__(self, x, binary, args=(), env=None):
        self.x = x
        self.output_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [binary] + list(args), env=x.env(env), stdin=subprocess.DEVNULL,
            stdout=self.output_file, stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.pid = self.process.pid
        self.window = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        stop(self.process)
        self.output_file.close()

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
        """Waits for the window; None if the viewer exits first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.alive():
                return None
            found = subprocess.run(["xdotool", "search", "--name", "^%s$" % TITLE], env=self.x.env(),
                                   capture_output=True, timeout=10, preexec_fn=die_with_parent)
            ids = found.stdout.split()
            if ids:
                check(len(ids) == 1, "more than one viewer window: %r" % ids)
                self.window = int(ids[0])
                return self.window
            time.sleep(0.05)
        raise CheckFailed("no window titled %r within %d s and the viewer still running" % (TITLE, timeout))

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.x.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def shot(self):
        """The window's pixels as raw RGB bytes, rows from the top."""
        data = self.x.run("import", "-window", self.window, "-depth", "8", "rgb:-", timeout=20)
        return data

    def close(self, timeout=10):
        """Closes the window as a window manager would; returns the exit status."""
        self.x.send_close(self.window)
        status = self.wait_exit(timeout)
        check(status is not None, "the viewer did not exit within %d s of WM_DELETE_WINDOW" % timeout)
        return status


def pixel(image, x, y, width=WIDTH):
    i = 3 * (y * width + x)
    return tuple(image[i:i + 3])


def near(colour, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def run_cases(cases):
    """Runs the named cases (all if none are named); exits 1 if one fails."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    names = sys.argv[2:] or [name for name, _ in cases]
    binary = os.path.abspath(sys.argv[1])
    failed = 0
    for name, function in cases:
        if name not in names:
            continue
        started = time.monotonic()
        try:
            function(binary)
        except Exception as error:  # noqa: BLE001 - every failure is reported the same way
            failed += 1
            print("FAIL %s (%.1f s): %s: %s" % (name, time.monotonic() - started, type(error).__name__, error))
        else:
            print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
        sys.stdout.flush()
    sys.exit(1 if failed else 0)
