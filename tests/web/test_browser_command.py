"""The browser driver's command line (web/browser.py), run as a user runs it,
on small pages of its own (pages/): one that draws a frame every 16 ms, the
same made slow by busy work in each frame, and one that never draws; and its
server, on a folder laid out as a web build is, with what it must not give out.

    pytest test_browser_command.py::test_command[CASE] --work-dir DIR

Ordinary mistakes end in one line on standard error and a non-zero status,
never a traceback, and every run ends within a bound.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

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


def case_programs_named(work):
    # Chromium and chromedriver named by the settings: the Chromium named is
    # the one started (without its sandbox only as root); a chromedriver
    # that is not there is said so.
    chromium = os.path.join(work, "my-chromium")
    with open(chromium, "w") as f:
        f.write('#!/bin/sh\necho "$@" >"%s/started"\nexec "%s" "$@"\n' % (work, shutil.which("chromium")))
    os.chmod(chromium, 0o755)
    status, _, err, _ = run(["screenshot", PAGES, "shot.png", "drawing.html"], work,
                            env=dict(os.environ, QUORVANE_CHROMIUM=chromium))
    assert (status, err) == (0, ""), "status %d, stderr %r" % (status, err)
    with open(os.path.join(work, "started")) as f:
        flags = f.read().split()
    assert ("--no-sandbox" in flags) == (os.geteuid() == 0), "flags: %s" % flags
    status, _, err, _ = run(["screenshot", PAGES, "shot.png", "drawing.html"], work,
                            env=dict(os.environ, QUORVANE_CHROMEDRIVER=os.path.join(work, "no-such-driver")))
    expect_refusal(status, err, "chromedriver is not installed")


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


def build_folder(work):
    """A folder as a web build leaves it: the viewer's page with its files,
    an example's, a scene's page with that scene's build tree beside it, and
    what a build tree holds besides: CMake's cache and folders, a public
    header linked to its source, a link out of the folder."""
    site = os.path.join(work, "site")
    files = ["index.html", "index.js", "index.wasm", "examples/shapes.html", "examples/shapes.js",
             "examples/shapes.wasm", "my_scene/index.html", "my_scene/index.js", "my_scene/build/CMakeCache.txt",
             "my_scene/build/page.html", "CMakeCache.txt", "CMakeFiles/output.html", "notes.txt"]
    for name in files:
        os.makedirs(os.path.dirname(os.path.join(site, name)), exist_ok=True)
        with open(os.path.join(site, name), "w") as f:
            f.write("contents of %s\n" % name)
    os.makedirs(os.path.join(site, "include", "quorvane"))
    os.symlink(os.path.join(ROOT, "quorvane.h"), os.path.join(site, "include", "quorvane", "quorvane.h"))
    os.symlink(os.path.join(ROOT, "README.md"), os.path.join(site, "linked.html"))
    return site


def start_server(args, work):
    """browser.py serve ARGS, and the address it printed."""
    server = subprocess.Popen([BROWSER_PY, "serve"] + args, cwd=work, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    address = server.stdout.readline().strip()
    if not address:
        server.kill()
        pytest.fail("the server printed no address: %s" % server.communicate()[1])
    return server, address


def fetch(address, path):
    """The status of GET address/path, over no proxy."""
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(address + path, timeout=10) as reply:
            return reply.status
    except urllib.error.HTTPError as error:
        return error.code


# What each folder's server must give (200) and must not (404): the pages and
# the files they load, and nothing of the build tree.
PAGES_ONLY = {
    "": 200, "index.html": 200, "index.js": 200, "index.wasm": 200, "examples/shapes.html": 200,
    "examples/shapes.wasm": 200, "index.html?work=2#top": 200,
    "examples/": 404, "CMakeCache.txt": 404, "CMakeFiles/output.html": 404, "notes.txt": 404,
    "include/quorvane/quorvane.h": 404, "linked.html": 404, "my_scene/build/CMakeCache.txt": 404,
    "my_scene/build/page.html": 404, "../README.md": 404, "%2e%2e/README.md": 404, "include/": 404,
}


def served_wrongly(args, work, expected):
    """The addresses browser.py serve ARGS answers otherwise than expected says."""
    server, address = start_server(args, work)
    try:
        return ["%s: %d" % (path, got) for path, want in sorted(expected.items())
                if (got := fetch(address, path)) != want]
    finally:
        server.terminate()
        server.wait(10)


def case_serve_pages_only(work):
    site = build_folder(work)
    # The pages named, as scripts/web.sh names them: another scene's is not among them.
    wrong = served_wrongly([site, "--page", "index.html", "--page", "examples/shapes.html"], work,
                           dict(PAGES_ONLY, **{"my_scene/index.html": 404}))
    assert not wrong, "served wrongly: %s" % wrong
    # Every page of the folder, as the tests serve a build: the scene's too,
    # never its build tree.
    wrong = served_wrongly([site], work, dict(PAGES_ONLY, **{"my_scene/index.html": 200}))
    assert not wrong, "served wrongly: %s" % wrong


def case_serve_busy_port(work):
    with socket.socket() as other:  # another program's server on the port
        other.bind(("127.0.0.1", 0))
        other.listen()
        port = other.getsockname()[1]
        status, out, err, _ = run(["serve", PAGES, str(port)], work, seconds=20)
    expect_refusal(status, err, "port %d" % port, "taken")
    assert out == "", "printed an address for a port it does not serve: %r" % out


CASES = {
    "drawing": case_drawing,
    "slow": case_slow,
    "never_draws": case_never_draws,
    "missing_folder": case_missing_folder,
    "missing_page": case_missing_page,
    "serve_missing_folder": case_serve_missing_folder,
    "no_chromium": case_no_chromium,
    "programs_named": case_programs_named,
    "measure_scene_folder": case_measure_scene_folder,
    "measure_never_draws": case_measure_never_draws,
    "serve_pages_only": case_serve_pages_only,
    "serve_busy_port": case_serve_busy_port,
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
