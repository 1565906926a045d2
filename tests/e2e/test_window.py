"""The window: its exact title, its size, and the pale clear colour."""

import re

import harness as h


def window_size(x, *which):
    info = x.run("xwininfo", *which).stdout.decode()
    return (int(re.search(r"Width: (\d+)", info).group(1)),
            int(re.search(r"Height: (\d+)", info).group(1)))


def test_title_and_size(binary):
    with h.Viewer(binary) as v:
        title = v.xdotool("getwindowname", v.window).rstrip("\n")
        h.check(title == h.TITLE, "title is %r" % title)
        h.check(window_size(v.x, "-id", str(v.window)) == (h.WIDTH, h.HEIGHT),
                "window is %dx%d" % window_size(v.x, "-id", str(v.window)))
        geometry = v.xdotool("getwindowgeometry", v.window)
        h.check("Geometry: 640x480" in geometry, geometry)
        shot = v.shot()
        h.check((shot.width, shot.height) == (h.WIDTH, h.HEIGHT),
                "screenshot is %dx%d" % (shot.width, shot.height))

        # Negative controls: the anchored search finds nothing for a near miss
        # of the title (it ignores case), and the size reading sees another
        # window's size.
        for wrong in ("^Quorvane - Computer Science.$", "^Quorvane - Computer$",
                      "^Quorvane Computer Science$", "^ Quorvane - Computer Science$"):
            found = v.x.run("xdotool", "search", "--name", wrong, check_rc=False).stdout.split()
            h.check(not found, "title pattern %r matched %r" % (wrong, found))
        h.check(window_size(v.x, "-root") == (1024, 768), "root window size not read")


def corners_clear(image, colour=h.CLEAR):
    """All four 8x8 corners of the image in the clear colour."""
    for x0 in (0, image.width - 8):
        for y0 in (0, image.height - 8):
            hits = h.count_near(image, colour, (x0, y0, x0 + 8, y0 + 8))
            h.check(hits == 64, "corner at (%d, %d): %d of 64 pixels near %s, e.g. %s"
                    % (x0, y0, hits, colour, image.pixel(x0, y0)))


def test_clear_colour(binary):
    with h.Viewer(binary) as v:
        shot = v.shot()
        corners_clear(shot)
        # Negative controls: the corners are not head-coloured, and the same
        # 640x480 area of the bare root window is not pale blue.
        h.expect_failure(corners_clear, shot, h.HEAD)
        h.expect_failure(corners_clear, v.x.shot("root").crop(0, 0, h.WIDTH, h.HEIGHT))

