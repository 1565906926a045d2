#!/usr/bin/python3
"""Screenshot checks of the example programs (and of the consumer test's scene).

    check_examples.py PROGRAM NAME [--headless RECORDER]
    check_examples.py PAGE NAME --page

Starts PROGRAM in a private Xvfb, waits for its first frame and checks that the
picture shows NAME's scene and the viewer's grey axes. Every check is then run
on pictures that are wrong (an empty window, the scene with one thing changed)
and must reject them. With --headless the frames come from quorvane-record
instead (no X server): frame 5 is checked, and the keys are scripted input.
The scenes that move with the time (solar_system, function_plot, catch_game)
are checked headless only, over a few frames of one recording with scripted
input, and must reject wrong pictures and the frames of a wrong input.
With --page, PROGRAM is a program's web page (PAGE.html, built with
emcmake): headless Chromium runs it for 300 ms of its own time and its
canvas is checked; for the globe and the lit model, 2 s (0.5 s) more and the
canvas again, the two checked as two recorded frames.
"""
import functools
import math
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
        # In the program's folder, where the files it loads lie beside it.
        result = subprocess.run(args + [program], capture_output=True, text=True, timeout=120,
                                cwd=os.path.dirname(program))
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


# --- recorded scenes: several frames of one recording, at known times ---------
#
# These scenes move with the time or with scripted input, so they are checked
# headless only, where frame k of a recording always comes at the same
# virtual time: frame 1 at 0 ms, frame k >= 2 at 1 + 20 (k - 2) ms. A drag
# draws a frame for each move at once, at no time, so after one the frames
# come later by the count of its moves: each input below drags, and a scene
# that moved by a step per frame, not by the time, shows the drag's frames as
# a jump ahead.

FOCAL = 240 / math.tan(math.radians(20))  # pixels per world unit at a depth of one unit

# Ten moves, frames 21 to 30, each drawn at the time of frame 21; the timer's
# frame due then is frame 31. The drag ends where it began, so the camera is
# turned back to where it was.
DRAG = ('20 press left 400 300\n'
        + ''.join('%d move %d 300\n' % (k, 400 + 5 * min(k - 20, 30 - k)) for k in range(21, 31))
        + '31 release left 400 300\n')


def seconds_at(frame):
    """The virtual time of frame, in a recording with DRAG (or a drag of the same frames)."""
    timer_frame = frame if frame <= 20 else max(21, frame - 10)
    return (1 + 20 * (timer_frame - 2)) / 1000.0


def px3(x, y, z):
    """The pixel (not rounded) showing world point (x, y, z) in the initial view."""
    depth = 700 - z
    return 320 + FOCAL * x / depth, 240 - FOCAL * y / depth


def mean_colour(image, box):
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    pixels = [image.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    return tuple(sum(p[c] for p in pixels) / len(pixels) for c in range(3))


def mirrored(image, box):
    """A copy of image with the box (x0, y0, x1, y1) flipped left to right."""
    data = bytearray(image.data)
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        for x in range(x0, x1):
            source = 3 * (y * image.width + (x0 + x1 - 1 - x))
            data[3 * (y * image.width + x):3 * (y * image.width + x) + 3] = image.data[source:source + 3]
    return h.Picture(image.width, image.height, data)


def replaced(frames, frame, picture):
    """The frames with one picture replaced."""
    return {k: picture if k == frame else v for k, v in frames.items()}


def swapped(frames):
    """The frames' pictures handed round one place: each shows another time."""
    keys = sorted(frames)
    return {k: frames[keys[(i + 1) % len(keys)]] for i, k in enumerate(keys)}


# solar_system: frame 5 with the planet to the right of the sun, lit from the
# sun's side; frame 112 (two seconds, a quarter of its year, after the drag)
# with the planet behind the sun, whose disc covers its lower part; the years
# counted in the top left corner, in the overlay. Then a click on the planet
# (mouseRay, wasMouseClicked): from the frame after it the camera follows the
# planet (setCamera), which fills the middle of frame 140, the top right
# corner saying so; a click on empty sky lets it go: the orbit again in frame 160.

SOLAR_SUN, PLANET_YEAR, TIP = (255, 217, 51), 8.0, math.radians(25)


def planet_at(frame):
    """The pixel of the planet's centre at frame."""
    turn = math.radians(360 * seconds_at(frame) / PLANET_YEAR)
    x, z = 190 * math.cos(turn), -190 * math.sin(turn)
    return px3(x, -z * math.sin(TIP), z * math.cos(TIP))


def solar_script(aside=0):
    """DRAG, a click on the planet (aside pixels to its right) in frame 131 and one on empty sky in 151."""
    x, y = (int(round(v)) for v in planet_at(130))
    return DRAG + ('130 press left %d %d\n131 release left %d %d\n' % (x + aside, y, x + aside, y)
                   + '150 press left 40 440\n151 release left 40 440\n')


YEARS_BOX, FOLLOWING_BOX = (5, 5, 200, 40), (380, 5, 635, 40)
LABEL = (211, 211, 211)  # colors::LightGray


def check_solar_system(frames):
    beside, behind, following, again = frames[5], frames[112], frames[140], frames[160]
    for image in beside, behind, again:
        colour_at(image, 0, -40, SOLAR_SUN, 'the sun')
    # Beside the sun: the half of the planet that faces it is lit, the far half
    # only by the ambient light.
    cx, cy = planet_at(5)
    near_half = mean_colour(beside, (cx - 20, cy - 6, cx - 8, cy + 6))
    far_half = mean_colour(beside, (cx + 8, cy - 6, cx + 20, cy + 6))
    h.check(near_half[2] >= 150 and far_half[2] <= 90 and near_half[2] > near_half[0] + 100,
            'the planet at (%.0f, %.0f) is not lit from the sun: the half towards it %s, the other %s'
            % (cx, cy, near_half, far_half))
    # Behind: the planet shows above the sun's disc, and the disc covers the
    # rest of it, though the planet is drawn after the sun.
    cx, cy = planet_at(112)
    above = mean_colour(behind, (cx - 6, cy - 14, cx + 6, cy - 8))
    h.check(above[2] > above[0] + 100, 'no planet above the sun at (%.0f, %.0f): %s' % (cx, cy - 11, above))
    covered = world_box(-20, 60, 20, 40)
    n = h.count_near(behind, SOLAR_SUN, covered, 0)
    size = (covered[2] - covered[0]) * (covered[3] - covered[1])
    h.check(n == size, 'the planet behind the sun shows through it: %d of %d pixels of the sun' % (n, size))
    # The years, in the overlay's corner, count on: "year 0.01", then "year 0.26".
    for image in beside, behind:
        at_least(image, LABEL, 40, 'the years in the top left corner', YEARS_BOX, 0)
    h.check(crop(beside, YEARS_BOX) != crop(behind, YEARS_BOX), 'the years did not count on')
    # Following the planet: a large blue disc in the middle, no sun, and the
    # corner saying so; let go, the corner is empty again.
    blue = sum(1 for y in range(140, 340) for x in range(220, 420)
               if following.pixel(x, y)[2] > following.pixel(x, y)[0] + 60)
    h.check(blue > 20000, 'frame 140 does not follow the planet: %d blue pixels in the middle' % blue)
    h.check(h.count_near(following, SOLAR_SUN, None, 0) == 0, 'frame 140 shows the sun while following the planet')
    at_least(following, LABEL, 60, 'the words following the planet', FOLLOWING_BOX, 0)
    h.check(h.count_near(again, LABEL, FOLLOWING_BOX, 0) == 0, 'frame 160 still says it follows the planet')


def wrong_solar_system(frames, record):
    blank = h.Picture.filled(frames[5].width, frames[5].height, (5, 5, 20))
    yield {k: blank for k in frames}
    # Drawn without the depth test, the planet covers the sun it is behind.
    cx, cy = planet_at(112)
    over = painted(frames[112], (int(cx) - 12, int(cy), int(cx) + 12, int(cy) + 15), (40, 100, 200))
    yield replaced(frames, 112, over)
    # Lit from the other side.
    cx, cy = planet_at(5)
    yield replaced(frames, 5, mirrored(frames[5], (int(cx) - 27, int(cy) - 27, int(cx) + 28, int(cy) + 28)))
    # Each picture at another time, as a scene moving by the frame count on a
    # slower or faster machine would show.
    yield swapped(frames)
    # The years' corner left empty.
    yield replaced(frames, 5, painted(frames[5], YEARS_BOX, (5, 5, 20)))
    # A click beside the planet follows nothing.
    yield record(solar_script(aside=70))


# function_plot: drawn in the overlay, in pixels: the wave at two times a
# second apart, where it is travelling; its own axes' numbers where they
# belong; no viewer axes; the pointer's reading of the curve. Then a click in
# frame 71 stops the wave and the wheel, two steps away from the user in
# frame 80, shows x from 0 to 6.4: frame 90 has the wave of frame 70 over
# that range. The drag before them is no click: the wave runs on.

MARGIN_LEFT, MARGIN_RIGHT, MARGIN_BOTTOM, MARGIN_TOP = 70, 40, 70, 80
PLOT_LEFT, PLOT_RIGHT = -320 + MARGIN_LEFT, 320 - MARGIN_RIGHT
PLOT_BOTTOM, PLOT_TOP = -240 + MARGIN_BOTTOM, 240 - MARGIN_TOP
INK, CURVE, READING = (38, 38, 51), (217, 26, 26), (70, 130, 180)
PLOT_SCRIPT = DRAG + '70 press left 200 200\n71 release left 200 200\n80 wheel 2 400 300\n'


def column(x):
    """The window column of overlay x (the overlay's 0 is column 320)."""
    return 320 + x


def row(y):
    """The window row of overlay y (the overlay's 0 is row 239)."""
    return 239 - y


def plot_x(x, x_max=10.0):
    return PLOT_LEFT + x * (PLOT_RIGHT - PLOT_LEFT) / x_max


def plot_y(y):
    return PLOT_BOTTOM + (y + 1.5) * (PLOT_TOP - PLOT_BOTTOM) / 3.0


def ink_extent(image, colour, box):
    """(left, right) columns in box holding colour, or None."""
    return extent(image, colour, tuple(int(round(v)) for v in box))


def check_curve(image, seconds, x_max, what):
    # The curve crosses each column where sin(x - 2t) says, t the wave's time.
    for x in (0.5, 2.5, 4.5, 6.5, 8.5):
        if x > x_max:
            continue
        c = int(round(column(plot_x(x, x_max))))
        rows = [y for y in range(image.height) if near(image.pixel(c, y), CURVE)]
        want = row(plot_y(math.sin(x - 2 * seconds)))
        h.check(rows and abs(sum(rows) / len(rows) - want) <= 3,
                '%s: the curve at x = %g is at rows %s, not near %.0f' % (what, x, rows[:1] + rows[-1:], want))


def check_plot(frames):
    for frame in (5, 65):
        check_curve(frames[frame], seconds_at(frame), 10, 'frame %d' % frame)
    for frame, image in frames.items():
        h.check(h.count_near(image, h.GREY, None, 0) == 0, 'frame %d: the viewer drew its grey axes' % frame)
    image = frames[5]
    # Each even x is numbered, centred under its tick.
    for i in range(0, 11, 2):
        tick = column(plot_x(i))
        ink = ink_extent(image, INK, (tick - 20, row(PLOT_BOTTOM - 10), tick + 20, row(PLOT_BOTTOM - 32)))
        h.check(ink and abs((ink[0] + ink[1]) / 2.0 - tick) <= 2,
                'the number %d is not centred under its tick at column %.0f: ink %s' % (i, tick, ink))
    # The numbers up the side end in one column, just left of the ticks.
    ends = []
    for i in range(-2, 3):
        r = row(plot_y(0.5 * i))
        ink = ink_extent(image, INK, (column(PLOT_LEFT - 70), r - 8, column(PLOT_LEFT - 8), r + 8))
        h.check(ink is not None, 'no number beside the tick for %g' % (0.5 * i))
        ends.append(ink[1])
    h.check(max(ends) - min(ends) <= 2 and abs(max(ends) - column(PLOT_LEFT - 12)) <= 4,
            'the numbers up the side do not end in one column before the ticks: %s' % ends)
    title = ink_extent(image, INK, (120, row(PLOT_TOP + 70), 520, row(PLOT_TOP + 30)))
    h.check(title and abs(title[0] + title[1] - 640) <= 4, 'the title is not centred: %s' % (title,))
    # The pointer, at (400, 300) after the drag, reads the curve: a line down
    # its column, and the reading lined up on the plot's right.
    reading = frames[65]
    line = sum(1 for y in range(row(PLOT_TOP) + 2, row(PLOT_BOTTOM) - 1) if near(reading.pixel(400, y), READING))
    h.check(line > 0.9 * (PLOT_TOP - PLOT_BOTTOM), 'no reading line down the pointer\'s column: %d pixels' % line)
    words = ink_extent(reading, READING, (column(PLOT_RIGHT - 200), row(PLOT_TOP + 30), column(PLOT_RIGHT) + 2,
                                          row(PLOT_TOP + 8)))
    h.check(words and abs(words[1] - column(PLOT_RIGHT)) <= 3, 'the reading does not end at the plot\'s right: %s'
            % (words,))
    # Stopped by the click in frame 71 at the wave of frame 70; x to 6.4 after the wheel.
    check_curve(frames[90], seconds_at(70), 6.4, 'frame 90, stopped and zoomed')


def wrong_plot(frames, record):
    image = frames[5]
    yield replaced(frames, 5, h.Picture.filled(image.width, image.height, (255, 255, 255)))
    yield swapped(frames)                                           # the wave at other times
    yield replaced(frames, 5, painted(image, (120, row(PLOT_TOP + 70), 320, row(PLOT_TOP + 30)), (255, 255, 255)))
    ten = int(round(column(plot_x(10))))
    yield replaced(frames, 5, painted(image, (ten - 20, row(PLOT_BOTTOM - 10), ten + 20, row(PLOT_BOTTOM - 32)),
                                      (255, 255, 255)))             # a number missing
    yield replaced(frames, 5, painted(image, (320, 239, 520, 241), h.GREY))  # the viewer's X axis
    # A drag where the click was: the wave runs on.
    yield record(PLOT_SCRIPT.replace('71 release left 200 200', '70 move 220 200\n71 release left 220 200'))
    # The wheel the other way: more x, not less.
    yield record(PLOT_SCRIPT.replace('wheel 2', 'wheel -2'))


# catch_game: held Left moves the basket under the first apple, which falls
# into it; a click picks the second out of the air. Each scores: the score
# changes and the misses do not.

GAME_INPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'catch_game_input.txt')
BASKET = (153, 102, 51)


def crop(image, box):
    x0, y0, x1, y1 = box
    return [image.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]


# In the overlay, in the window's corners: the score's baseline 36 pixels
# from the top, the misses' 30.
SCORE_BOX, MISSED_BOX = (5, 5, 145, 45), (500, 5, 635, 40)  # the words alone, clear of the falling apples


def check_game(frames):
    start, moved, caught, picked = frames[5], frames[60], frames[110], frames[140]
    basket = ink_extent(moved, BASKET, world_box(-290, -170, 290, -180))
    h.check(basket and abs((basket[0] + basket[1]) / 2.0 - px(-150, 0)[0]) <= 2,
            'after Left held for half a second the basket is not 150 units left: its columns %s' % (basket,))
    h.check(crop(caught, SCORE_BOX) != crop(start, SCORE_BOX), 'the score did not change when the apple was caught')
    h.check(crop(picked, SCORE_BOX) not in (crop(start, SCORE_BOX), crop(caught, SCORE_BOX)),
            'the score did not change when the apple was clicked')
    for image in caught, picked:
        h.check(crop(image, MISSED_BOX) == crop(start, MISSED_BOX), 'an apple was counted as missed')


def wrong_game(frames, record):
    script = open(GAME_INPUT).read()
    # Left held too briefly: the basket stops short and the apple falls past it.
    yield record(script.replace('45 keyup Left', '35 keyup Left'))
    # The click beside the apple.
    yield record(script.replace('442 ', '502 '))


# robot_arm: the shoulder, the elbow and the wrist where the angles at the
# frame's time put them (gold joints, the crimson wrist), at two times a few
# seconds apart, so the arm has moved between them.

def arm_swing(seconds, middle, amplitude, period):
    return middle + amplitude * math.sin(2 * math.pi * seconds / period)


def turned_about_y(a, v):
    x, y, z = v
    return (math.cos(a) * x + math.sin(a) * z, y, -math.sin(a) * x + math.cos(a) * z)


def turned_about_z(a, v):
    x, y, z = v
    return (math.cos(a) * x - math.sin(a) * y, math.sin(a) * x + math.cos(a) * y, z)


def arm_joints(frame):
    """The world points of the shoulder, the elbow and the wrist at frame."""
    t = seconds_at(frame)
    base = arm_swing(t, 0, math.radians(50), 6)
    shoulder = arm_swing(t, math.radians(-35), math.radians(25), 4)
    elbow = arm_swing(t, math.radians(70), math.radians(30), 3)
    at_shoulder = (0, -155, 0)
    upper = turned_about_y(base, turned_about_z(shoulder, (0, 170, 0)))
    at_elbow = tuple(a + b for a, b in zip(at_shoulder, upper))
    fore = turned_about_y(base, turned_about_z(shoulder, turned_about_z(elbow, (0, 140, 0))))
    at_wrist = tuple(a + b for a, b in zip(at_elbow, fore))
    return at_shoulder, at_elbow, at_wrist


def around(image, point):
    x, y = px3(*point)
    return mean_colour(image, (x - 2, y - 2, x + 3, y + 3))


def is_gold(c):
    return c[0] >= c[1] > 2 * c[2] and c[1] > 60


def is_crimson(c):
    return c[0] > 60 and c[1] < 0.4 * c[0] and c[2] < 0.7 * c[0]


def check_robot_arm(frames):
    wrists = []
    for frame, image in sorted(frames.items()):
        shoulder, elbow, wrist = arm_joints(frame)
        for name, point, kind, test in (('shoulder', shoulder, 'gold', is_gold), ('elbow', elbow, 'gold', is_gold),
                                         ('wrist', wrist, 'crimson', is_crimson)):
            colour = around(image, point)
            h.check(test(colour), 'frame %d: the %s at (%.0f, %.0f) is %s, not %s'
                    % ((frame, name) + tuple(px3(*point)) + (tuple(int(c) for c in colour), kind)))
        wrists.append(px3(*wrist))
        h.check(h.count_near(image, h.GREY, None, 0) > 200, 'frame %d: no axes' % frame)
    h.check(math.dist(*wrists) > 40, 'the wrist hardly moved: %s' % wrists)


def wrong_robot_arm(frames, record):
    image = frames[5]
    yield {k: h.Picture.filled(image.width, image.height, (230, 230, 250)) for k in frames}
    yield swapped(frames)  # the arm at other times
    yield {k: mirrored(v, (0, 0, v.width, v.height)) for k, v in frames.items()}


# fountain: each of the 2,000 drops where its speed, drawn from the generator
# after seedRandom(2024), and the frame's time put it, in its colour; no drop
# pixel the model does not explain. The model of the generator is the
# gallery's check's, written apart from the library.

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'gallery'))
from check_gallery import Pcg  # noqa: E402

FLOAT_PI = 3.1415927410125732  # Pi in float
FLIGHT, GRAVITY, NOZZLE = 2.2, -400, (0, -170, 0)


def fountain_drops(seconds):
    """((x, y) pixel, red channel) of each drop at the time."""
    g, drops = Pcg(2024), []
    for _ in range(2000):
        up = g.float_in(380, 440)
        slant = g.float_in(0, 90)
        heading = g.float_in(0, 2 * FLOAT_PI)
        ahead = g.float_in(0, 1)
        age = math.fmod(seconds + ahead * FLIGHT, FLIGHT)
        x = NOZZLE[0] + slant * math.cos(heading) * age
        y = NOZZLE[1] + up * age + 0.5 * GRAVITY * age * age
        z = NOZZLE[2] + slant * math.sin(heading) * age
        drops.append((px3(x, y, z), 255 * (1 - age / FLIGHT)))
    return drops


def is_drop(p):
    """White mixed with deep sky blue (0, 191, 255): blue full, green 191 or more."""
    return p[2] >= 250 and p[1] >= 185


def check_fountain(frames):
    for frame, image in sorted(frames.items()):
        drops = fountain_drops(seconds_at(frame))
        found, seen, red_off = 0, 0, []
        explained = set()
        for (x, y), red in drops:
            col, row = int(x), int(y)
            if not (1 <= col < image.width - 1 and 1 <= row < image.height - 1):
                continue
            seen += 1
            near_pixels = [(col + dx, row + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]
            hits = [q for q in near_pixels if is_drop(image.pixel(*q))]
            explained.update(near_pixels)
            if hits:
                found += 1
                red_off.append(min(abs(image.pixel(*q)[0] - red) for q in hits))
        h.check(seen > 1500 and found >= 0.97 * seen,
                'frame %d: %d of the %d drops on screen are where they should be' % (frame, found, seen))
        red_off.sort()
        h.check(red_off and red_off[len(red_off) // 2] <= 2,
                'frame %d: the drops are not in their colours (median red off by %s)'
                % (frame, red_off[len(red_off) // 2] if red_off else None))
        strays = sum(1 for row in range(image.height) for col in range(image.width)
                     if is_drop(image.pixel(col, row)) and (col, row) not in explained)
        h.check(strays <= 20, 'frame %d: %d drop pixels where no drop should be' % (frame, strays))


def wrong_fountain(frames, record):
    image = frames[5]
    yield {k: h.Picture.filled(image.width, image.height, (0, 0, 128)) for k in frames}
    yield swapped(frames)  # the drops of other times
    yield {k: mirrored(v, (0, 0, v.width, v.height)) for k, v in frames.items()}


# globe: the map where the globe's turn at the frame's time and its tilt put
# it, lit from the upper left: for points of the disc, the pixel is the map's
# texel there (earth.jpg, read by Pillow) times the light's share, OpenGL's
# ambient fifth and the sun's diffuse part. The median error over some 800
# points (the three channels' differences added) measured 1.6 and 1.2; held
# to 12. The map turned to another time, mirrored or missing: 34 to 82.

EXAMPLES = os.path.dirname(os.path.abspath(__file__))
GLOBE_RADIUS, GLOBE_DAY, GLOBE_TILT = 200.0, 20.0, math.radians(-23.4)


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


TO_SUN = unit((-1, 0.6, 0.8))  # towards the sun: the rays run along (1, -0.6, -0.8)


@functools.lru_cache(maxsize=1)
def earth_map():
    from PIL import Image
    image = Image.open(os.path.join(EXAMPLES, 'earth.jpg')).convert('RGB')
    return image.width, image.height, image.load()


def globe_turn(frame):
    """The globe's turn about its axis at frame, in radians."""
    return 2 * math.pi * seconds_at(frame) / GLOBE_DAY


@functools.lru_cache(maxsize=1)
def globe_points(step=12):
    """(pixel, light's share, point on the untilted globe) for points of the
    globe's disc: what does not depend on its turn."""
    points = []
    ca, sa = math.cos(-GLOBE_TILT), math.sin(-GLOBE_TILT)
    for py in range(240 - 180, 240 + 181, step):
        for px_ in range(320 - 180, 320 + 181, step):
            # The ray from the eye at (0, 0, 700) through the pixel's centre.
            d = unit(((px_ + 0.5 - 320) / FOCAL, (240 - py - 0.5) / FOCAL, -1))
            b = 700 * d[2]
            c = 700 * 700 - GLOBE_RADIUS ** 2
            disc = b * b - c
            if disc <= 0:
                continue
            t = -b - math.sqrt(disc)
            p = (t * d[0], t * d[1], 700 + t * d[2])
            n = unit(p)
            if n[2] < 0.35:  # near the edge the picture's filtering spreads
                continue
            light = 0.2 + max(0.0, sum(a * b_ for a, b_ in zip(n, TO_SUN)))
            # Back through the globe's tilt about Z.
            points.append(((px_, py), light, (ca * p[0] - sa * p[1], sa * p[0] + ca * p[1], p[2])))
    return points


def globe_samples(turn):
    """(pixel, expected colour) for points of the globe's disc turned by turn."""
    width, height, texels = earth_map()
    cb, sb = math.cos(-turn), math.sin(-turn)
    samples = []
    for pixel, light, (x, y, z) in globe_points():
        # Back through the globe's turn about Y.
        x, z = cb * x + sb * z, -sb * x + cb * z
        u = 0.5 + math.atan2(x, z) / (2 * math.pi)
        v = 0.5 + math.asin(max(-1.0, min(1.0, y / GLOBE_RADIUS))) / math.pi
        texel = texels[min(width - 1, int(u * width)), min(height - 1, int((1 - v) * height))]
        samples.append((pixel, tuple(min(255.0, c_ * light) for c_ in texel)))
    return samples


def globe_error(image, turn):
    """The median error of image's points of the globe turned by turn, and how many."""
    errors = sorted(sum(abs(a - b) for a, b in zip(image.pixel(*pixel), colour))
                    for pixel, colour in globe_samples(turn))
    return errors[len(errors) // 2], len(errors)


def check_globe(frames):
    for frame, image in sorted(frames.items()):
        error, count = globe_error(image, globe_turn(frame))
        h.check(count > 300, 'frame %d: only %d points of the globe to compare' % (frame, count))
        h.check(error <= 12, 'frame %d: the globe is not the map turned to its time: the median point is %d off'
                % (frame, error))
        h.check(near(image.pixel(20, 20), (5, 5, 20)), 'frame %d: the sky is %s' % (frame, image.pixel(20, 20)))


def wrong_globe(frames, record):
    image = frames[5]
    yield {k: h.Picture.filled(image.width, image.height, (5, 5, 20)) for k in frames}
    yield swapped(frames)  # the map turned to other times
    yield {k: mirrored(v, (0, 0, v.width, v.height)) for k, v in frames.items()}  # the map mirrored


# In the browser the page runs on its own clock, so the globe's turn is not
# known from a frame's number: the turn whose map fits best is found (every
# 2 degrees, then every quarter), each picture must fit its best turn as the
# desktop's frames fit theirs, and the two pictures, 2 s of the page's time
# apart, must be a tenth of a day (36 degrees) apart.

def best_globe_turn(image):
    """(median error, turn in degrees) of the turn whose map fits image best."""
    coarse = min((globe_error(image, math.radians(a))[0], a) for a in range(0, 360, 2))
    return min((globe_error(image, math.radians(coarse[1] + q / 4))[0], coarse[1] + q / 4) for q in range(-8, 9))


def check_globe_page(frames):
    turns = []
    for frame, image in sorted(frames.items()):
        error, turn = best_globe_turn(image)
        h.check(error <= 12, 'picture %d: no turn of the map fits the globe: the median point is %d off at best'
                % (frame, error))
        h.check(near(image.pixel(20, 20), (5, 5, 20)), 'picture %d: the sky is %s' % (frame, image.pixel(20, 20)))
        turns.append(turn)
    apart = (turns[1] - turns[0]) % 360
    h.check(abs(apart - 36) <= 3, 'the globe turned %.2f degrees in 2 s, not 36' % apart)


# lit_model: the rocket framed by its bounds (rocket.obj's own, read here):
# moved so that the middle of its box is at the origin and scaled so that the
# sphere about its box is 220 units across; its colours from rocket.mtl; lit
# from the upper left; turned with the time. The blue band's rows are where
# the framing puts the band's height, and every pixel of the rocket and its
# box lies within the framing sphere's disc.

BAND, MODEL_RED, MODEL_TURN = (0.9, 1.2), 'red', 8.0


def rocket_bounds():
    points = [tuple(float(c) for c in line.split()[1:4]) for line in open(os.path.join(EXAMPLES, 'rocket.obj'))
              if line.startswith('v ')]
    return [min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)]


def framed(y, radius=0.56):
    """The window's pixel row of the rocket's body at model height y, where
    it faces the eye (its radius there in front of its axis)."""
    low, high = rocket_bounds()
    centre = [(a + b) / 2 for a, b in zip(low, high)]
    size = 220 / math.sqrt(sum(((b - a) / 2) ** 2 for a, b in zip(low, high)))
    # Scaled, turned about Y (the body is round: its front stays in front),
    # then tipped 15 degrees about X.
    yy, zz = (y - centre[1]) * size, (radius - centre[2]) * size
    tip = math.radians(15)
    return px3(0, yy * math.cos(tip) - zz * math.sin(tip), yy * math.sin(tip) + zz * math.cos(tip))[1]


def is_blue(c):
    return c[2] > 120 and c[2] > c[0] + 60 and c[2] > c[1] + 40


def is_red(c):
    return c[0] > 120 and c[0] > c[1] + 70 and c[0] > c[2] + 70


def check_lit_model(frames):
    top, bottom = framed(BAND[1]), framed(BAND[0])
    for frame, image in sorted(frames.items()):
        rows = [y for y in range(image.height) if is_blue(image.pixel(320, y))]
        h.check(rows and abs(min(rows) - top) <= 3 and abs(max(rows) - bottom) <= 3,
                'frame %d: the blue band is at rows %s, not from %.0f to %.0f where the bounds frame it'
                % (frame, rows[:1] + rows[-1:], top, bottom))
        reds = [(x, y) for y in range(0, image.height, 2) for x in range(0, image.width, 2) if is_red(image.pixel(x, y))]
        h.check(len(reds) > 1500, 'frame %d: %d red pixels: the materials\' colours are missing' % (frame, len(reds)))
        outside = [(x, y) for x, y in reds if math.hypot(x - 320, y - 240) > 222]
        h.check(not outside, 'frame %d: red outside the framing disc at %s' % (frame, outside[:3]))
        # Lit from the upper left: the body's left half brighter than its right.
        row = int(framed(0.0))
        left = mean_colour(image, (320 - 40, row - 2, 320 - 12, row + 3))
        right = mean_colour(image, (320 + 12, row - 2, 320 + 40, row + 3))
        h.check(sum(left) > sum(right) + 60, 'frame %d: the body is not lit from the left (%s against %s)'
                % (frame, [int(c) for c in left], [int(c) for c in right]))
    h.check(crop(frames[5], (150, 300, 490, 460)) != crop(frames[112], (150, 300, 490, 460)),
            'the rocket did not turn between frames 5 and 112')


def wrong_lit_model(frames, record):
    image = frames[5]
    yield {k: h.Picture.filled(image.width, image.height, h.CLEAR) for k in frames}
    # Not framed by its bounds: the same picture 40 pixels lower.
    def lower(v):
        data = bytearray(h.Picture.filled(v.width, v.height, h.CLEAR).data)
        data[3 * v.width * 40:] = v.data[:3 * v.width * (v.height - 40)]
        return h.Picture(v.width, v.height, data)
    yield {k: lower(v) for k, v in frames.items()}
    yield {k: mirrored(v, (0, 0, v.width, v.height)) for k, v in frames.items()}  # lit from the right
    yield {5: frames[5], 112: frames[5]}  # it does not turn


RECORDED = {
    'solar_system': ([5, 112, 140, 160], solar_script(), check_solar_system, wrong_solar_system),
    'function_plot': ([5, 65, 90], PLOT_SCRIPT, check_plot, wrong_plot),
    'catch_game': ([5, 60, 110, 140], open(GAME_INPUT).read(), check_game, wrong_game),
    'robot_arm': ([5, 112], DRAG, check_robot_arm, wrong_robot_arm),
    'fountain': ([5, 112], DRAG, check_fountain, wrong_fountain),
    'globe': ([5, 112], DRAG, check_globe, wrong_globe),
    'lit_model': ([5, 112], DRAG, check_lit_model, wrong_lit_model),
}


def check_recorded(recorder, program, name):
    frames, script, check, wrong = RECORDED[name]

    def record(other_script):
        return recorded(recorder, program, frames, other_script)

    first = record(script)
    check(first)
    # Negative controls: the check rejects pictures with one thing wrong, or
    # the frames of a recording with the wrong input.
    for pictures_or_frames in wrong(first, record):
        h.expect_failure(check, pictures_or_frames)
    print('ok   %s: frames %s recorded headless as they should be; wrong ones rejected'
          % (name, ', '.join(map(str, frames))))
    return 0


# The recorded examples checked in the browser too: two pictures of the
# page, some time of its own apart (ms), as frames 5 and 112. The rocket's
# four fins look the same after a quarter turn (2 s), and from 1 s to 2 s on
# its clock their lit sides face away (fewer red pixels than the check asks
# for, which the recorded frames at 0.06 s and 2 s do not meet): 0.3 s and
# 0.8 s, a sixteenth of a turn apart.
PAGE_RECORDED = {
    'globe': (check_globe_page, wrong_globe, 2000),
    'lit_model': (check_lit_model, wrong_lit_model, 500),
}


def check_recorded_page(page, name):
    check, wrong, apart = PAGE_RECORDED[name]
    frames = page_canvases(page, [300, apart])
    frames = {5: frames[0], 112: frames[1]}
    check(frames)
    for pictures_or_frames in wrong(frames, None):
        h.expect_failure(check, pictures_or_frames)
    print('ok   %s: two pictures of its page %g s apart as they should be; wrong ones rejected' % (name, apart / 1000))
    return 0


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


def page_canvases(page, budgets):
    """The canvas of the web page at path page after each budget (ms) of its
    own time in turn."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))
    import browser
    folder = os.path.dirname(page)
    canvases = []
    with browser.Server(folder) as server, browser.Browser() as chromium:
        chromium.open(server.url + os.path.basename(page), budgets[0])
        canvases.append(chromium.canvas_picture())
        for budget in budgets[1:]:
            chromium.advance(budget)
            canvases.append(chromium.canvas_picture())
        h.check(not chromium.errors, 'errors in the page\'s console: %s' % chromium.errors)
    return canvases


def page_canvas(page):
    """The canvas of the web page at path page after 300 ms of its own time."""
    return page_canvases(page, [300])[0]


def main(argv):
    if len(argv) == 4 and argv[3] == '--page':
        page, name = os.path.abspath(argv[1]), argv[2]
        if name in PAGE_RECORDED:
            return check_recorded_page(page, name)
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
    if len(argv) != 3 or argv[2] not in SCENES and argv[2] not in RECORDED:
        print(__doc__, file=sys.stderr)
        return 2
    program, name = os.path.abspath(argv[1]), argv[2]
    if name in RECORDED:
        if not headless:
            print('%s is checked headless only: give --headless RECORDER' % name, file=sys.stderr)
            return 2
        return check_recorded(headless, program, name)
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
