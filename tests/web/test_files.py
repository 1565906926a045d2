"""Files a page cannot use (tests/web/pages/bad_files.cpp): a damaged picture
and a damaged model packed with the page, and a picture and a model it
lacks. The page starts all the same, says in the console for each file its
name and why, and draws its scene (a yellow square in the middle), the
images and models drawing nothing.

    pytest test_files.py --web-dir BUILD_WEB
"""
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import browser  # noqa: E402

# The page's standard error goes to console.warn (web/shell.html): kept here.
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

SAID = [
    'quorvane: loadImage could not load "damaged.png": the browser could not decode it as a picture',
    'quorvane: loadImage could not load "missing.jpg": there is no such file in the page',
    'quorvane: loadModel could not load "damaged.obj": ',
    'quorvane: loadModel could not load "missing.stl": there is no such file',
]


def said(warnings):
    """The lines of SAID that start a warning, each ending as a load that failed does."""
    return [line for line in SAID
            if any(w.startswith(line) and w.rstrip().endswith("draws nothing") for w in warnings)]


def test_files_that_cannot_be_used(request):
    web_dir = request.config.getoption("--web-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    with browser.Server(web_dir) as server, browser.Browser() as chromium:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=WARNINGS)
        chromium.open(server.url + "tests/bad_files.html", 500)
        frames = chromium.frames()
        picture = chromium.canvas_picture()
        warnings = [w for w in chromium.evaluate("window.quorvaneWarnings") if w.startswith("quorvane:")]
        errors = list(chromium.errors)
    assert frames and frames > 2, "the page drew %s frames" % frames
    assert errors == [], errors
    assert said(warnings) == SAID, "the console said: %s" % warnings
    assert len(warnings) == len(SAID), "more was said than the four files: %s" % warnings
    # The scene went on: its yellow square, and the clear colour about it
    # (nothing of the images drawn over it).
    assert picture.pixel(320, 240) == (255, 255, 0), "the middle is %s" % (picture.pixel(320, 240),)
    assert picture.pixel(320, 150) == (230, 230, 255), "above the square: %s" % (picture.pixel(320, 150),)


def test_said_checks_the_lines():
    """Negative control of said(): a message of another file, or one that does
    not end as a failed load, is not taken for the line."""
    assert said(['quorvane: loadImage could not load "other.png": the browser could not decode it as a '
                 'picture; the image draws nothing']) == []
    assert said([SAID[1] + " (the files a page loads are packed with it)"]) == []
    assert said([SAID[1] + "; the image draws nothing"]) == [SAID[1]]
