"""A left-button drag orbits the camera, and the release keeps the view."""

import time

import harness as h


def steady_view(v, timeout=3):
    """A shot once the viewer has worked through the motion events: at a
    level camera the head's extent does not change with the bounce, so two
    equal readings in a row mean the camera has stopped moving."""
    readings = [None]

    def steady(shot):
        readings.append(h.view_reading(shot))
        return readings[-1] == readings[-2]
    return v.wait_for(steady, timeout, "a steady view")


def test_drag_turns_view(binary):
    with h.Viewer(binary) as v:
        before = v.shot()
        h.check_head_on(before)
        h.expect_failure(h.check_turned_right_side_near, before)  # negative control

        # Press right of the centre, on the centre row so the elevation stays
        # 0, and pull 200 pixels to the left: the azimuth becomes +0.6.
        v.move(440, 239)
        v.xdotool("mousedown", 1)
        for x in range(430, 230, -10):
            v.move(x, 239)
        during = steady_view(v)
        h.check_turned_right_side_near(during)
        h.expect_failure(h.check_head_on, during)  # negative control

        v.xdotool("mouseup", 1)
        time.sleep(1)
        after = v.shot()
        h.check_turned_right_side_near(after)
        # Seen from the same angles the head's width does not depend on its
        # height (the camera is level), so the reading must match exactly.
        h.check(h.view_reading(after)[:2] == h.view_reading(during)[:2],
                "the view moved after the release: %s then %s"
                % (h.view_reading(during), h.view_reading(after)))

        # A click without motion elsewhere leaves the view as it was.
        v.move(100, 100)
        v.xdotool("click", 1)
        time.sleep(0.3)
        clicked = v.shot()
        h.check(h.view_reading(clicked)[:2] == h.view_reading(during)[:2],
                "a click moved the view: %s" % (h.view_reading(clicked),))

