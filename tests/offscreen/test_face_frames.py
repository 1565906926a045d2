"""The bouncing face, from its frames recorded headless: on screen in its
colours, and moving up and down (before, screenshots under Xvfb at whatever
moments they came; now exact frames)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e'))
import harness as h  # noqa: E402
from xsession import pictures  # noqa: E402


def frames(recorder, viewer, folder, count):
    result = subprocess.run([recorder, '--frames', str(count), '--png', str(folder), viewer],
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    return [pictures.read(folder / ('frame-%05d.png' % k)) for k in range(1, count + 1)]


def test_face_on_screen(recorder, viewer, tmp_path):
    shot = frames(recorder, viewer, tmp_path / 'frames', 5)[4]
    share = h.head_in_centre(shot)
    h.check(share >= 0.5, "only %.0f%% head colour between the eyes" % (100 * share))
    h.face_position(shot)  # head on top, the yellow mouth with its line below
    h.check(h.count_near(shot, h.WHITE) > 5000, "no white eyes")
    h.check(h.count_near(shot, h.BLACK) > 3000, "no black pupils and outlines")
    # Negative controls: the readings reject the face's colours swapped and a
    # picture holding nothing but the clear colour.
    h.check(h.head_in_centre(shot, h.MOUTH) < 0.5, "mouth colour taken for the head")
    h.expect_failure(h.face_position, shot, h.MOUTH, h.HEAD)
    h.expect_failure(h.face_position, h.Picture.filled(h.WIDTH, h.HEIGHT, h.CLEAR))


def check_bounce(tops):
    """One whole bounce in 35 frames: up to the apex, down to the lowest point
    and back, at a new height nearly every frame, inside the bounce range."""
    h.check(len(set(tops)) >= 20, "the face stood still: head-top rows %s" % tops)
    # Apex 45 units up, lowest 92 down: head top between rows 9 and 139.
    h.check(5 <= min(tops) and max(tops) <= 145, "head top rows %s outside the bounce" % tops)
    h.check(max(tops) - min(tops) >= 100, "the face moved only %d rows" % (max(tops) - min(tops)))


def test_face_bounces(recorder, viewer, tmp_path):
    positions = [h.face_position(picture) for picture in frames(recorder, viewer, tmp_path / 'frames', 36)]
    tops = [top for top, _ in positions[1:]]
    check_bounce(tops)
    spans = set(line - top for top, line in positions)
    h.check(max(spans) - min(spans) <= 1, "head and mouth moved apart: %s" % spans)
    # Negative control: the same picture over and over is no bounce.
    h.expect_failure(check_bounce, [tops[0]] * len(tops))
