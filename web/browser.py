"""The web build's pages in a real browser: a local HTTP server for a build
folder, headless Chromium driven through the DevTools protocol, and PNG
pictures decoded into pixel rows. Used by scripts/web.sh and the browser tests.

    python3 web/browser.py screenshot BUILD_DIR OUT.png [PAGE]
    python3 web/browser.py serve BUILD_DIR [PORT]
    python3 web/browser.py measure BUILD_DIR [SECONDS]   frame times, in real time
"""
import base64
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import urllib.parse
import zlib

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
# How long, in real time, input events sent to a page may take to reach it.
PENDING_INPUT_SECONDS = 15


def chromium_path():
    return shutil.which("chromium") or shutil.which("chromium-browser")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """python3 -m http.server on 127.0.0.1 for one folder, started and stopped by process id."""

    def __init__(self, folder, port=None):
        self.port = port or free_port()
        self.process = subprocess.Popen(
            [sys.executable, "-m", "http.server", str(self.port), "--bind", "127.0.0.1",
             "--directory", folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = "http://127.0.0.1:%d/" % self.port
        deadline = time.time() + 10
        while True:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                if self.process.poll() is not None or time.time() > deadline:
                    self.stop()
                    raise RuntimeError("the HTTP server did not start on port %d" % self.port)
                time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()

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


class WebSocket:
    """The client side of a WebSocket (RFC 6455), enough for the DevTools
    protocol: text messages, masked as a client must, fragments joined."""

    def __init__(self, url, timeout):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n"
                           % (parts.path, parts.hostname, parts.port, key)).encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the WebSocket handshake was cut off")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("WebSocket refused: %r" % head[:100])

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("the WebSocket closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        n = len(payload)
        if n < 126:
            head = struct.pack(">BB", 0x81, 0x80 | n)
        elif n < 1 << 16:
            head = struct.pack(">BBH", 0x81, 0x80 | 126, n)
        else:
            head = struct.pack(">BBQ", 0x81, 0x80 | 127, n)
        mask = os.urandom(4)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def recv(self):
        message = b""
        while True:
            first, second = self._read(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = first & 0x0F
            if opcode == 8:
                raise ConnectionError("the WebSocket closed")
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()
            # ping and pong frames carry nothing the protocol needs

    def close(self):
        self.sock.close()


class Browser:
    """One headless Chromium with one page, driven through the DevTools protocol.
    Collects console errors and uncaught exceptions in `errors`."""

    def __init__(self, flags=()):
        """flags: more Chromium command-line flags, for a test that needs them."""
        self.profile = tempfile.mkdtemp(prefix="quorvane-chromium-")
        port = free_port()
        self.process = subprocess.Popen(
            [chromium_path()] + CHROMIUM_FLAGS + list(flags) + [
                "--user-data-dir=" + self.profile, "--remote-debugging-port=%d" % port,
                "--window-size=%d,%d" % WINDOW_SIZE, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.errors = []
        self.next_id = 0
        self.pending = set()  # input events sent, not yet handled by the page
        try:
            self.ws = WebSocket(self._page_socket(port), timeout=60)
            self.call("Runtime.enable")
            self.call("Log.enable")
            self.call("Page.enable")
            # The page's own size, whatever the headless window around it.
            self.call("Emulation.setDeviceMetricsOverride", width=WINDOW_SIZE[0],
                      height=WINDOW_SIZE[1], deviceScaleFactor=1, mobile=False)
        except Exception:
            self.close()
            raise

    def _page_socket(self, port):
        deadline = time.time() + 30
        while True:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=2) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    return pages[0]["webSocketDebuggerUrl"]
            except OSError:
                pass
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError("Chromium did not open its DevTools port")
            time.sleep(0.1)

    def _note(self, message):
        self.pending.discard(message.get("id"))
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            texts = [a.get("value", a.get("description", "")) for a in params.get("args", [])]
            self.errors.append("console.%s: %s" % (params["type"], " ".join(map(str, texts))))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append("exception: %s" % details.get("exception", {}).get(
                "description", details.get("text")))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            self.errors.append("log: %s" % params["entry"].get("text"))

    def _wait(self, predicate):
        while True:
            message = json.loads(self.ws.recv())
            self._note(message)
            if predicate(message):
                return message

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def call(self, method, **params):
        my_id = self.send(method, **params)
        reply = self._wait(lambda m: m.get("id") == my_id)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def open(self, url, budget_ms):
        """Loads url with the frame counter in place and runs it for budget_ms
        of virtual time: timers fire in order and without real delays, so the
        number of frames drawn depends on the budget alone."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=PAGE_PROBE)
        self.call("Emulation.setVirtualTimePolicy", policy="pause")
        self.call("Page.navigate", url=url)
        self.call("Emulation.setVirtualTimePolicy", policy="pauseIfNetworkFetchesPending",
                  budget=budget_ms)
        self._wait(lambda m: m.get("method") == "Emulation.virtualTimeBudgetExpired")

    def advance(self, budget_ms):
        """Runs the page for budget_ms more of virtual time, then pauses it.
        Input events sent before are handled by then."""
        self._run(budget_ms)
        # Chromium hands a mouse move to the page with the next animation
        # frame, and a frame comes only while virtual time runs, on the real
        # clock's beat (or after its own 5 s of waiting): a move still on its
        # way gets more virtual time in small steps, bounded in real time.
        extra = 0
        deadline = time.time() + PENDING_INPUT_SECONDS
        while self.pending and time.time() < deadline:
            self._run(20)
            extra += 20
        if self.pending:
            raise RuntimeError("input events not handled after %d ms of page time and %d s"
                               % (budget_ms + extra, PENDING_INPUT_SECONDS))

    def _run(self, budget_ms):
        self.call("Emulation.setVirtualTimePolicy", policy="advance", budget=budget_ms)
        self._wait(lambda m: m.get("method") == "Emulation.virtualTimeBudgetExpired")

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
        return decode_png(base64.b64decode(url.split(",", 1)[1]))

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

    def key(self, text, code, key_code, kinds=("keyDown", "keyUp")):
        """A key pressed and released (or only the kinds named); text is what
        it types ("" for keys that type nothing, such as the arrows)."""
        for kind in kinds:
            self.pending.add(self.send(
                "Input.dispatchKeyEvent", type=kind if text or kind != "keyDown" else "rawKeyDown",
                key=text or code, code=code, text=text if kind == "keyDown" else "",
                windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code))

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        finally:
            if self.process.poll() is None:
                os.kill(self.process.pid, signal.SIGTERM)
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.kill(self.process.pid, signal.SIGKILL)
                    self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Picture:
    """An RGB picture: rows top first, pixel(x, y) an (r, g, b) tuple."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])


def decode_png(data):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what Chromium writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        else:
            for x in range(width):
                rgb += line[4 * x:4 * x + 3]
    return Picture(width, height, rgb)


def read_ppm(path):
    """Reads a binary PPM (P6, maxval 255)."""
    with open(path, "rb") as f:
        data = f.read()
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    return Picture(width, height, bytearray(data[match.end():match.end() + 3 * width * height]))


def save_page_screenshot(build_dir, out_path, page="index.html", budget_ms=1000):
    """Serves build_dir and has headless Chromium open the page, run it for
    budget_ms of virtual time and save what the window shows to out_path.
    (Chromium 156 never finished a screenshot of the viewer's page with a
    budget of 1500 or 2000 ms here; 1000 ms takes about 18 s.)"""
    profile = tempfile.mkdtemp(prefix="quorvane-chromium-")
    try:
        with Server(build_dir) as server:
            subprocess.run(
                [chromium_path()] + CHROMIUM_FLAGS + [
                    "--user-data-dir=" + profile, "--window-size=%d,%d" % WINDOW_SIZE,
                    "--virtual-time-budget=%d" % budget_ms, "--screenshot=" + os.path.abspath(out_path),
                    server.url + page],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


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


def measure(build_dir, seconds=10, page="index.html"):
    """Runs the page in real time and returns the frames a second, the median
    time between timer frames and the median time of one timer frame, in ms."""
    with Server(build_dir) as server, Browser() as browser:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_TIMER)
        browser.call("Page.navigate", url=server.url + page)
        time.sleep(2)  # loading and the first frames
        browser.evaluate("window.quorvaneTimers.length = 0")
        time.sleep(seconds)
        timers = browser.evaluate("window.quorvaneTimers")
    starts = [t[0] for t in timers]
    intervals = sorted(b - a for a, b in zip(starts, starts[1:]))
    durations = sorted(t[1] for t in timers)
    return {"frames_per_second": len(timers) / seconds,
            "median_interval_ms": intervals[len(intervals) // 2],
            "median_frame_ms": durations[len(durations) // 2]}


def main(argv):
    if len(argv) >= 3 and argv[0] == "screenshot":
        page = argv[3] if len(argv) > 3 else "index.html"
        save_page_screenshot(argv[1], argv[2], page)
        return 0
    if len(argv) >= 2 and argv[0] == "measure":
        print(json.dumps(measure(argv[1], float(argv[2]) if len(argv) > 2 else 10)))
        return 0
    if len(argv) >= 2 and argv[0] == "serve":
        server = Server(argv[1], int(argv[2]) if len(argv) > 2 else None)
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))  # stop the server on the way out
        print(server.url, flush=True)
        try:
            server.process.wait()
        except KeyboardInterrupt:
            pass
        finally:
            server.stop()
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
