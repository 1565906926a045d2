"""The bouncing face: on screen in its colours, and moving up and down."""

import time

import harness as h


def test_face_on_screen(binary):
    with h.Viewer(binary) as v:
        shot = v.shot()
        share = h.head_in_centre(shot)
        h.check(share >= 0.5, "only %.0f%% head colour between the eyes" % (100 * share))
        h.face_position(shot)  # head on top, the yellow mouth with its line below
        h.check(h.count_near(shot, h.WHITE) > 5000, "no white eyes")
        h.check(h.count_near(shot, h.BLACK) > 3000, "no black pupils and outlines")

        # Negative controls: the readings reject the face's colours swapped
        # and a picture holding nothing but the clear colour.
        h.check(h.head_in_centre(shot, h.MOUTH) < 0.5, "mouth colour taken for the head")
        h.expect_failure(h.face_position, shot, h.MOUTH, h.HEAD)
        h.expect_failure(h.face_position, h.Picture.filled(h.WIDTH, h.HEIGHT, h.CLEAR))


def check_bounces(positions):
    """Several heights, all inside the bounce range, the face moving as one."""
    tops = sorted(set(top for top, _ in positions))
    h.check(len(tops) >= 3, "the face stayed at head-top rows %s" % tops)
    # Apex 45 units up, lowest 92 down: head top between rows 9 and 139.
    h.check(5 <= tops[0] and tops[-1] <= 145, "head top rows %s outside the bounce" % tops)
    spans = set(line - top for top, line in positions)
    h.check(max(spans) - min(spans) <= 1, "head and mouth moved apart: %s" % spans)


def test_face_bounces(binary):
    with h.Viewer(binary) as v:
        positions = []
        deadline = time.monotonic() + 4
        # One bounce takes 34 frames of at least 20 ms: shots at an uneven
        # pace see several heights within a second or two.
        while len(set(p[0] for p in positions)) < 4 and time.monotonic() < deadline:
            positions.append(h.face_position(v.shot()))
            time.sleep(0.07)
        check_bounces(positions)
        # Negative control: the same picture over and over is no bounce.
        h.expect_failure(check_bounces, [positions[0]] * len(positions))

