"""The friendly checks, seen from outside: what a program prints on stderr.
Run by pytest, one test per ctest test:

    test_mistake --viewer CHECK_MISTAKES --checks on|off --mistake NAME
        The viewer with a scene making the mistake NAME, for its five frames.
        With checks (on): exactly the one expected message, in frame 1, and
        its count at exit; none for the mistake "none". Without: nothing.
    test_viewer --viewer PROGRAM
        A viewer program (the face viewer, an example) for a few seconds of
        frames, a drag and keys: no message at all.
    test_gallery --viewer GALLERY
        The gallery drawing every page: no message at all.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xsession import Viewer, Xvfb, check  # noqa: E402

DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "toolkit.md")

# What each mistake scene must make the viewer say: a part of the message,
# the section of docs/toolkit.md it points to, and the kind counted at exit.
EXPECTED = {
    "lighting": ("your scene left GL_LIGHTING enabled, so the axes drawn after it are lit too and come out black. "
                 "Call lightsOff() (or glDisable(GL_LIGHTING)) before your scene returns.",
                 "a-capability-left-enabled", "GL_LIGHTING left enabled after the scene"),
    "depth_test": ("your scene left GL_DEPTH_TEST enabled", "a-capability-left-enabled",
                   "GL_DEPTH_TEST left enabled after the scene"),
    "cull_face": ("your scene left GL_CULL_FACE enabled", "a-capability-left-enabled",
                  "GL_CULL_FACE left enabled after the scene"),
    "texture_2d": ("your scene left GL_TEXTURE_2D enabled", "a-capability-left-enabled",
                   "GL_TEXTURE_2D left enabled after the scene"),
    "blend": ("your scene left GL_BLEND enabled", "a-capability-left-enabled",
              "GL_BLEND left enabled after the scene"),
    "push_without_pop": ("model-view matrix stack 1 deeper than it found it (a glPushMatrix without its glPopMatrix)",
                         "matrix-stack-deeper-or-shallower-after-the-scene",
                         "the model-view matrix stack deeper after the scene"),
    "pop_without_push": ("model-view matrix stack 1 shallower than it found it",
                         "matrix-stack-deeper-or-shallower-after-the-scene",
                         "the model-view matrix stack shallower after the scene"),
    "projection_push": ("projection matrix stack 1 deeper", "matrix-stack-deeper-or-shallower-after-the-scene",
                        "the projection matrix stack deeper after the scene"),
    "matrix_mode": ("your scene returned with the matrix mode set to GL_PROJECTION",
                    "matrix-mode-not-back-to-model-view",
                    "the matrix mode not back to GL_MODELVIEW after the scene"),
    "open_begin": ("your scene returned inside a glBegin without its glEnd", "glbegin-without-glend",
                   "a glBegin without glEnd in the scene"),
    "gl_error": ("OpenGL reported GL_INVALID_ENUM during your scene", "an-opengl-error",
                 "OpenGL error GL_INVALID_ENUM in the scene"),
    "negative_count": ("drawPolyline was given the negative count -4", "a-negative-count", "a negative count"),
    "nan": ("drawLine was given a vertex with a NaN or infinite coordinate, (nan, 100, 0)",
            "a-nan-or-infinite-coordinate", "a NaN or infinite coordinate"),
    "mesh": ("drawFlatMesh skipped polygon 1: its corner 2 has the vertex index 9000, outside 0 to 8191",
             "a-mesh-polygon-skipped", "a mesh polygon skipped for an index outside the vertex array"),
    "nan_value": ("translate was given a NaN or infinite offset, (0, nan, 0)", "a-nan-or-infinite-value",
                  "a NaN or infinite value"),
    "shape_size": ("fillSphere was given the radius -30, not a finite number of 0 or more, so nothing was drawn",
                   "a-shape-size-out-of-range", "a shape size out of range"),
    "light_index": ("setLight was given the light index 8, outside 0 to 7, so no light was set",
                    "a-light-that-was-not-set", "a light index out of range"),
    "null_points": ("drawPoints was given a null points pointer for 2000 points, so nothing was drawn",
                    "a-null-points-pointer", "a null points pointer"),
    "overlay_open": ("your scene returned inside an overlay (a beginOverlay without its endOverlay), so the "
                     "viewer ended it", "an-overlay-not-begun-or-not-ended", "an overlay not begun or not ended"),
    "overlay_unbegun": ("endOverlay was called with no overlay begun, so it did nothing",
                        "an-overlay-not-begun-or-not-ended", "an overlay not begun or not ended"),
    "null_hit": ("mouseOnPlane was given a null pointer for the point it finds, so the point is lost",
                 "a-null-hit-pointer", "a null hit pointer"),
    "zero_normal": ("mouseOnPlane was given the normal (0, 0, 0), which no plane has, so it answered false",
                    "a-plane-with-a-zero-normal", "a plane with a zero normal"),
    "nan_plane": ("mouseOnPlane was given a NaN or infinite point, (0, nan, 0)", "a-nan-or-infinite-value",
                  "a NaN or infinite value"),
    "camera_nowhere": ("setCamera was given an eye at its target, (0, 0, 300), so it looks nowhere; the view "
                       "stays as it was", "a-camera-that-looks-nowhere", "a camera that looks nowhere"),
}
FRAMES = 5  # frames the mistake program draws before it exits


def messages(output):
    return [line for line in output.splitlines() if line.startswith("quorvane:")]


def sections():
    """The anchors of the headings of docs/toolkit.md, as a Markdown renderer makes them."""
    anchors = set()
    for line in open(DOCS):
        if line.startswith("#"):
            text = line.lstrip("#").strip().lower()
            anchors.add("".join(c for c in text.replace(" ", "-") if c.isalnum() or c in "-_"))
    return anchors


def run_mistake(mode, binary, name):
    with Xvfb() as x, Viewer(x, binary, args=[name]) as viewer:
        status = viewer.wait_exit(30)
        output = viewer.output()
    check(status == 0, "%s exited with %r: %s" % (name, status, output))
    found = messages(output)
    if mode == "off" or name == "none":
        check(found == [], "expected no message, got %r" % found)
        return
    says, anchor, kind = EXPECTED[name]
    check(len(found) == 2, "expected the message and its count at exit, got %r" % found)
    message, summary = found
    check(message.startswith("quorvane: frame 1: "), "not in frame 1: %r" % message)
    check(says in message, "%r not in %r" % (says, message))
    check(message.endswith("See docs/toolkit.md#" + anchor), "does not point to #%s: %r" % (anchor, message))
    check(anchor in sections(), "docs/toolkit.md has no section #%s" % anchor)
    check(summary == "quorvane: %s: %d times in all (only the first is reported above)" % (kind, FRAMES),
          "unexpected count at exit: %r" % summary)


def run_viewer(binary):
    # Any title: examples may name their own window.
    with Xvfb() as x, Viewer(x, binary, title=None) as viewer:
        check(viewer.find_window(timeout=30), "%s exited at start: %s" % (binary, viewer.output()))
        ox, oy = viewer.geometry()[:2]
        moves = ["mousemove", ox + 320, oy + 240, "mousedown", 1]
        for i in range(30):
            moves += ["mousemove", ox + 320 + 5 * i, oy + 240 - 4 * i, "sleep", "0.03"]
        viewer.xdotool(*(moves + ["mouseup", 1]), timeout=30)
        viewer.xdotool("key", "--window", viewer.window, "space", "f", "s", "a")
        time.sleep(2)
        check(viewer.alive(), "%s ended: %s" % (binary, viewer.output()))
        output = viewer.output()
    found = messages(output)
    check(found == [], "false alarm: %r" % found)


def run_gallery(binary):
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([binary, folder], capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, "the gallery failed: %s" % result.stderr)
    found = messages(result.stdout + result.stderr)
    check(found == [], "false alarm: %r" % found)


def test_mistake(binary, checks, mistake):
    run_mistake(checks, binary, mistake)


def test_viewer(binary):
    run_viewer(binary)


def test_gallery(binary):
    run_gallery(binary)
