#!/usr/bin/python3
"""The web build's pages in a real browser: an HTTP server on 127.0.0.1 for
the pages of a folder, and headless Chromium started by Selenium through
chromedriver. Used by scripts/web.sh and the browser tests.

    web/browser.py screenshot FOLDER OUT.png [PAGE] [--budget MS] [--timeout S]
    web/browser.py serve FOLDER [PORT] [--page PAGE]...
    web/browser.py measure FOLDER [PAGE] [--seconds S]   frame times, in real time

PAGE is a page of FOLDER: index.html, or the folder's only page when it has
no index.html. A screenshot runs the page for MS milliseconds of its own time
(2000), on virtual time, and gives it S seconds of real time (30) for that; a
page too slow for that is told so and its picture saved as it is. The server
gives out the pages (those named, or every page of FOLDER) and the files each
loads from beside it, and nothing else. Chromium and chromedriver are found on
PATH, or named by QUORVANE_CHROMIUM and QUORVANE_CHROMEDRIVER. Needs Debian's
Python with python3-selenium, python3-websocket and python3-pil
(scripts/setup.sh web).
"""
import sys

sys.dont_write_bytecode = True  # no caches in the source tree

import argparse  # noqa: E402
import base64  # noqa: E402
import errno  # noqa: E402
import http.server  # noqa: E402
import json  # noqa: E402
import os  # noqa: E402
import shlex  # noqa: E402
import shutil  # noqa: E402
import signal  # noqa: E402
import socket  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import threading  # noqa: E402
import time  # noqa: E402
import urllib.parse  # noqa: E402
import urllib.request  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts"))
try:
    import websocket
    from selenium import webdriver
    from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
    from selenium.webdriver.remote.remote_connection import RemoteConnection
except ImportError:  # a Python without Debian's packages (a pyenv shim, say)
    raise SystemExit("browser.py needs python3-selenium and python3-websocket: run it with "
                     "/usr/bin/python3 after scripts/setup.sh web")
import pictures  # noqa: E402
import processes  # noqa: E402

# Chromium with nothing that would reach the network or a GPU; as root it
# also needs --no-sandbox. SwiftShader draws WebGL in software.
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--enable-unsafe-swiftshader",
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
# Real seconds input events sent to a page may take to reach it.
PENDING_INPUT_SECONDS = 15
# What an Emscripten page loads from beside it: PAGE.js, which loads the rest.
PAGE_FILES = (".js", ".wasm", ".data", ".worker.js")


class BrowserError(Exception):
    """An ordinary failure, told to the user in one line."""


def program(setting, names, missing):
    """The program the environment variable setting names, else the first
    of names on PATH; a BrowserError saying missing if there is none."""
    found = [shutil.which(n) for n in ([os.environ[setting]] if os.environ.get(setting) else names)]
    if not any(found):
        raise BrowserError(missing)
    return next(filter(None, found))


def page_path(url):
    """The file part of a page's address: no query, fragment or leading slash."""
    return urllib.parse.unquote(urllib.parse.urlsplit(url).path).lstrip("/")


def find_page(folder, page=None):
    """The page to open, relative to folder (a query may follow it): page as
    given, else index.html, else the folder's only page."""
    if not os.path.isdir(folder):
        raise BrowserError("no folder %s (scripts/web.sh builds the pages into build-web/)" % folder)
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
    if page is None:
        page = pages[0] if len(pages) == 1 else "index.html"
    if os.path.isabs(page):  # a page named by its own path must lie in the folder served
        page = os.path.relpath(page, os.path.abspath(folder))
        if page.startswith(".."):
            raise BrowserError("%s is not in %s, the folder served" % (page, folder))
    if not os.path.isfile(os.path.join(folder, page_path(page))):
        raise BrowserError("no page %s in %s (pages there: %s)" % (page, folder, ", ".join(pages) or "none"))
    return page


def served_files(folder, pages=None):
    """{address: file} of what a Server gives out from folder: each page
    (those named, or every .html file below it) with its PAGE_FILES. Never
    a file behind a link or a "..", and nothing from CMake's folders or from
    a build tree below the top (such as a scene's build/ beside its page)."""
    if pages is None:
        pages = []
        for top, folders, files in os.walk(folder):
            folders[:] = sorted(f for f in folders if f not in ("CMakeFiles", "_deps")
                                and not os.path.exists(os.path.join(top, f, "CMakeCache.txt")))
            pages += [os.path.relpath(os.path.join(top, f), folder) for f in sorted(files)
                      if f.endswith(".html") and not os.path.islink(os.path.join(top, f))]
    base, served = os.path.realpath(folder), {}
    for page in map(page_path, pages):
        stem = page[:-len(".html")] if page.endswith(".html") else page
        for name in [page] + [stem + ending for ending in PAGE_FILES]:
            path = os.path.join(base, name)
            if os.path.isfile(path) and os.path.realpath(path) == path:
                served[name] = path
        if page not in served:
            raise BrowserError("no page %s in %s" % (page, folder))
    return served


class _PageHandler(http.server.SimpleHTTPRequestHandler):
    """Gives out the server's files by their addresses; nothing else is found."""
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def translate_path(self, path):
        return self.server.files.get(page_path(path) or "index.html", "/nonexistent/quorvane")

    def list_directory(self, path):
        self.send_error(404)

    def log_message(self, *args):
        pass


class Server:
    """An HTTP server on 127.0.0.1 for the pages of one folder (served_files),
    in a thread of this process, on port (a BrowserError if another program
    has it) or on a free one."""

    def __init__(self, folder, port=None, pages=None):
        if not os.path.isdir(folder):
            raise BrowserError("no folder %s to serve" % folder)
        files = served_files(folder, pages)
        try:
            self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port or 0), _PageHandler)
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                raise BrowserError("port %d on 127.0.0.1 is taken by another program: give another "
                                   "port, or none for a free one" % port) from None
            raise BrowserError("cannot serve on port %s: %s" % (port, error.strerror)) from None
        self.httpd.daemon_threads = True
        self.httpd.files = files
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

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


class _DevTools:
    """The driver's own DevTools connection to the page, for what WebDriver
    cannot do: commands whose reply comes later (input while the page's time
    stands still, or at a hand's pace whatever the page does) and events (the
    end of a budget of virtual time; the console, which thus arrives in order
    with it). Selenium 4.8 hands out events only through version-specific
    modules that Debian's python3-selenium leaves out. A thread reads."""

    def __init__(self, address):
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))  # 127.0.0.1: no proxy
        with opener.open("http://%s/json/list" % address, timeout=REPLY_SECONDS) as reply:
            url = next(t["webSocketDebuggerUrl"] for t in json.load(reply) if t.get("type") == "page")
        # Chromium refuses a DevTools connection that names an origin.
        self.ws = websocket.create_connection(url, timeout=REPLY_SECONDS, suppress_origin=True)
        self.ws.settimeout(None)  # the reader waits as long as the page is open
        self.changed = threading.Condition()
        self.next_id, self.unanswered, self.replies = 0, set(), {}
        self.errors, self.log, self.budgets_ended, self.closed = [], [], 0, False
        threading.Thread(target=self._read, daemon=True).start()
        self.call("Runtime.enable")
        self.call("Log.enable")

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except (OSError, ValueError, websocket.WebSocketException):
                message = None
            with self.changed:
                if message is None:
                    self.closed = True
                elif message.get("id") in self.unanswered:
                    self.unanswered.discard(message["id"])
                    if message["id"] in self.replies:
                        self.replies[message["id"]] = message
                else:
                    self._note(message.get("method"), message.get("params", {}))
                self.changed.notify_all()
            if message is None:
                return

    def _note(self, method, params):
        if method == "Emulation.virtualTimeBudgetExpired":
            self.budgets_ended += 1
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert", "log"):
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            if params["type"] == "log":
                self.log.append(text)
            else:
                self.errors.append("console.%s: %s" % (params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append("exception: %s" % details.get("exception", {}).get("description", details.get("text")))
        elif (method == "Log.entryAdded" and params["entry"].get("level") == "error"
              # the browser's own request for an icon, made for any page without one
              and not params["entry"].get("url", "").endswith("/favicon.ico")):
            entry = params["entry"]
            self.errors.append("log: %s%s" % (entry.get("text"), " (%s)" % entry["url"] if entry.get("url") else ""))

    def send(self, method, keep_reply=False, **params):
        with self.changed:
            self.next_id += 1
            my_id = self.next_id
            self.unanswered.add(my_id)
            if keep_reply:
                self.replies[my_id] = None
        try:
            self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        except (OSError, websocket.WebSocketException):
            raise BrowserError("Chromium closed the connection before %s" % method) from None
        return my_id

    def wait(self, done, seconds, what):
        """Waits at most seconds until done() holds (called under the lock)."""
        with self.changed:
            if not self.changed.wait_for(lambda: done() or self.closed, seconds):
                raise BrowserError("no %s from Chromium within %g s" % (what, seconds))
            if not done():
                raise BrowserError("Chromium closed the connection while waiting for %s" % what)

    def call(self, method, **params):
        my_id = self.send(method, keep_reply=True, **params)
        self.wait(lambda: self.replies[my_id] is not None, REPLY_SECONDS, "reply to " + method)
        reply = self.replies.pop(my_id)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"].get("message", reply["error"])))
        return reply.get("result", {})


class Browser:
    """One headless Chromium with one page. Collects console errors and
    uncaught exceptions in `errors`, and what the page's console.log says (a
    program's standard output) in `log`. Every wait for Chromium is bounded
    and ends in a BrowserError."""

    def __init__(self, flags=()):
        """flags: more Chromium command-line flags, for a test that needs them."""
        chromium = program("QUORVANE_CHROMIUM", ("chromium", "chromium-browser"),
                           "Chromium is not installed (scripts/setup.sh web installs it)")
        chromedriver = program("QUORVANE_CHROMEDRIVER", ("chromedriver",),
                               "chromedriver is not installed (scripts/setup.sh web installs chromium-driver)")
        self.work = tempfile.mkdtemp(prefix="quorvane-chromium-")
        self.chromedriver = self.devtools = None
        try:
            self._start(chromium, chromedriver, list(flags))
        except BaseException:
            self.close()
            raise
        self.errors, self.log = self.devtools.errors, self.devtools.log

    def _start(self, chromium, chromedriver, flags):
        # chromedriver and the Chromium it starts are a process group of
        # their own, stopped together; each dies with its parent, so a test
        # killed on its timeout leaves neither behind.
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        self.chromedriver = subprocess.Popen(
            [chromedriver, "--port=%d" % port], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=processes.die_with_parent)
        launcher = os.path.join(self.work, "chromium")
        with open(launcher, "w") as f:
            f.write('#!/bin/sh\nexec %s --pdeathsig KILL %s "$@"\n'
                    % (shutil.which("setpriv") or "/usr/bin/setpriv", shlex.quote(chromium)))
        os.chmod(launcher, 0o755)
        options = webdriver.ChromeOptions()
        options.binary_location = launcher
        options.page_load_strategy = "none"  # pages run on virtual time: nothing to wait for
        for flag in CHROMIUM_FLAGS + flags + ["--no-sandbox"] * (os.geteuid() == 0) + [
                "--user-data-dir=" + os.path.join(self.work, "profile"), "--window-size=%d,%d" % WINDOW_SIZE]:
            options.add_argument(flag)
        deadline = time.monotonic() + 30
        while not processes.accepts(port):
            if self.chromedriver.poll() is not None or time.monotonic() > deadline:
                raise BrowserError("chromedriver did not start (status %s)" % self.chromedriver.poll())
            time.sleep(0.05)
        RemoteConnection.set_timeout(REPLY_SECONDS)
        try:
            self.driver = webdriver.Remote(ChromiumRemoteConnection(
                "http://127.0.0.1:%d" % port, "goog", "chrome", ignore_proxy=True), options=options)
            self.devtools = _DevTools(self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"])
        except Exception as error:  # Selenium's, urllib3's or the socket's
            raise BrowserError("could not start Chromium: %s" % str(error).strip().split("\n")[0]) from None
        # The page's own size, whatever the headless window around it.
        self.call("Emulation.setDeviceMetricsOverride", width=WINDOW_SIZE[0], height=WINDOW_SIZE[1],
                  deviceScaleFactor=1, mobile=False)

    def call(self, method, **params):
        """A DevTools command, through chromedriver; its result."""
        try:
            return self.driver.execute("executeCdpCommand", {"cmd": method, "params": params})["value"]
        except Exception as error:  # Selenium's, urllib3's or the socket's
            raise BrowserError("%s: %s" % (method, str(error).strip().split("\n")[0])) from None

    def send(self, method, **params):
        """A DevTools command sent without waiting for its reply; its id,
        among `pending` until the reply comes."""
        return self.devtools.send(method, **params)

    @property
    def pending(self):
        """The ids of commands sent whose replies have not come (a copy:
        send counts them itself)."""
        with self.devtools.changed:
            return set(self.devtools.unanswered)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def load(self, url):
        """Navigates to url with the frame counter in place and virtual time
        paused: the page has not run yet."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=PAGE_PROBE)
        self.devtools.call("Emulation.setVirtualTimePolicy", policy="pause")
        reply = self.call("Page.navigate", url=url)
        if reply.get("errorText"):
            raise BrowserError("%s did not load: %s" % (url, reply["errorText"]))

    def run(self, budget_ms, seconds, policy="pauseIfNetworkFetchesPending"):
        """Runs the page for budget_ms of virtual time: timers fire in order
        and without real delays, so the number of frames drawn depends on the
        budget alone. False if that took more than seconds of real time; the
        page then goes on using what is left of the budget."""
        with self.devtools.changed:
            ended = self.devtools.budgets_ended
        self.devtools.call("Emulation.setVirtualTimePolicy", policy=policy, budget=budget_ms)
        try:
            self.devtools.wait(lambda: self.devtools.budgets_ended > ended, seconds,
                               "end of %d ms of page time" % budget_ms)
        except BrowserError:
            if self.devtools.closed:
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
        Input events sent before are handled by then: Chromium hands a mouse
        move to the page with the next animation frame, which comes only
        while virtual time runs, on the real clock's beat, so a move still on
        its way gets more virtual time in small steps, bounded in real time."""
        self._advance(budget_ms)
        extra, deadline = 0, time.monotonic() + PENDING_INPUT_SECONDS
        while self.pending and time.monotonic() < deadline:
            self._advance(20)
            extra += 20
        if self.pending:
            raise BrowserError("input events not handled after %d ms of page time and %d s"
                               % (budget_ms + extra, PENDING_INPUT_SECONDS))

    def _advance(self, budget_ms):
        if not self.run(budget_ms, REPLY_SECONDS, policy="advance"):
            raise BrowserError("no end of %d ms of page time from Chromium within %d s" % (budget_ms, REPLY_SECONDS))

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

    def screenshot_png(self):
        """What the window shows, as PNG bytes. It waits for the page's next
        frame, so the page's time runs on."""
        self.devtools.send("Emulation.setVirtualTimePolicy", policy="advance")
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    # Input events are sent without waiting (see advance).
    def mouse(self, kind, x, y, buttons):
        """A mouse event at canvas pixel (x, y), wherever the canvas is shown
        and at whatever size: kind is mousePressed, mouseMoved or
        mouseReleased; buttons the left button's state (1 held)."""
        left, top, width, height, pixels_x, pixels_y = self.evaluate(
            "(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, c.width, c.height];})()")
        self.send("Input.dispatchMouseEvent", type=kind, x=left + x * width / pixels_x,
                  y=top + y * height / pixels_y, button="left" if kind != "mouseMoved" or buttons else "none",
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def wheel(self, x, y, delta_y, on_page=False):
        """The wheel turned over canvas pixel (x, y), or with on_page over the
        page's CSS pixel (x, y) of the viewport: delta_y as a browser's wheel
        event has it, in pixels, negative away from the user (a mouse's
        notch is 120)."""
        if not on_page:
            left, top, width, height, pixels_x, pixels_y = self.evaluate(
                "(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height, c.width, c.height];})()")
            x, y = left + x * width / pixels_x, top + y * height / pixels_y
        self.send("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=delta_y,
                  button="none", buttons=0)

    def key(self, text, code, key_code, kinds=("keyDown", "keyUp"), auto_repeat=False):
        """A key pressed and released (or only the kinds named); text is what
        it types ("" for keys that type nothing, such as the arrows);
        auto_repeat marks a key-down as the keyboard's repeat of a held key."""
        for kind in kinds:
            self.send("Input.dispatchKeyEvent", type=kind if text or kind != "keyDown" else "rawKeyDown",
                      key=text or code, code=code, autoRepeat=auto_repeat and kind == "keyDown",
                      text=text if kind == "keyDown" else "",
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def close(self):
        if self.devtools is not None:
            self.devtools.ws.close()
        processes.stop_group(self.chromedriver, grace=10)
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def save_page_screenshot(build_dir, out_path, page=None, budget_ms=2000, seconds=30):
    """Serves build_dir, has headless Chromium open the page and run it for
    budget_ms of its own time (at most seconds of real time) and saves what
    the window shows to out_path. Returns a warning for a slow page, or None."""
    page = find_page(build_dir, page)
    if not os.path.isdir(os.path.dirname(os.path.abspath(out_path))):
        raise BrowserError("no folder %s for the screenshot" % os.path.dirname(os.path.abspath(out_path)))
    with Server(build_dir, pages=[page]) as server, Browser() as browser:
        started = time.monotonic()
        browser.load(server.url + page)
        on_time = browser.run(budget_ms, seconds)
        try:  # a page too slow for its budget still shows something, in a bounded time
            page_ms, frames = browser.evaluate("[performance.now(), window.quorvaneFrames || 0]")
            errors = list(browser.errors)  # not the window's own requests for the screenshot
            png = browser.screenshot_png()
        except BrowserError:
            if on_time:
                raise
            raise BrowserError("%s did not run %d ms of its time in %g s, nor end a frame in %d s more: "
                               "its script may never return; no picture saved"
                               % (page, budget_ms, seconds, REPLY_SECONDS)) from None
    with open(out_path, "wb") as f:
        f.write(png)
    if not frames:
        raise BrowserError("%s drew no frame in %d ms of its time%s; what it shows is saved in %s"
                           % (page, page_ms, " (%s)" % errors[0] if errors else "", out_path))
    if not on_time:
        return ("%s is slower than the screenshot's budget: %d of its %d ms ran in %.0f s (%d frames); "
                "the picture is of that moment" % (page, page_ms, budget_ms, time.monotonic() - started, frames))
    return None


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
    with Server(build_dir, pages=[page]) as server, Browser() as browser:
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


def serve(build_dir, port, pages=None):
    """Serves the pages until Ctrl-C or SIGTERM, the address printed first."""
    server = Server(build_dir, port, pages)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))  # stop the server on the way out
    print(server.url, flush=True)
    try:
        server.thread.join()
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
    serving = commands.add_parser("serve", help="serve the pages of a build folder on 127.0.0.1")
    serving.add_argument("build_dir")
    serving.add_argument("port", nargs="?", type=int)
    serving.add_argument("--page", action="append", dest="pages", metavar="PAGE",
                         help="a page to serve with its files (without: every page of the folder)")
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
            serve(args.build_dir, args.port, args.pages)
    except (BrowserError, OSError) as error:  # OSError: the screenshot's file
        print("browser.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
