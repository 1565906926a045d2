#!/usr/bin/python3
"""The web build's pages in a real browser: a local HTTP server for a build
folder and headless Chromium driven through the DevTools protocol. Used by
scripts/web.sh and the browser tests.

    web/browser.py screenshot BUILD_DIR OUT.png [PAGE] [--budget MS] [--timeout S]
    web/browser.py serve BUILD_DIR [PORT]
    web/browser.py measure BUILD_DIR [PAGE] [--seconds S]   frame times, in real time

PAGE is a page of BUILD_DIR: index.html, or the folder's only page when it
has no index.html. A screenshot runs the page for MS milliseconds of its own
time (2000), on virtual time, and gives it S seconds of real time (30) for
that; a page too slow for that is told so and its picture saved as it is.
Needs Debian's Python with python3-websocket and python3-pil
(scripts/setup.sh web).
"""
import sys

sys.dont_write_bytecode = True  # no caches in the source tree

import argparse  # noqa: E402
import base64  # noqa: E402
import json  # noqa: E402
import os  # noqa: E402
import shutil  # noqa: E402
import signal  # noqa: E402
import socket  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402
import urllib.request  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts"))
try:
    import websocket
except ImportError:  # a Python without Debian's packages (a pyenv shim, say)
    raise SystemExit("browser.py needs python3-websocket: run it with /usr/bin/python3 "
                     "after scripts/setup.sh web")
import pictures  # noqa: E402
import processes  # noqa: E402

# Chromium with nothing that would reach the network or a GPU; as root it
# runs without its sandbox. SwiftShader draws WebGL in software.
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-extensions",
    "--hide-scrollbars", "--mute-audio",
    # The page is the only one and is never hidden: no timer may be throttled.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
]
# Room for the page: heading, 640 x 480 canvas, one line of help.
WINDOW_SIZE = (672, 580)
# Real seconds any one exchange with Chromium may take before it counts as stuck.
REPLY_SECONDS = 60
# Real seconds a page that overran its screenshot's budget has to end its frame.
STUCK_SECONDS = 15
# Real seconds input events sent to a page may take to reach it.
PENDING_INPUT_SECONDS = 15

# Only 127.0.0.1 is ever asked: no proxy from the environment may come between.
_local = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class BrowserError(Exception):
    """An ordinary failure, told to the user in one line."""


def chromium_path():
    return shutil.which("chromium") or shutil.which("chromium-browser")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_page(folder, page=None):
    """The page to open, relative to folder (a query may follow it): page as
    given, else index.html, else the folder's only page."""
    if not os.path.isdir(folder):
        raise BrowserError("no folder %s (scripts/web.sh builds the pages into build-web/)" % folder)
    if page is None:
        pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
        if "index.html" in pages or len(pages) != 1:
            page = "index.html"
        else:
            page = pages[0]
    if os.path.isabs(page):  # a page named by its own path must lie in the folder served
        inside = os.path.relpath(page, os.path.abspath(folder))
        if inside.startswith(".."):
            raise BrowserError("%s is not in %s, the folder served" % (page, folder))
        page = inside
    if not os.path.isfile(os.path.join(folder, page.split("?")[0].split("#")[0])):
        found = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
        raise BrowserError("no page %s in %s (pages there: %s)"
                           % (page, folder, ", ".join(found) or "none"))
    return page


class Server:
    """python3 -m http.server on 127.0.0.1 for one folder, started and stopped by process id."""

    def __init__(self, folder, port=None):
        if not os.path.isdir(folder):
            raise BrowserError("no folder %s to serve" % folder)
        self.port = port or free_port()
        self.process = subprocess.Popen(
            [sys.executable, "-m", "http.server", str(self.port), "--bind", "127.0.0.1",
             "--directory", folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=processes.die_with_parent)
        self.url = "http://127.0.0.1:%d/" % self.port
        deadline = time.monotonic() + 10
        while True:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    raise BrowserError("the HTTP server did not start on port %d" % self.port)
                time.sleep(0.05)

    def stop(self):
        processes.stop(self.process, grace=5)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


# Put into each page before its own scripts: counts the frames the page
# draws (every frame of the viewer starts with one glClear, which is one
# WebGL clear) and keeps the canvas's drawing buffer after each frame, so the
# last frame can be read back at any time. Neither changes what is drawn.
PAGE_PROBE = """
window.quorvaneFrames = 0;
(function() {
  var clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function(mask) {
    window.quorvaneFrames++;
    return clear.call(this, mask);
  };
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, attributes) {
    attributes = Object.assign({}, attributes || {}, {preserveDrawingBuffer: true});
    return getContext.call(this, kind, attributes);
  };
})();
"""


class Browser:
    """One headless Chromium with one page, driven through the DevTools protocol.
    Collects console errors and uncaught exceptions in `errors`, and what the
    page's console.log says (a program's standard output) in `log`. Every
    wait for Chromium is bounded and ends in a BrowserError."""

    def __init__(self, flags=()):
        """flags: more Chromium command-line flags, for a test that needs them."""
        chromium = chromium_path()
        if chromium is None:
            raise BrowserError("Chromium is not installed (scripts/setup.sh web installs it)")
        self.profile = tempfile.mkdtemp(prefix="quorvane-chromium-")
        self.ws = None
        port = free_port()
        self.process = subprocess.Popen(
            [chromium] + CHROMIUM_FLAGS + list(flags) + [
                "--user-data-dir=" + self.profile, "--remote-debugging-port=%d" % port,
                "--window-size=%d,%d" % WINDOW_SIZE, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=processes.die_with_parent)
        self.errors = []
        self.log = []
        self.next_id = 0
        self.pending = set()  # input events sent, not yet handled by the page
        try:
            # Chromium refuses a DevTools connection that names an origin.
            self.ws = websocket.create_connection(self._page_socket(port), timeout=REPLY_SECONDS,
                                                  suppress_origin=True)
            self.call("Runtime.enable")
            self.call("Log.enable")
            self.call("Page.enable")
            # The page's own size, whatever the headless window around it.
            self.call("Emulation.setDeviceMetricsOverride", width=WINDOW_SIZE[0],
                      height=WINDOW_SIZE[1], deviceScaleFactor=1, mobile=False)
        except (OSError, websocket.WebSocketException) as error:
            self.close()
            raise BrowserError("could not talk to Chromium: %s" % error) from None
        except BaseException:
            self.close()
            raise

    def _page_socket(self, port):
        deadline = time.monotonic() + 30
        while True:
            try:
                with _local.open("http://127.0.0.1:%d/json/list" % port, timeout=2) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    return pages[0]["webSocketDebuggerUrl"]
            except (OSError, ValueError):
                pass
            if self.process.poll() is not None:
                raise BrowserError("Chromium ended (status %d) before opening its DevTools port"
                                   % self.process.returncode)
            if time.monotonic() > deadline:
                raise BrowserError("Chromium did not open its DevTools port within 30 s")
            time.sleep(0.1)

    def _note(self, message):
        self.pending.discard(message.get("id"))
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            texts = [a.get("value", a.get("description", "")) for a in params.get("args", [])]
            self.errors.append("console.%s: %s" % (params["type"], " ".join(map(str, texts))))
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "log":
            self.log.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append("exception: %s" % details.get("exception", {}).get(
                "description", details.get("text")))
        elif (method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error"
              # the browser's own request for an icon, made for any page without one
              and not params["entry"].get("url", "").endswith("/favicon.ico")):
            entry = params["entry"]
            self.errors.append("log: %s%s" % (entry.get("text"), " (%s)" % entry["url"] if entry.get("url") else ""))

    def _wait(self, predicate, seconds, what):
        """The first message that satisfies predicate, within seconds of real
        time; a BrowserError naming what was awaited otherwise."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("no %s from Chromium within %g s" % (what, seconds))
            self.ws.settimeout(left)
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise BrowserError("no %s from Chromium within %g s" % (what, seconds)) from None
            except (OSError, websocket.WebSocketException):
                raise BrowserError("Chromium closed the connection while waiting for %s" % what) from None
            self._note(message)
            if predicate(message):
                return message

    def send(self, method, **params):
        self.next_id += 1
        try:
            self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        except (OSError, websocket.WebSocketException):
            raise BrowserError("Chromium closed the connection before %s" % method) from None
        return self.next_id

    def call(self, method, seconds=REPLY_SECONDS, **params):
        my_id = self.send(method, **params)
        reply = self._wait(lambda m: m.get("id") == my_id, seconds, "reply to " + method)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"].get("message", reply["error"])))
        return reply.get("result", {})

    def evaluate(self, expression, seconds=REPLY_SECONDS):
        result = self.call("Runtime.evaluate", seconds, expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def load(self, url):
        """Navigates to url with the frame counter in place and virtual time
        paused: the page has not run yet."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=PAGE_PROBE)
        self.call("Emulation.setVirtualTimePolicy", policy="pause")
        reply = self.call("Page.navigate", url=url)
        if reply.get("errorText"):
            raise BrowserError("%s did not load: %s" % (url, reply["errorText"]))

    def run(self, budget_ms, seconds):
        """Runs the page for budget_ms of virtual time: timers fire in order
        and without real delays, so the number of frames drawn depends on the
        budget alone. False if that took more than seconds of real time; the
        page then goes on using what is left of the budget."""
        self.call("Emulation.setVirtualTimePolicy", policy="pauseIfNetworkFetchesPending",
                  budget=budget_ms)
        try:
            self._wait(lambda m: m.get("method") == "Emulation.virtualTimeBudgetExpired", seconds,
                       "end of %d ms of page time" % budget_ms)
        except BrowserError:
            if self.process.poll() is not None:
                raise
            return False
        return True

    def open(self, url, budget_ms, seconds=REPLY_SECONDS):
        """Loads url and runs it for budget_ms of virtual time (see run)."""
        self.load(url)
        if not self.run(budget_ms, seconds):
            raise BrowserError("%s did not run %d ms of its time within %g s: it draws too slowly"
                               % (url, budget_ms, seconds))

    def advance(self, budget_ms):
        """Runs the page for budget_ms more of virtual time, then pauses it.
        Input events sent before are handled by then."""
        self._advance(budget_ms)
        # Chromium hands a mouse move to the page with the next animation
        # frame, and a frame comes only while virtual time runs, on the real
        # clock's beat (or after its own 5 s of waiting): a move still on its
        # way gets more virtual time in small steps, bounded in real time.
        extra = 0
        deadline = time.monotonic() + PENDING_INPUT_SECONDS
        while self.pending and time.monotonic() < deadline:
            self._advance(20)
            extra += 20
        if self.pending:
            raise BrowserError("input events not handled after %d ms of page time and %d s"
                               % (budget_ms + extra, PENDING_INPUT_SECONDS))

    def _advance(self, budget_ms):
        self.call("Emulation.setVirtualTimePolicy", policy="advance", budget=budget_ms)
        self._wait(lambda m: m.get("method") == "Emulation.virtualTimeBudgetExpired", REPLY_SECONDS,
                   "end of %d ms of page time" % budget_ms)

    def frames(self):
        return self.evaluate("window.quorvaneFrames")

    def canvas_box(self):
        """The canvas's left, top, width and height in page pixels."""
        return self.evaluate(
            "(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];})()")

    def canvas_picture(self):
        """The canvas's last frame, read from the page. (A screenshot would
        wait for the page's next frame, which paused virtual time never brings.)"""
        url = self.evaluate("document.getElementById('canvas').toDataURL('image/png')")
        return pictures.decode(base64.b64decode(url.split(",", 1)[1]), "the canvas")

    def screenshot_png(self, seconds=REPLY_SECONDS):
        """What the window shows, as PNG bytes. The screenshot waits for the
        page's next frame, so the page is given virtual time until it comes."""
        my_id = self.send("Page.captureScreenshot", format="png")
        self.send("Emulation.setVirtualTimePolicy", policy="advance")
        reply = self._wait(lambda m: m.get("id") == my_id, seconds, "screenshot")
        if "error" in reply:
            raise BrowserError("screenshot: %s" % reply["error"].get("message", reply["error"]))
        return base64.b64decode(reply["result"]["data"])

    # Input events are sent without waiting: Chromium hands mouse moves to the
    # page with its next animation frame, which comes once advance() lets
    # virtual time run.
    def mouse(self, kind, x, y, buttons):
        """A mouse event at canvas pixel (x, y), wherever the canvas is shown
        and at whatever size: kind is mousePressed, mouseMoved or
        mouseReleased; buttons the left button's state (1 held)."""
        left, top, width, height, pixels_x, pixels_y = self.evaluate(
            "(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, c.width, c.height];})()")
        self.pending.add(self.send(
            "Input.dispatchMouseEvent", type=kind, x=left + x * width / pixels_x,
            y=top + y * height / pixels_y,
            button="left" if kind != "mouseMoved" or buttons else "none",
            buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0))

    def key(self, text, code, key_code, kinds=("keyDown", "keyUp"), auto_repeat=False):
        """A key pressed and released (or only the kinds named); text is what
        it types ("" for keys that type nothing, such as the arrows);
        auto_repeat marks a key-down as the keyboard's repeat of a held key."""
        for kind in kinds:
            self.pending.add(self.send(
                "Input.dispatchKeyEvent", type=kind if text or kind != "keyDown" else "rawKeyDown",
                key=text or code, code=code, autoRepeat=auto_repeat and kind == "keyDown",
                text=text if kind == "keyDown" else "",
                windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code))

    def close(self):
        try:
            if self.ws is not None:
                self.ws.close()
        except (OSError, websocket.WebSocketException):
            pass  # Chromium is stopped next in any case
        finally:
            processes.stop(self.process, grace=10)
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def save_page_screenshot(build_dir, out_path, page=None, budget_ms=2000, seconds=30):
    """Serves build_dir, has headless Chromium open the page and run it for
    budget_ms of its own time (at most seconds of real time) and saves what
    the window shows to out_path. Returns a warning for a slow page, or None."""
    page = find_page(build_dir, page)
    out_folder = os.path.dirname(os.path.abspath(out_path))
    if not os.path.isdir(out_folder):
        raise BrowserError("no folder %s for the screenshot" % out_folder)
    warning = None
    with Server(build_dir) as server, Browser() as browser:
        started = time.monotonic()
        browser.load(server.url + page)
        on_time = browser.run(budget_ms, seconds)
        # A page too slow for its budget is still running: what it shows must
        # come within a bounded time all the same.
        wait = REPLY_SECONDS if on_time else STUCK_SECONDS
        try:
            page_ms, frames = browser.evaluate("[performance.now(), window.quorvaneFrames || 0]", wait)
            errors = list(browser.errors)  # not the window's own requests for the screenshot
            png = browser.screenshot_png(wait)
        except BrowserError:
            if on_time:
                raise
            raise BrowserError("%s did not run %d ms of its time in %g s, nor end a frame in %d s more: "
                               "its script may never return; no picture saved"
                               % (page, budget_ms, seconds, STUCK_SECONDS)) from None
        if not on_time:
            warning = ("%s is slower than the screenshot's budget: %d of its %d ms ran in %.0f s "
                       "(%d frames); the picture is of that moment"
                       % (page, page_ms, budget_ms, time.monotonic() - started, frames))
    with open(out_path, "wb") as f:
        f.write(png)
    if not frames:
        raise BrowserError("%s drew no frame in %d ms of its time%s; what it shows is saved in %s"
                           % (page, page_ms, " (%s)" % errors[0] if errors else "", out_path))
    return warning


# Times every timer callback of the page (a viewer frame and its re-arm) and
# when each started.
FRAME_TIMER = """
window.quorvaneTimers = [];
(function() {
  var setTimeoutOriginal = window.setTimeout;
  window.setTimeout = function(callback, delay) {
    var rest = Array.prototype.slice.call(arguments, 2);
    return setTimeoutOriginal.call(window, function() {
      var start = performance.now();
      callback.apply(this, rest);
      window.quorvaneTimers.push([start, performance.now() - start]);
    }, delay);
  };
})();
"""


def measure(build_dir, seconds=10, page=None):
    """Runs the page in real time and returns the frames a second, the median
    time between timer frames and the median time of one timer frame, in ms."""
    page = find_page(build_dir, page)
    with Server(build_dir) as server, Browser() as browser:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_TIMER)
        reply = browser.call("Page.navigate", url=server.url + page)
        if reply.get("errorText"):
            raise BrowserError("%s did not load: %s" % (page, reply["errorText"]))
        time.sleep(2)  # loading and the first frames
        browser.evaluate("window.quorvaneTimers.length = 0")
        time.sleep(seconds)
        timers = browser.evaluate("window.quorvaneTimers") or []
        errors = list(browser.errors)
    if len(timers) < 2:
        raise BrowserError("%s ran %s in %g s: nothing to measure%s"
                           % (page, "one timer frame" if timers else "no timer frame", seconds,
                              " (%s)" % errors[0] if errors else ""))
    starts = [t[0] for t in timers]
    intervals = sorted(b - a for a, b in zip(starts, starts[1:]))
    durations = sorted(t[1] for t in timers)
    return {"frames_per_second": len(timers) / seconds,
            "median_interval_ms": intervals[len(intervals) // 2],
            "median_frame_ms": durations[len(durations) // 2]}


def serve(build_dir, port):
    server = Server(build_dir, port)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))  # stop the server on the way out
    print(server.url, flush=True)
    try:
        server.process.wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.stop()


def arguments(argv):
    parser = argparse.ArgumentParser(prog="browser.py", description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    shot = commands.add_parser("screenshot", help="save a screenshot of a page")
    shot.add_argument("build_dir")
    shot.add_argument("out")
    shot.add_argument("page", nargs="?")
    shot.add_argument("--budget", type=int, default=2000, metavar="MS",
                      help="milliseconds of the page's own time to run (2000)")
    shot.add_argument("--timeout", type=float, default=30, metavar="S",
                      help="real seconds allowed for that (30)")
    serving = commands.add_parser("serve", help="serve a build folder on 127.0.0.1")
    serving.add_argument("build_dir")
    serving.add_argument("port", nargs="?", type=int)
    timing = commands.add_parser("measure", help="frame times of a page, in real time")
    timing.add_argument("build_dir")
    timing.add_argument("page", nargs="?")
    timing.add_argument("--seconds", type=float, default=10, metavar="S", help="how long to measure (10)")
    return parser.parse_args(argv)


def main(argv):
    args = arguments(argv)
    try:
        if args.command == "screenshot":
            warning = save_page_screenshot(args.build_dir, args.out, args.page, args.budget, args.timeout)
            if warning:
                print("browser.py: " + warning, file=sys.stderr)
        elif args.command == "measure":
            print(json.dumps(measure(args.build_dir, args.seconds, args.page)))
        else:
            serve(args.build_dir, args.port)
    except BrowserError as error:
        print("browser.py: %s" % error, file=sys.stderr)
        return 1
    except OSError as error:  # the screenshot's file, a port taken
        print("browser.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
