#!/usr/bin/python3
"""Screenshot checks of the example programs (and of the consumer test's scene).

    check_examples.py PROGRAM NAME [--headless RECORDER]
    check_examples.py PAGE NAME --page

Starts PROGRAM in a private Xvfb, waits for its first frame and checks that the
picture shows NAME's scene and the viewer's grey axes. Every check is then run
on pictures that are wrong (an empty window, the scene with one thing changed)
and must reject them. With --headless the frames come from quorvane-record
instead (no X server): frame 5 is checked, and the keys are scripted input.
With --page, PROGRAM is a program's web page (PAGE.html, built with
emcmake): headless Chromium runs it for 300 ms of its own time and its
canvas is checked.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
import harness as h  # noqa: E402
from xsession import near, pictures  # noqa: E402

SCALE = 0.942  # pixels per world unit in the z = 0 plane, head-on from 700 units


def px(x, y):
    """The window pixel showing world point (x, y, 0) in the initial view."""
    return int(round(320 + x * SCALE)), int(round(240 - y * SCALE))


def box_at(x, y, half=3):
    cx, cy = px(x, y)
    return (cx - half, cy - half, cx + half + 1, cy + half + 1)


def colour_at(image, x, y, colour, what, tolerance=6):
    """Most of the 7x7 pixels around world (x, y) hold colour."""
    n = h.count_near(image, colour, box_at(x, y), tolerance)
    h.check(n >= 40, '%s: %d of 49 pixels around (%g, %g) are %s' % (what, n, x, y, colour))


def at_least(image, colour, minimum, what, box=None, tolerance=6):
    n = h.count_near(image, colour, box, tolerance)
    h.check(n >= minimum, '%s: %d pixels of %s, expected at least %d' % (what, n, colour, minimum))


def check_axes(image):
    """The letters X and Y at the ends of the axes, in the axes' grey."""
    at_least(image, h.GREY, 8, 'the letter X', (525, 226, 541, 242))
    at_least(image, h.GREY, 6, 'the letter Y', (317, 20, 332, 36))


def painted(image, box, colour):
    """A copy of image with the box (x0, y0, x1, y1) filled with colour."""
    data = bytearray(image.data)
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        data[3 * (y * image.width + x0):3 * (y * image.width + x1)] = bytes(colour) * (x1 - x0)
    return h.Picture(image.width, image.height, data)


def recoloured(image, old, new, tolerance=6):
    """A copy of image with every pixel near old made new."""
    wanted, data = h.palette(old, tolerance), bytearray(image.data)
    for i in range(0, len(data), 3):
        if bytes(data[i:i + 3]) in wanted:
            data[i:i + 3] = bytes(new)
    return h.Picture(image.width, image.height, data)


def world_box(x0, y0, x1, y1):
    (a, b), (c, d) = px(x0, y0), px(x1, y1)
    return (min(a, c), min(b, d), max(a, c), max(b, d))


# --- shapes ------------------------------------------------------------------

RED, GREEN, BLUE = (230, 26, 26), (26, 179, 51), (26, 77, 230)
ORANGE, BLACK = (255, 128, 0), (0, 0, 0)


def check_shapes(image):
    colour_at(image, -260, 160, RED, 'the red rectangle')
    colour_at(image, -170, 95, GREEN, 'the green ellipse over the red rectangle')
    colour_at(image, -170, -95, RED, 'the red rectangle over the green ellipse')
    colour_at(image, -100, -150, GREEN, 'the green ellipse, lower left')
    colour_at(image, 160, 110, BLUE, 'the blue triangle')
    at_least(image, BLACK, 400, "the triangle's outline", world_box(30, 210, 290, 50))
    at_least(image, ORANGE, 900, 'the outlines in orange', world_box(30, -30, 290, -210))
    check_axes(image)


def wrong_shapes(image):
    # The upper pair drawn the other way round: red where green must cover it.
    yield painted(image, world_box(-190, 110, -150, 75), RED)
    # The ellipse drawn in the current colour left by something other than orange.
    yield recoloured(image, ORANGE, BLACK)


# --- lit_mesh ----------------------------------------------------------------

def cube_shades(image):
    """Shades of the cube's orange (red > green > blue) in the middle of the
    window, largest first, as (count, colour)."""
    counts = {}
    x0, y0, x1, y1 = world_box(-190, 190, 190, -190)
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = image.pixel(x, y)
            if r > g + 20 and g > b + 20:
                counts[(r, g, b)] = counts.get((r, g, b), 0) + 1
    return sorted(((n, c) for c, n in counts.items()), reverse=True)


def check_lit_mesh(image):
    shades = cube_shades(image)
    lit = [s for s in shades if s[0] >= 1500]
    # Faces lit from one side come out in different shades, none the unlit orange.
    h.check(len(lit) >= 2, 'expected two or more faces of the cube in their own shades, got %s'
            % shades[:4])
    h.check(sum(n for n, _ in shades) >= 20000, 'too little of the cube on screen: %s' % shades[:4])
    h.check(not any(near(c, (242, 153, 51)) for _, c in lit), 'the cube is not lit: %s' % lit)
    # Lighting left on would shade the axes too.
    check_axes(image)


def wrong_lit_mesh(image):
    _, top = cube_shades(image)[0]
    flat = image
    for _, colour in cube_shades(image):
        flat = recoloured(flat, colour, top, 0)
    yield flat                                   # one flat colour: unlit or one face only
    yield recoloured(image, h.GREY, (150, 150, 150))  # axes shaded by lighting left on


def lit_mesh_turns(viewer, first):
    second = viewer.wait_changed(first)
    h.check(cube_shades(second) != cube_shades(first), 'the cube did not turn')


# --- point_lists --------------------------------------------------------------

PURPLE, STAR = (153, 26, 153), (204, 102, 0)


def check_point_lists(image):
    at_least(image, PURPLE, 400, 'the sine wave', world_box(-310, -80, 310, -220))
    at_least(image, STAR, 400, "the star's outline", world_box(-290, 220, -50, -20))
    # The hexagon blends its corners' colours: near each corner nearly that colour.
    for angle_x, angle_y, colour, name in ((255, 100, (255, 0, 0), 'red'),
                                           (127.5, 173.6, (0, 255, 0), 'green'),
                                           (127.5, 26.4, (0, 0, 255), 'blue')):
        colour_at(image, angle_x, angle_y, colour, 'the hexagon near its %s corner' % name, 60)
    # ... and in the middle a mix of all six, not one of them.
    middle = image.pixel(*px(170, 100))
    h.check(all(abs(c - 128) <= 30 for c in middle), 'the hexagon is not blended: %s in the middle'
            % (middle,))
    check_axes(image)


def wrong_point_lists(image):
    yield painted(image, world_box(80, 180, 260, 20), (255, 0, 0))  # the hexagon in one colour
    yield recoloured(image, PURPLE, h.CLEAR)                         # no wave


# --- keys_and_pace -------------------------------------------------------------

SQUARE, BAR = (51, 51, 204), (51, 128, 51)


def bar_length(image):
    """The bar's length in world units, from its pixels on its middle row."""
    (x0, y), (x1, _) = px(-300, -225), px(100, -225)
    return sum(near(image.pixel(x, y), BAR) for x in range(x0, x1)) / SCALE


def check_keys_start(image):
    colour_at(image, -170, -120, SQUARE, 'the square where it starts')
    length = bar_length(image)
    h.check(abs(length - 40) <= 4, 'the bar is %.0f units long, not 40 (20 ms)' % length)
    check_axes(image)


def check_keys_after(image):
    """After d five times and + three times: the square 100 units right, the
    period 50 ms."""
    colour_at(image, -70, -120, SQUARE, 'the square moved right')
    h.check(not near(image.pixel(*px(-185, -120)), SQUARE), 'the square is still where it started')
    length = bar_length(image)
    h.check(abs(length - 100) <= 4, 'the bar is %.0f units long, not 100 (50 ms)' % length)


def wrong_keys(image):
    yield painted(image, world_box(-200, -90, -140, -150), h.CLEAR)  # no square
    yield painted(image, world_box(-300, -215, -240, -235), BAR)     # a bar of 60 ms


def keys_follow(viewer, first):
    for key in ['d'] * 5 + ['plus'] * 3:
        viewer.xdotool('key', '--window', viewer.window, key)
        time.sleep(0.15)  # one key a frame: the viewer keeps only the last
    after = viewer.wait_for(lambda image: h.passes(check_keys_after, image), 5, 'the keys to act')
    h.expect_failure(check_keys_after, first)


# --- scoreboard ----------------------------------------------------------------

TITLE_BLUE, COUNTER, TABLE = (38, 64, 153), (204, 38, 26), (26, 115, 51)
TITLE_WIDTH = 337.14 * SCALE  # textWidth(40, "Scoreboard") in pixels


def extent(image, colour, box):
    """The leftmost and rightmost column in box holding colour, or None."""
    x0, y0, x1, y1 = box
    xs = [x for y in range(y0, y1) for x in range(x0, x1) if near(image.pixel(x, y), colour)]
    return (min(xs), max(xs)) if xs else None


def check_scoreboard(image):
    # The title centred with textWidth, underlined as wide: the line is that
    # long and centred, and the letters end a few pixels inside its ends
    # (the side bearings of S and d).
    line = extent(image, TITLE_BLUE, world_box(-200, 137, 200, 133))
    letters = extent(image, TITLE_BLUE, world_box(-200, 195, 200, 145))
    h.check(line is not None and letters is not None, 'no title or no underline')
    h.check(abs(line[1] - line[0] - TITLE_WIDTH) <= 3, 'the underline is %d pixels long, not %.0f'
            % (line[1] - line[0], TITLE_WIDTH))
    h.check(abs(line[0] + line[1] - 2 * 320) <= 4, 'the title is not centred: underline from %d to %d' % line)
    h.check(line[0] <= letters[0] <= line[0] + 10 and line[1] - 10 <= letters[1] <= line[1],
            'the title runs from %d to %d, not within its underline %d to %d' % (letters + line))
    at_least(image, COUNTER, 250, 'the frame counter', world_box(-330, -145, 330, -205))
    at_least(image, TABLE, 150, 'the table', world_box(55, 110, 200, 20))
    check_axes(image)


def wrong_scoreboard(image):
    yield painted(image, world_box(60, 195, 200, 145), h.CLEAR)  # the title cut short: off centre
    yield recoloured(image, COUNTER, h.CLEAR)                     # no counter


def counter_crop(image):
    box = world_box(-330, -145, 330, -205)
    return [image.pixel(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2])]


def counter_counts(viewer, first):
    second = viewer.wait_changed(first)
    h.check(counter_crop(second) != counter_crop(first), 'the frame counter did not change')


# --- your_scene (the pinwheel) -------------------------------------------------

BLADES = ((217, 38, 38), (242, 217, 26), (38, 153, 64), (38, 77, 217))
STICK = (115, 77, 51)


def check_pinwheel(image):
    for colour in BLADES:
        at_least(image, colour, 1500, 'a blade', world_box(-170, 170, 170, -170))
    colour_at(image, 0, 0, BLACK, 'the hub')
    colour_at(image, 0, -185, STICK, 'the stick', 3)
    check_axes(image)


def wrong_pinwheel(image):
    yield recoloured(image, BLADES[3], BLADES[0])  # a blade in the wrong colour
    yield painted(image, world_box(-6, -170, 6, -200), h.CLEAR)  # no stick


# --- the consumer test's scene (tests/consumer/my_scene.cpp) -------------------

SUN, SKY = (255, 204, 0), (51, 102, 204)


def check_consumer(image):
    colour_at(image, -150, 120, SKY, 'the blue square')
    colour_at(image, 150, 120, SUN, 'the yellow disc')
    check_axes(image)


def wrong_consumer(image):
    yield recoloured(image, SUN, SKY)
    yield recoloured(image, h.GREY, h.CLEAR)  # no axes


# --- headless: the frames from quorvane-record -------------------------------------

def recorded(recorder, program, frames, script=''):
    """{frame: Picture} for the frames asked for, recorded headless."""
    with tempfile.TemporaryDirectory() as folder:
        args = [recorder, '--frames', str(max(frames))]
        if script:
            with open(os.path.join(folder, 'input.txt'), 'w') as f:
                f.write(script)
            args += ['--input', os.path.join(folder, 'input.txt')]
        for frame in frames:
            args += ['--shot', '%d:%s/frame-%d.png' % (frame, folder, frame)]
        result = subprocess.run(args + [program], capture_output=True, text=True, timeout=120)
        h.check(result.returncode == 0, 'quorvane-record failed: %s' % result.stderr)
        return {frame: pictures.read('%s/frame-%d.png' % (folder, frame)) for frame in frames}


def lit_mesh_turns_headless(recorder, program, first):
    later = recorded(recorder, program, [30])[30]
    h.check(cube_shades(later) != cube_shades(first), 'the cube did not turn by frame 30')


def counter_counts_headless(recorder, program, first):
    later = recorded(recorder, program, [6])[6]
    h.check(counter_crop(later) != counter_crop(first), 'the frame counter did not change by frame 6')


def keys_follow_headless(recorder, program, first):
    # One key a frame, as a person types: d five times, then + three times.
    keys = ['d'] * 5 + ['+'] * 3
    script = ''.join('%d key %s\n' % (6 + i, key) for i, key in enumerate(keys))
    after = recorded(recorder, program, [20], script)[20]
    check_keys_after(after)
    h.expect_failure(check_keys_after, first)


SCENES = {
    'shapes': (check_shapes, wrong_shapes, None, None),
    'lit_mesh': (check_lit_mesh, wrong_lit_mesh, lit_mesh_turns, lit_mesh_turns_headless),
    'point_lists': (check_point_lists, wrong_point_lists, None, None),
    'keys_and_pace': (check_keys_start, wrong_keys, keys_follow, keys_follow_headless),
    'scoreboard': (check_scoreboard, wrong_scoreboard, counter_counts, counter_counts_headless),
    'your_scene': (check_pinwheel, wrong_pinwheel, None, None),
    'consumer': (check_consumer, wrong_consumer, None, None),
}


def rejects_wrong_pictures(check, wrong, first):
    # Negative controls: the same check rejects an empty window and
    # pictures with one thing wrong.
    h.expect_failure(check, h.Picture.filled(first.width, first.height, h.CLEAR))
    for picture in wrong(first):
        h.expect_failure(check, picture)


def page_canvas(page):
    """The canvas of the web page at path page after 300 ms of its own time."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))
    import browser
    folder = os.path.dirname(page)
    with browser.Server(folder) as server, browser.Browser() as chromium:
        chromium.open(server.url + os.path.basename(page), 300)
        picture = chromium.canvas_picture()
        h.check(not chromium.errors, 'errors in the page\'s console: %s' % chromium.errors)
    return picture


def main(argv):
    if len(argv) == 4 and argv[3] == '--page':
        page, name = os.path.abspath(argv[1]), argv[2]
        check, wrong = SCENES[name][:2]
        first = page_canvas(page)
        check(first)
        rejects_wrong_pictures(check, wrong, first)
        print('ok   %s: its scene and the axes on the page\'s canvas; wrong pictures rejected' % name)
        return 0
    headless = None
    if len(argv) == 5 and argv[3] == '--headless':
        headless = os.path.abspath(argv[4])
        argv = argv[:3]
    if len(argv) != 3 or argv[2] not in SCENES:
        print(__doc__, file=sys.stderr)
        return 2
    program, name = os.path.abspath(argv[1]), argv[2]
    check, wrong, more, more_headless = SCENES[name]
    if headless:
        first = recorded(headless, program, [5])[5]
        check(first)
        rejects_wrong_pictures(check, wrong, first)
        if more_headless:
            more_headless(headless, program, first)
        print('ok   %s: its scene and the axes in frame 5, headless; wrong pictures rejected' % name)
        return 0
    with h.Viewer(program) as viewer:
        first = viewer.shot()
        check(first)
        rejects_wrong_pictures(check, wrong, first)
        if more:
            more(viewer, first)
    print('ok   %s: its scene and the axes on screen; wrong pictures rejected' % name)
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main(sys.argv))
    except h.CheckFailed as error:
        print('FAIL %s' % error)
        sys.exit(1)
