"""The browser driver's command line (web/browser.py), run as a user runs it,
on small pages of its own (pages/): one that draws a frame every 16 ms, the
same made slow by busy work in each frame, and one that never draws.

    pytest test_browser_command.py::test_command[CASE] --work-dir DIR

Ordinary mistakes end in one line on standard error and a non-zero status,
never a traceback, and every run ends within a bound.
"""
import json
import os
import shutil
import subprocess
import sys
import time

import pytest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
BROWSER_PY = os.path.join(ROOT, "web", "browser.py")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import pictures  # noqa: E402

ORANGE = (255, 128, 0)  # what drawing.html clears its canvas to
CANVAS_SPOTS = ((10, 10), (320, 240), (630, 470))  # the canvas sits at the page's top left


def run(args, work, env=None, seconds=90):
    """(status, standard output, standard error, seconds taken) of
    web/browser.py ARGS in work."""
    started = time.monotonic()
    result = subprocess.run([BROWSER_PY] + args, cwd=work, env=env, capture_output=True, text=True,
                            timeout=seconds)
    return result.returncode, result.stdout, result.stderr, time.monotonic() - started


def shows_orange(path):
    picture = pictures.read(path)
    return all(picture.pixel(x, y) == ORANGE for x, y in CANVAS_SPOTS)


def expect_refusal(status, err, *words):
    assert status == 1, "status %d, stderr %r" % (status, err)
    assert "Traceback" not in err and err.count("\n") == 1, "not one line: %r" % err
    for word in words:
        assert word in err, "%r lacks %r" % (err, word)


def case_drawing(work):
    status, _, err, seconds = run(["screenshot", PAGES, "shot.png", "drawing.html"], work)
    assert (status, err) == (0, ""), "status %d, stderr %r" % (status, err)
    assert shows_orange(os.path.join(work, "shot.png")), "the screenshot does not show the canvas"


def case_slow(work):
    # Some 100 to 400 ms of work a frame: the 125 frames of 2000 ms of page
    # time would take far more than the 2 s given.
    status, _, err, seconds = run(["screenshot", PAGES, "shot.png", "drawing.html?work=20", "--timeout", "2"],
                                  work)
    assert status == 0, "status %d, stderr %r" % (status, err)
    assert "slower than the screenshot's budget" in err and "Traceback" not in err, err
    assert shows_orange(os.path.join(work, "shot.png")), "the picture it has is not saved"
    assert seconds < 45, "took %.0f s" % seconds


def case_never_draws(work):
    status, _, err, seconds = run(["screenshot", PAGES, "shot.png", "still.html"], work)
    expect_refusal(status, err, "still.html drew no frame", "shot.png")
    # Negative control of the picture check: this page shows no canvas.
    assert not shows_orange(os.path.join(work, "shot.png")), "a page without a canvas passes as orange"


def case_missing_folder(work):
    status, _, err, _ = run(["screenshot", "no-such-folder", "shot.png"], work)
    expect_refusal(status, err, "no folder no-such-folder")
    assert not os.path.exists(os.path.join(work, "shot.png"))


def case_missing_page(work):
    status, _, err, _ = run(["screenshot", PAGES, "shot.png", "no-such-page.html"], work)
    expect_refusal(status, err, "no page no-such-page.html", "drawing.html")


def case_serve_missing_folder(work):
    status, _, err, _ = run(["serve", "no-such-folder"], work, seconds=20)
    expect_refusal(status, err, "no folder no-such-folder")


def case_no_chromium(work):
    empty = os.path.join(work, "empty-path")
    os.makedirs(empty, exist_ok=True)
    status, _, err, _ = run(["screenshot", PAGES, "shot.png", "drawing.html"], work,
                         env=dict(os.environ, PATH=empty))
    expect_refusal(status, err, "Chromium is not installed")


def case_measure_scene_folder(work):
    # A scene's folder holds its one page and no index.html.
    scene = os.path.join(work, "scene")
    os.makedirs(scene, exist_ok=True)
    shutil.copy(os.path.join(PAGES, "drawing.html"), os.path.join(scene, "scene.html"))
    for args in (["measure", "scene", "--seconds", "2"], ["measure", PAGES, "drawing.html", "--seconds", "2"]):
        status, out, err, _ = run(args, work)
        assert status == 0, "%s: status %d, stderr %r" % (args, status, err)
        measured = json.loads(out)
        # The page asks for a frame every 16 ms; even a busy machine runs some.
        assert measured["frames_per_second"] > 5 and 10 <= measured["median_interval_ms"] <= 200, \
            "%s: %s" % (args, measured)


def case_measure_never_draws(work):
    status, _, err, _ = run(["measure", PAGES, "still.html", "--seconds", "1"], work)
    expect_refusal(status, err, "still.html ran no timer frame")


CASES = {
    "drawing": case_drawing,
    "slow": case_slow,
    "never_draws": case_never_draws,
    "missing_folder": case_missing_folder,
    "missing_page": case_missing_page,
    "serve_missing_folder": case_serve_missing_folder,
    "no_chromium": case_no_chromium,
    "measure_scene_folder": case_measure_scene_folder,
    "measure_never_draws": case_measure_never_draws,
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_command(name, request):
    work_dir = request.config.getoption("--work-dir")
    if not work_dir:
        pytest.fail("--work-dir is needed")
    work = os.path.join(os.path.abspath(work_dir), "command-" + name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    CASES[name](work)
