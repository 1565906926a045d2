"""The list in web/README.md of what a scene may call in the browser, checked
against the browser: tests/web/pages/gl_calls.cpp makes each call once, and
each call's outcome must be the one its row in the list gives.

    pytest test_gl_calls.py --web-dir BUILD_WEB --work-dir DIR [--reference ...]

Outcomes: "runs" (no exception, no warning), "missing" (the page has no such
function: a scene that calls it does not link), "throws", "warns" (the
console says it is not done) and "ignored" (glEnable of a capability that
glIsEnabled then denies). In the list, "works" and "mended" are calls that
run and whose pictures the browser tests compare with the desktop's; "runs"
is a call that runs whose effect no test compares.
"""
import json
import os
import re
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import browser  # noqa: E402

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "README.md")

# Kept before the page's scripts: warnings, which the page's runtime prints
# with console.warn, as it prints them.
WARNINGS = """
window.quorvaneWarnings = [];
(function() {
  var warn = console.warn;
  console.warn = function() {
    window.quorvaneWarnings.push(Array.prototype.join.call(arguments, ' '));
    return warn.apply(console, arguments);
  };
})();
"""

PROBE_ALL = """
(function() {
  var results = [];
  var count = Module._quorvaneProbeCount();
  for (var i = 0; i < count; ++i) {
    var name = UTF8ToString(Module._quorvaneProbeName(i));
    window.quorvaneWarnings.length = 0;
    var outcome = 'runs', detail = '';
    try {
      Module._quorvaneProbe(i);
    } catch (e) {
      detail = String(e && e.message || e);
      // A missing function aborts when called (the page links with it undefined).
      outcome = /^Aborted/.test(detail) ? 'missing' : /ignored/.test(detail) ? 'ignored' : 'throws';
    }
    if (outcome == 'runs' && window.quorvaneWarnings.length) {
      outcome = 'warns';
      detail = window.quorvaneWarnings.join('; ');
    }
    results.push([name, outcome, detail]);
  }
  return results;
})()
"""


def probe(web_dir):
    with browser.Server(web_dir) as server, browser.Browser() as chromium:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=WARNINGS)
        chromium.open(server.url + "tests/gl_calls.html", 300)
        return chromium.evaluate(PROBE_ALL)


def listed():
    """The outcome of each call as the list in web/README.md gives it: rows
    "| `name` | outcome | ... |" of its table of calls."""
    rows = {}
    with open(README) as f:
        for line in f:
            match = re.match(r"\|\s*`([^`]+)`\s*\|\s*([a-zA-Z ]+?)\s*\|", line)
            if match:
                rows[match.group(1)] = match.group(2)
    return rows


def test_gl_calls(request):
    web_dir = request.config.getoption("--web-dir")
    work_dir = request.config.getoption("--work-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    results = probe(web_dir)
    assert results, "the probe page made no calls"
    if work_dir:
        with open(os.path.join(work_dir, "gl-calls.json"), "w") as f:
            json.dump(results, f, indent=1)
    rows = listed()
    wrong = []
    for name, outcome, detail in results:
        expected = rows.get(name)
        if expected in ("works", "mended"):
            expected = "runs"
        if expected != outcome:
            wrong.append("%s: the list says %r, the browser: %s %s" % (name, rows.get(name), outcome, detail))
    assert not wrong, "\n".join(wrong)


def test_unsupported_reported(request):
    """With the web layer's friendly checks, each call that does not work is
    reported once by name in the console, however often the scene makes it,
    and the page goes on drawing (tests/web/pages/unsupported.cpp)."""
    web_dir = request.config.getoption("--web-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    with browser.Server(web_dir) as server, browser.Browser() as chromium:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=WARNINGS)
        chromium.open(server.url + "tests/unsupported.html", 300)
        chromium.advance(300)
        frames = chromium.frames()
        warnings = [w for w in chromium.evaluate("window.quorvaneWarnings") if w.startswith("quorvane:")]
        errors = chromium.errors
    tail = " in the browser; web/README.md lists what a scene may call there."
    assert frames >= 20, "only %d frames: the page stopped" % frames
    assert warnings == ["quorvane: glEnable(GL_LINE_STIPPLE) has no effect" + tail,
                        "quorvane: glTexGeni is skipped: it does not work" + tail], warnings
    assert errors == [], errors
