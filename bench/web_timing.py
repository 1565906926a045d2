#!/usr/bin/python3
"""Times the browser's pages: the benchmark scenes through the toolkit and
the viewer (bench/web/scene.cpp, built as scene.html) beside a hand-written
WebGL page of the same geometry (bench/web/hand.html: one vertex buffer, per
vertex lighting in a shader), in headless Chromium, both in one run and in
turns: each round opens every scene on both pages, the order of the two
swapping every round.

Each page is measured three ways, each in a load of its own, every timer
callback (a frame of either page) timed on the page's main thread:
  - frames a second, in real time, as the page runs;
  - a frame's work: from the timer callback's start to the end of a one-pixel
    read-back after it, which waits until WebGL has drawn the frame (the
    median);
  - WebGL calls a frame: every method of the WebGL context counted (the median).

Usage: web_timing.py WEB_BENCH_DIR OUT.json [--rounds N] [--seconds S] [--scenes a,b] [--page PAGE]
WEB_BENCH_DIR holds scene.html (or PAGE) and hand.html (the web build's bench/).
Prints the table, and writes the figures and each round's raw ones as JSON.
"""
import argparse
import json
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "web"))
import browser  # noqa: E402  the project's HTTP server and Chromium driver

# name: (scene, count, goal of the work's ratio, goal of frames a second)
SCENES = {
    "sphere 10,000 triangles": ("sphere", 10000, 2.0, 45),
    "sphere 100,000 triangles": ("sphere", 100000, 2.0, 45),
    "sphere 1,000,000 triangles": ("sphere", 1000000, None, None),
    "10,000 lines": ("lines", 10000, 2.0, 45),
    "100,000 lines": ("lines", 100000, 2.0, None),
    "2,000 points": ("points", 2000, 2.0, 45),
    "2,000 points, a glTranslatef each": ("translated", 2000, 2.0, 45),
}

# Put into each page before its own scripts. The benchmark's mode comes in
# the page's address (bench=fps, work or calls); the page ignores it.
PROBE = """
window.quorvaneBench = {frames: [], calls: 0};
(function() {
  var mode = new URLSearchParams(location.search).get('bench');
  var bench = window.quorvaneBench, context = null, pixel = new Uint8Array(4);
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, attributes) {
    var made = getContext.call(this, kind, attributes);
    if (made && /webgl/.test(kind)) context = made;
    return made;
  };
  if (mode == 'calls') {
    var proto = WebGLRenderingContext.prototype;
    Object.getOwnPropertyNames(proto).forEach(function(name) {
      var d = Object.getOwnPropertyDescriptor(proto, name);
      if (name == 'constructor' || !d || typeof d.value != 'function') return;
      var call = d.value;
      proto[name] = function() { bench.calls++; return call.apply(this, arguments); };
    });
  }
  var setTimeoutOriginal = window.setTimeout;
  window.setTimeout = function(callback, delay) {
    var rest = Array.prototype.slice.call(arguments, 2);
    return setTimeoutOriginal.call(window, function() {
      var start = performance.now(), calls = bench.calls;
      callback.apply(this, rest);
      if (mode == 'work' && context) context.readPixels(0, 0, 1, 1, context.RGBA, context.UNSIGNED_BYTE, pixel);
      bench.frames.push([start, performance.now() - start, bench.calls - calls]);
    }, delay);
  };
})();
"""


def measure(chromium, url, seconds, warmup):
    """The page's timer frames after warmup seconds, for seconds."""
    chromium.errors.clear()
    reply = chromium.call("Page.navigate", url=url)
    if reply.get("errorText"):
        raise browser.BrowserError("%s did not load: %s" % (url, reply["errorText"]))
    deadline = time.monotonic() + 60
    # Loading (a million-triangle sphere takes a while to make) and the first frames.
    while not (chromium.evaluate("window.quorvaneBench && window.quorvaneBench.frames.length") or 0) > 2:
        if time.monotonic() > deadline or chromium.errors:
            raise browser.BrowserError("%s drew no frames: %s" % (url, chromium.errors))
        time.sleep(0.1)
    time.sleep(warmup)
    chromium.evaluate("window.quorvaneBench.frames.length = 0")
    time.sleep(seconds)
    frames = chromium.evaluate("window.quorvaneBench.frames")
    if chromium.errors:
        raise browser.BrowserError("%s: %s" % (url, chromium.errors))
    return frames


def figures(chromium, base, page, scene, count, seconds, warmup):
    url = "%s%s?scene=%s&count=%d" % (base, page, scene, count)
    running = measure(chromium, url + "&bench=fps", seconds, warmup)
    starts = [f[0] for f in running]
    fps = (len(starts) - 1) * 1000.0 / (starts[-1] - starts[0]) if len(starts) > 1 else 0
    work = measure(chromium, url + "&bench=work", seconds, warmup)
    calls = measure(chromium, url + "&bench=calls", min(seconds, 1), warmup)
    return {"fps": fps, "work_ms": statistics.median(f[1] for f in work),
            "calls": statistics.median(f[2] for f in calls), "frames": len(running)}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("web_bench_dir")
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--warmup", type=float, default=1.5)
    parser.add_argument("--scenes", help="a semicolon-separated list of: " + "; ".join(SCENES))
    parser.add_argument("--page", default="scene.html", help="the toolkit's page (scene.html)")
    args = parser.parse_args(argv)
    names = [n for n in SCENES if not args.scenes or n in [s.strip() for s in args.scenes.split(";")]]
    if not names:
        parser.error("no such scene: %s" % args.scenes)
    rounds = []
    with browser.Server(args.web_bench_dir) as server:
        for r in range(args.rounds):
            pages = (args.page, "hand.html") if r % 2 == 0 else ("hand.html", args.page)
            result = {}
            with browser.Browser() as chromium:
                chromium.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
                for name in names:
                    scene, count, _, _ = SCENES[name]
                    result[name] = {}
                    for page in pages:
                        result[name][page] = figures(chromium, server.url, page, scene, count, args.seconds,
                                                     args.warmup)
                        print("round %d, %s, %s: %s" % (r + 1, name, page, result[name][page]), file=sys.stderr)
            rounds.append(result)

    summary = {}
    for name in names:
        def median(page, key):
            return statistics.median(rd[name][page][key] for rd in rounds)
        row = {side: {key: median(page, key) for key in ("fps", "work_ms", "calls")}
               for side, page in (("scene.html", args.page), ("hand.html", "hand.html"))}
        _, _, ratio_goal, fps_goal = SCENES[name]
        row["ratio"] = row["scene.html"]["work_ms"] / row["hand.html"]["work_ms"]
        row["ratio_goal"], row["fps_goal"] = ratio_goal, fps_goal
        summary[name] = row
    with open(args.out, "w") as f:
        json.dump({"summary": summary, "rounds": rounds, "machine": os.uname().nodename,
                   "load": open("/proc/loadavg").read().split()[:3]}, f, indent=1)

    print("| scene | page fps | WebGL page fps | frame's work, page / WebGL | ratio (goal) | WebGL calls a frame, "
          "page / WebGL |")
    print("|---|---|---|---|---|---|")
    for name, row in summary.items():
        page, hand = row["scene.html"], row["hand.html"]
        fps_note = ""
        if row["fps_goal"]:
            fps_note = " (goal %d%s)" % (row["fps_goal"], "" if page["fps"] >= row["fps_goal"] else ": **miss**")
        ratio_note = "no goal"
        if row["ratio_goal"]:
            ratio_note = "%.2f (<= %g)%s" % (row["ratio"], row["ratio_goal"],
                                              "" if row["ratio"] <= row["ratio_goal"] else " **miss**")
        else:
            ratio_note = "%.2f (no goal)" % row["ratio"]
        print("| %s | %.1f%s | %.1f | %.2f / %.2f ms | %s | %g / %g |" % (
            name, page["fps"], fps_note, hand["fps"], page["work_ms"], hand["work_ms"], ratio_note,
            page["calls"], hand["calls"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
