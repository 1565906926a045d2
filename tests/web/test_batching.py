"""The browser's GL layer as a page runs it, in real time in headless
Chromium: the batch (few WebGL draws a frame, however many primitives and
matrix changes), a heap that grows for a scene that needs it, and the
console's word on a page slower than its frame period (with the checks).

    pytest test_batching.py::test_NAME --web-dir BUILD_WEB
"""
import os
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import browser  # noqa: E402

# Put into the page before its scripts: WebGL draws counted between clears
# (each viewer frame starts with one), and console warnings kept.
PROBE = """
window.quorvaneDraws = [];
window.quorvaneWarnings = [];
(function() {
  var proto = WebGLRenderingContext.prototype, draws = 0;
  ['drawArrays', 'drawElements'].forEach(function(name) {
    var call = proto[name];
    proto[name] = function() { ++draws; return call.apply(this, arguments); };
  });
  // Bytes given to WebGL buffers, counted between clears as the draws are.
  var uploaded = 0;
  window.quorvaneUploads = [];
  ['bufferData', 'bufferSubData'].forEach(function(name) {
    var call = proto[name];
    proto[name] = function(target, data) {
      var source = arguments[arguments.length - (name == 'bufferData' ? 2 : 1)];
      uploaded += typeof source == 'number' ? 0 : source.byteLength;
      return call.apply(this, arguments);
    };
  });
  var clear = proto.clear;
  proto.clear = function(mask) {
    window.quorvaneDraws.push(draws);
    window.quorvaneUploads.push(uploaded);
    draws = 0;
    uploaded = 0;
    return clear.call(this, mask);
  };
  var warn = console.warn;
  console.warn = function() {
    window.quorvaneWarnings.push(Array.prototype.join.call(arguments, ' '));
    return warn.apply(console, arguments);
  };
})();
"""


def run_page(request, page, frames_wanted, seconds, uploads=None):
    """Opens page in real time until it has drawn frames_wanted frames (at
    most seconds); returns the draws of each finished frame, the warnings,
    the errors and the canvas's middle pixel, and adds to the list uploads if
    given the bytes each finished frame gave WebGL's buffers."""
    web_dir = request.config.getoption("--web-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    if not os.path.exists(os.path.join(web_dir, page.split("?")[0])):
        pytest.fail("%s is not built: run scripts/test.sh" % os.path.join(web_dir, page))
    with browser.Server(web_dir) as server, browser.Browser() as chromium:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=browser.PAGE_PROBE)
        chromium.call("Page.navigate", url=server.url + page)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not chromium.errors:
            if len(chromium.evaluate("window.quorvaneDraws") or []) > frames_wanted:
                break
            time.sleep(0.2)
        draws = chromium.evaluate("window.quorvaneDraws")[1:]  # the first clear ends no frame
        warnings = [w for w in chromium.evaluate("window.quorvaneWarnings") if w.startswith("quorvane:")]
        middle = chromium.canvas_picture().pixel(320, 240)
        if uploads is not None:
            uploads.extend(chromium.evaluate("window.quorvaneUploads")[1:])
        return draws, warnings, list(chromium.errors), middle


# page: the most WebGL draws any frame may take. The lit sphere is 5,100
# primitives, the points 2,000 each under its own glTranslatef: at most two
# runs a frame, the first matrix's vertices as given and the rest moved into
# eye space.
BATCHED = {
    "sphere": ("tests/bench_scene.html?scene=sphere&count=10000", 2),
    "points": ("tests/bench_scene.html?scene=points&count=2000", 2),
    "translated": ("tests/bench_scene.html?scene=translated&count=2000", 2),
    "lines": ("tests/bench_scene.html?scene=lines&count=10000", 2),
}


@pytest.mark.parametrize("name", sorted(BATCHED))
def test_few_draws(name, request):
    page, most = BATCHED[name]
    draws, _, errors, _ = run_page(request, page, 10, 30)
    assert errors == [], errors
    assert len(draws) >= 10, "only %d frames" % len(draws)
    assert max(draws) <= most, "WebGL draws a frame: %s, more than %d" % (draws, most)
    assert min(draws) >= 1, "a frame drew nothing: %s" % draws


def test_draws_counted(request):
    """Negative control of the count above: the primitives page changes
    lighting, point size and shading between its primitives, each a draw of
    the batch, and is counted so."""
    draws, _, errors, _ = run_page(request, "tests/primitives.html", 5, 30)
    assert errors == [], errors
    assert min(draws) > 3, "draws a frame: %s" % draws


def test_heap_grows(request):
    """A million-triangle lit sphere: 72 mesh records (58 MB) and its batch
    (28 MB a flush), far past the 16 MB a page starts with, draws frames."""
    draws, _, errors, middle = run_page(request, "tests/bench_scene.html?scene=sphere&count=1000000", 3, 90)
    assert errors == [], errors
    assert len(draws) >= 3, "%d frames of the million-triangle sphere" % len(draws)
    # Its lit orange, not the clear colour (230, 230, 255).
    assert middle[0] > middle[2] + 50, "the middle of the canvas is %s" % (middle,)


def test_own_glut_program_draws(request):
    """A GLUT program of its own, which calls glutSwapBuffers itself: what it
    draws reaches the canvas (its triangle's orange in the middle)."""
    _, _, errors, middle = run_page(request, "tests/own_glut.html", 5, 30)
    assert errors == [], errors
    assert middle[0] > 150 and middle[2] < 100, "the middle of the canvas is %s, not the triangle" % (middle,)


def test_model_uploaded_once(request):
    """A model (examples/lit_model.cpp: the rocket) reaches WebGL's buffers
    once, in the first frame, and is drawn from them: each later frame
    uploads only the batch of its axes and its box's lines (measured: 33,172
    bytes in the first frame, 1,840 in each later one, 4 draws a frame).
    Drawn from the scene's memory instead (as where the context has no
    buffer objects), each frame uploaded its triangles again: 67,888 bytes
    a frame, which fails here."""
    uploads = []
    draws, _, errors, _ = run_page(request, "examples/lit_model.html", 10, 30, uploads)
    assert errors == [], errors
    assert len(draws) >= 10, "only %d frames" % len(draws)
    assert uploads[0] > 20000, "bytes uploaded by the first frame: %s" % uploads[:3]
    assert max(uploads[1:]) < 4000, "bytes uploaded a frame: %s" % uploads
    assert max(draws) <= 6, "WebGL draws a frame: %s" % draws


@pytest.mark.parametrize("work_ms, slow", [(40, True), (0, False)])
def test_slow_page_said(work_ms, slow, request):
    """With the checks, a page whose frames take 40 ms (16 frames a second at
    the 20 ms period) says so once in the console; one that keeps its pace
    (below 80% of it counts as slow) says nothing."""
    _, warnings, errors, _ = run_page(request, "tests/slow_scene.html?ms=%d" % work_ms, 1000, 5)
    assert errors == [], errors
    said = [w for w in warnings if "frames a second" in w]
    if slow:
        assert len(said) == 1, warnings
        assert "fewer than the 50 its frame period of 20 ms asks for" in said[0], said
    else:
        assert said == [], said
