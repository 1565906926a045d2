#!/usr/bin/python3
"""Runs the gallery and checks a few pixels of every page it writes.

    check_gallery.py GALLERY               fresh pages pass, wrong pages fail
    check_gallery.py GALLERY --committed DIR
                                           DIR holds exactly the pages and index
                                           the gallery writes now, and they pass

Flat pages are checked in cell coordinates (origin at the cell's centre, +Y up,
one unit a pixel), mesh pages in pixels from the top-left corner.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import ImageColor

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import pictures  # noqa: E402

WIDTH, HEIGHT = 480, 360


def rgb(r, g, b):
    return tuple(int(round(c * 255)) for c in (r, g, b))


BACKGROUND = rgb(0.9, 0.9, 1.0)
BLACK = (0, 0, 0)
RED = rgb(0.85, 0.15, 0.15)
ORANGE = rgb(0.95, 0.55, 0.1)
GREEN = rgb(0.15, 0.6, 0.25)
BLUE = rgb(0.15, 0.3, 0.85)
PURPLE = rgb(0.55, 0.25, 0.7)
TEAL = rgb(0.2, 0.65, 0.7)
GREY = rgb(0.55, 0.55, 0.6)
# Colours that come out of blending or lighting are checked by their nearest
# named colour rather than exactly.
NAMED = {'red': RED, 'green': GREEN, 'blue': BLUE, 'yellow': rgb(0.95, 0.85, 0.1), 'background': BACKGROUND}


def load_png(path):
    """The page at path, which must be an 8-bit RGB PNG (what the gallery writes)."""
    page = pictures.read(path)
    if page.mode != 'RGB':
        raise pictures.PictureError('%s: %s, not RGB' % (path, page.mode))
    return page


class Page:
    def __init__(self, picture, columns=1, grid_rows=1):
        self.picture, self.columns, self.grid_rows = picture, columns, grid_rows

    def at(self, cell, x, y):
        """The pixel just below and right of (x, y) in the cell's coordinates."""
        cx = -WIDTH / 2 + (cell % self.columns + 0.5) * WIDTH / self.columns
        cy = HEIGHT / 2 - (cell // self.columns + 0.5) * HEIGHT / self.grid_rows
        return self.pixel(int(cx + x + WIDTH / 2), int(HEIGHT / 2 - (cy + y)))

    def pixel(self, px, py):
        return self.picture.pixel(px, py)


def close(a, b, tolerance=3):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def nearest(colour):
    return min(NAMED, key=lambda name: sum((p - q) ** 2 for p, q in zip(colour, NAMED[name])))


class Checker:
    """Collects failures for one page."""

    def __init__(self, page):
        self.page, self.failures = page, []

    def fail(self, what):
        self.failures.append(what)

    def is_(self, cell, x, y, colour):
        got = self.page.at(cell, x, y)
        if not close(got, colour):
            self.fail('cell %d (%g, %g) is %s, not %s' % (cell, x, y, got, colour))

    def near(self, cell, x, y, colour, reach=3):
        """A line passes near (x, y): some pixel within reach has its colour."""
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                if close(self.page.at(cell, x + dx, y + dy), colour):
                    return
        self.fail('cell %d: no %s near (%g, %g)' % (cell, colour, x, y))

    def empty(self, cell, x, y):
        self.is_(cell, x, y, BACKGROUND)

    def mostly(self, cell, x, y, name):
        """A blended pixel whose nearest named colour is name."""
        got = nearest(self.page.at(cell, x, y))
        if got != name:
            self.fail('cell %d (%g, %g) is mostly %s, not %s' % (cell, x, y, got, name))

    def px_is(self, px, py, colour):
        got = self.page.pixel(px, py)
        if not close(got, colour):
            self.fail('pixel (%d, %d) is %s, not %s' % (px, py, got, colour))

    def px_lit(self, px, py):
        """A lit pixel: not the background and not black."""
        got = self.page.pixel(px, py)
        if close(got, BACKGROUND) or sum(got) < 30:
            self.fail('pixel (%d, %d) is %s, not lit' % (px, py, got))


def brightness(colour):
    return sum(colour)


def check_colour_and_order(c):
    c.is_(0, -50, 30, RED)
    c.is_(0, 0, 0, BLUE)  # the ellipse, drawn second, covers the rectangle
    c.is_(0, 60, -50, BLUE)
    c.is_(1, -50, 30, RED)
    c.is_(1, 0, 0, RED)  # drawn in the other order, the rectangle covers it
    c.is_(1, 60, -50, BLUE)
    c.near(2, 0, -60, GREEN)
    c.near(2, -60, 10, GREEN)  # the outline kept the line's colour
    c.near(2, 0, 50, GREEN)
    c.empty(2, 0, 10)
    c.is_(3, -60, 0, PURPLE)
    c.near(3, 45, -50, PURPLE)  # the outline kept the fill's colour
    c.near(3, 22, 0, PURPLE)
    c.empty(3, 45, 0)


def check_points_and_lines(c):
    for x, y in ((-40, 50), (0, 0), (40, -50)):
        c.is_(0, x, y, RED)
    c.empty(0, 20, 25)
    c.empty(0, 0, -50)
    c.near(1, 0, 0, BLUE)
    c.near(1, 40, 48, BLUE)
    c.empty(1, -40, 40)
    c.near(2, 0, 0, BLUE)
    c.near(2, -40, 48, BLUE)
    c.empty(2, 40, 40)
    c.near(3, 0, 40, GREEN)
    c.near(3, 0, -40, GREEN)
    c.empty(3, 30, 0)
    c.near(4, 25, 25, GREEN)
    c.empty(4, -25, 25)
    c.near(5, 40, 0, PURPLE)
    c.near(5, -40, 0, PURPLE)
    c.empty(5, 0, 30)


def check_polylines_and_polygons(c):
    for first, colour in ((0, RED), (4, BLUE), (8, GREEN)):
        for cell in (first, first + 1):
            c.near(cell, -33.5, 2.5, colour)  # first segment of the zigzag
            c.near(cell, 11, 12.5, colour)
            c.empty(cell, 0, 20)
        c.is_(first, 0, -40, BACKGROUND)  # open: no closing segment
        c.near(first + 1, 0, -40, colour)
    for cell, colour in ((2, RED), (10, GREEN)):
        c.is_(cell, 0, 0, colour)
        c.is_(cell, 40, -5, colour)
        c.empty(cell, 0, 46)
        c.empty(cell, 46, 30)
    for cell in (3, 11):  # a colour per vertex, each corner in its own
        c.mostly(cell, 40, 0, 'red')
        c.mostly(cell, -20, 36, 'yellow')
        c.mostly(cell, -20, -36, 'blue')
        c.empty(cell, 0, 46)
    c.empty(6, 36, -21)  # the open hexagon misses its last edge
    c.near(7, 36, -21, BLUE)
    for cell in (6, 7):
        c.near(cell, 0, 42, BLUE)
        c.near(cell, -36, 21, BLUE)
        c.empty(cell, 0, 0)


# Where each rectangle's corner list starts and goes, for each of the four columns.
TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT = (-40, 25), (-40, -25), (40, -25), (40, 25)
CORNER_ORDERS = (
    (TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT),
    (BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT),
    (TOP_RIGHT, TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT),
    (BOTTOM_RIGHT, BOTTOM_LEFT, TOP_LEFT, TOP_RIGHT),
)


def check_rectangles(c):
    for column in range(4):
        c.near(column, -45, 0, BLUE)
        c.near(column, 0, 30, BLUE)
        c.near(column, 45, -10, BLUE)
        c.empty(column, 0, 0)
        c.is_(4 + column, 0, 0, BLUE)
        c.is_(4 + column, -44, 29, BLUE)
        c.empty(4 + column, 0, 34)
        c.empty(4 + column, 49, 0)
        for (x, y), name in zip(CORNER_ORDERS[column], ('red', 'green', 'blue', 'yellow')):
            c.mostly(8 + column, x, y, name)
    for column in range(3):
        c.is_(12 + column, 0, 0, BLUE)
    c.empty(15, 0, 0)  # clockwise, so culled


def check_triangles(c):
    for cell in (0, 1):
        c.near(cell, 0, -40, BLUE)
        c.near(cell, -22.5, 5, BLUE)
        c.near(cell, 22.5, 5, BLUE)
        c.empty(cell, 0, 0)
    for cell in (2, 3, 6):
        c.is_(cell, 0, 0, BLUE)
        c.is_(cell, 0, 40, BLUE)
        c.empty(cell, 0, 55)
        c.empty(cell, -35, 30)
    for cell in (4, 5):  # both windings come out counter-clockwise from (-45, -40)
        c.mostly(cell, -38, -36, 'red')
        c.mostly(cell, 38, -36, 'green')
        c.mostly(cell, 0, 40, 'blue')
    c.empty(7, 0, 0)  # the clockwise corners as given are culled


def check_ellipses(c):
    for x, y in ((60, 0), (0, 60), (-60, 0), (0, -60), (42.4, 42.4)):
        c.near(0, x, y, BLUE)
    c.empty(0, 0, 0)
    c.near(1, 70, 0, BLUE)
    c.near(1, 0, 35, BLUE)
    c.near(1, -70, 0, BLUE)
    c.empty(1, 0, 0)
    c.empty(1, 0, 50)
    for x, y in ((0, 0), (0, 65), (30, 0), (0, -65)):
        c.is_(2, x, y, ORANGE)
    c.empty(2, 40, 0)
    c.empty(2, 0, 75)
    for x, y in ((0, 0), (65, 0), (0, 32), (-65, 0)):
        c.is_(3, x, y, ORANGE)
    c.empty(3, 0, 40)
    c.empty(3, 75, 0)
    c.near(4, 0, 50, BLUE)
    c.near(4, 0, -50, BLUE)
    c.empty(4, 10, 0)
    c.is_(5, 70, 0, RED)  # point 0, at angle 0
    c.is_(5, 0, 50, BLACK)  # point 3, a quarter turn on
    c.is_(5, -70, 0, BLACK)
    c.empty(5, 0, 0)


def check_matrices(c):
    c.is_(0, 30, 0, ORANGE)
    c.is_(0, 0, 0, BLACK)
    c.empty(0, 0, 30)
    c.is_(1, 0, 30, ORANGE)  # rotationZ turns +X toward +Y
    c.is_(1, 0, 45, ORANGE)
    c.empty(1, 30, 0)
    c.is_(2, 15, 30, ORANGE)
    c.is_(2, 15, -30, ORANGE)
    c.empty(2, 45, 0)
    c.is_(3, -20, -40, ORANGE)
    c.empty(3, 30, 0)
    c.is_(4, -40, -20, ORANGE)  # rotated, then moved
    c.is_(4, -40, 10, ORANGE)
    c.empty(4, 40, -20)
    c.is_(5, 40, -20, ORANGE)  # moved, then rotated about the origin
    c.is_(5, 40, 10, ORANGE)
    c.empty(5, -40, -20)
    c.is_(6, 50, 0, RED)
    c.is_(6, 0, 50, BLUE)
    c.is_(6, -50, 0, BLUE)
    c.empty(6, 0, 0)
    c.empty(6, 30, 30)
    c.is_(7, 55, 0, RED)
    c.is_(7, 0, 40, BLUE)  # three turns on, 0.9 cubed of the way out
    c.empty(7, 0, 55)


# Text: positions in font units (x from the pen, y up from the baseline), read
# off futural.jhf, times height / 21. One unit is 12/7 of a pixel at height 36,
# 2/3 at 14, 8/7 at 24.
def check_text(c):
    big = 36 / 21
    c.near(0, -200 + (112 + 11) * big, 3, BLUE)  # the stem of the 1 of 1234, 112 units on
    c.empty(0, -200 + (38 + 9.5) * big, -15 + 7 * big)  # inside the o of Score
    c.empty(0, 11, -28)  # nothing below the baseline
    c.empty(0, 150, 0)  # nothing after the text, 192 units long
    # The grey box: the capital height by textWidth (154 units).
    for x, y in ((-200, 0), (-200 + 154 * big, 0), (-100, -18), (-100, 18)):
        c.near(1, x, y, GREY)
    c.empty(1, -200 + 154 * big + 8, 0)
    c.near(1, -200 + 4 * big, 0, BLACK)  # H: two stems and the bar
    c.near(1, -200 + 18 * big, 5, BLACK)
    c.near(1, -200 + 11 * big, -18 + 11 * big, BLACK)
    c.empty(1, -200 + 11 * big, -18 + 17 * big)
    small = 14 / 21
    # The | of the third line: 463 units on, two lines (64 units) down, from 7
    # below the baseline to 25 above.
    c.near(2, -205 + (463 + 4) * small, 16 - (64 - 10) * small, PURPLE)
    c.empty(2, -205 + (463 + 4) * small + 4, 16 - (64 - 10) * small)
    # Tabs: 1234, 42 and 7 all start at the stop 64 units on, a line apart.
    c.near(3, -200 + (64 + 11) * small, 18 + 10 * small, GREEN)  # the stem of the 1
    c.near(3, -200 + (64 + 13) * small, 18 - (32 - 3) * small, GREEN)  # the stem of the 4
    c.near(3, -200 + (64 + 10) * small, 18 - (64 - 21) * small, GREEN)  # the bar of the 7
    c.empty(3, 0, 25)
    # Three boxes, one per character the font lacks (the UTF-8 é and €, and
    # \x01), each 20 units on from the one before with a space between:
    # edges 4 and 16 units into their 20.
    box = 24 / 21
    for start in (49, 85, 121):
        c.near(4, -200 + (start + 4) * box, 2, RED)
        c.near(4, -200 + (start + 16) * box, 2, RED)
        c.empty(4, -200 + (start + 10) * box, 2)
    c.empty(4, -200 + 77 * box, 2)  # the space after the first box


def check_cube(c):
    faces = {'top': ((240, 115), (230, 100), (260, 130)),
             'left': ((190, 210), (170, 190), (210, 240)),
             'right': ((295, 190), (300, 150), (280, 240))}
    shade = {}
    for face, spots in faces.items():
        for spot in spots:
            c.px_lit(*spot)
            c.px_is(*spot, c.page.pixel(*spots[0]))  # one shade across a face
        shade[face] = brightness(c.page.pixel(*spots[0]))
    if not shade['top'] > shade['left'] > shade['right']:
        c.fail('faces not lit top > left > right: %s' % shade)
    for corner in ((10, 10), (470, 10), (10, 350), (470, 350), (240, 20), (240, 340)):
        c.px_is(*corner, BACKGROUND)


def cell_steps(c, cell, y, x0, x1):
    """The largest channel change between neighbouring pixels along a row of a cell."""
    line = [c.page.at(cell, x, y) for x in range(x0, x1 + 1)]
    return [max(abs(p - q) for p, q in zip(a, b)) for a, b in zip(line, line[1:])]


def check_faceted_row(c, cell, y, x0, x1):
    steps = cell_steps(c, cell, y, x0, x1)
    jumps, flat = sum(s >= 8 for s in steps), sum(s == 0 for s in steps)
    if jumps < 3 or flat < 0.8 * len(steps):
        c.fail('cell %d: not faceted along y = %d: %d jumps, %d of %d steps flat' % (cell, y, jumps, flat, len(steps)))


def check_smooth_row(c, cell, y, x0, x1):
    steps = cell_steps(c, cell, y, x0, x1)
    if max(steps) > 5:
        c.fail('cell %d: a jump of %d along y = %d: not smooth' % (cell, max(steps), y))
    line = [brightness(c.page.at(cell, x, y)) for x in range(x0, x1 + 1)]
    if max(line) - min(line) < 150:
        c.fail('cell %d: hardly any shading along y = %d' % (cell, y))


# The box's three faces toward the eye, a few spots on each (cell coordinates).
BOX_FACES = {'top': ((0, 50), (-20, 40), (30, 40)),
             'left': ((-40, 0), (-60, 10), (-20, -40)),
             'right': ((30, 0), (50, 20), (20, -30))}
CYLINDER_CAP = ((0, 50), (-25, 45), (25, 55))


def check_mesh_builders(c):
    at = c.page.at
    for cell in range(6):  # each shape inside its cell
        for spot in ((-75, 85), (75, 85), (-75, -85), (75, -85), (-75, 0), (75, 0)):
            c.empty(cell, *spot)
        c.px_lit(*(int(v) for v in (
            WIDTH / 6 + (cell % 3) * WIDTH / 3, HEIGHT / 4 + (cell // 3) * HEIGHT / 2)))
    # Boxes: each face one shade, lit top > left > right, and the smooth form
    # (vertex normals that are the face normals) exactly the flat one.
    for cell in (0, 3):
        shade = {}
        for face, spots in BOX_FACES.items():
            for spot in spots:
                c.is_(cell, *spot, at(cell, *spots[0]))
                if cell == 3 and at(3, *spot) != at(0, *spot):
                    c.fail('the smooth box differs from the flat one at %s' % (spot,))
            shade[face] = brightness(at(cell, *spots[0]))
        if not shade['top'] > shade['left'] > shade['right'] > 30:
            c.fail('cell %d: box faces not lit top > left > right: %s' % (cell, shade))
    # Spheres: round (radius 65), lit from the upper left; faceted, then smooth.
    for cell in (1, 4):
        for spot in ((0, 75), (0, -75), (70, 0), (-70, 0)):
            c.empty(cell, *spot)
        for spot in ((0, 60), (0, -60), (60, 0), (-60, 0)):
            if close(at(cell, *spot), BACKGROUND):
                c.fail('cell %d: no sphere at %s' % (cell, spot))
        if not brightness(at(cell, -30, 30)) > brightness(at(cell, 30, -30)) + 150:
            c.fail('cell %d: the upper left is not brighter than the lower right' % cell)
    check_faceted_row(c, 1, 0, -50, 50)
    check_smooth_row(c, 4, 0, -50, 50)
    # Cylinders: the cap on top, one shade in both forms and brighter than the
    # side; the side faceted in the flat form, smooth in the other.
    for cell in (2, 5):
        cap = at(cell, *CYLINDER_CAP[0])
        for spot in CYLINDER_CAP:
            c.is_(cell, *spot, at(2, *CYLINDER_CAP[0]))
        side = [brightness(at(cell, x, -20)) for x in range(-45, 46)]
        if not brightness(cap) > max(side) + 30:
            c.fail('cell %d: the cap is not above the side in brightness' % cell)
        c.empty(cell, 0, 80)
        c.empty(cell, 60, 50)
        if close(at(cell, 0, -65), BACKGROUND) or close(at(cell, 0, 0), BACKGROUND):
            c.fail('cell %d: no side below the cap' % cell)
    for y in (0, -30):
        check_faceted_row(c, 2, y, -45, 45)
        check_smooth_row(c, 5, y, -45, 45)


# The sphere covers pixels 133 to 346 of the middle row; the scan stays inside.
SCAN = range(150, 331)


def check_lit_sphere(c):
    c.px_lit(240, 180)
    if not brightness(c.page.pixel(190, 130)) > brightness(c.page.pixel(290, 240)) + 100:
        c.fail('the upper left is not brighter than the lower right')
    for spot in ((240, 40), (240, 320), (80, 180), (400, 180)):
        c.px_is(*spot, BACKGROUND)


def scan_steps(c):
    line = [c.page.pixel(x, 180) for x in SCAN]
    return [max(abs(p - q) for p, q in zip(a, b)) for a, b in zip(line, line[1:])]


def check_sphere_faceted(c):
    check_lit_sphere(c)
    steps = scan_steps(c)
    jumps, flat = sum(s >= 8 for s in steps), sum(s == 0 for s in steps)
    if jumps < 4 or flat < 0.8 * len(steps):
        c.fail('not faceted along the middle row: %d jumps, %d of %d steps flat' % (jumps, flat, len(steps)))


def check_sphere_shaded(c):
    check_lit_sphere(c)
    steps = scan_steps(c)
    if max(steps) > 4:
        c.fail('a jump of %d along the middle row: not smooth' % max(steps))
    line = [brightness(c.page.pixel(x, 180)) for x in SCAN]
    if max(line) - min(line) < 150:
        c.fail('hardly any shading along the middle row')


def check_sphere_unlit(c):
    for spot in ((240, 180), (190, 130), (290, 240), (160, 180), (320, 180), (240, 100), (240, 260)):
        c.px_is(*spot, TEAL)  # one colour: without lighting the normals do nothing
    for spot in ((240, 40), (240, 320), (80, 180), (400, 180)):
        c.px_is(*spot, BACKGROUND)



# ---- the one-call shapes, transforms, lights, colours and points -------------

def css(name):
    return ImageColor.getrgb(name)


def turned(p):
    """Where turned() (rotateX(25 degrees) after rotateY(-35 degrees)) takes p."""
    a, b = math.radians(-35), math.radians(25)
    x, y, z = p
    x, z = math.cos(a) * x + math.sin(a) * z, -math.sin(a) * x + math.cos(a) * z
    return x, math.cos(b) * y - math.sin(b) * z, math.sin(b) * y + math.cos(b) * z


CUBE_CORNERS = [turned((35 if i & 1 else -35, 35 if i & 2 else -35, 35 if i & 4 else -35)) for i in range(8)]
# Inside the cube's outline, 19 units from every edge's picture.
CUBE_GAP = (-28, 0)


def check_solids(c):
    at = c.page.at
    gold, navy, teal, tomato = css('gold'), css('navy'), css('teal'), css('tomato')
    for cell in range(8):  # each shape inside its cell
        for spot in ((-55, 80), (55, 80), (-55, -80), (55, -80)):
            c.empty(cell, *spot)
    # Unlit: one flat colour all over.
    for spot in ((0, 0), (-30, 20), (30, -20), (0, 50)):
        c.is_(0, *spot, gold)
    for x, y, _ in CUBE_CORNERS:
        c.near(1, x, y, navy)
    c.empty(1, *CUBE_GAP)
    for spot in ((0, 0), (0, 40), (40, 0), (-30, -30)):
        c.is_(2, *spot, teal)
    c.empty(2, 0, 50)
    c.empty(2, 50, 0)
    for spot in ((0, 0), (0, 40), (-30, -20), (25, 20)):
        c.is_(3, *spot, tomato)
    # Lit: the cube's three faces each one shade, top > left > right.
    shade = {}
    for face, spot in (('top', (0, 40)), ('left', (-25, -10)), ('right', (25, -10))):
        c.is_(4, *spot, at(4, spot[0] + 4, spot[1] + 4))
        shade[face] = brightness(at(4, *spot))
    if not shade['top'] > shade['left'] > shade['right'] > 30:
        c.fail('cell 4: cube faces not lit top > left > right: %s' % shade)
    # Lit edges: all there, those toward the light brighter than those away.
    for x, y, _ in CUBE_CORNERS:
        near_lit = [at(5, x + dx, y + dy) for dx in range(-3, 4) for dy in range(-3, 4)]
        if all(close(p, BACKGROUND) for p in near_lit):
            c.fail('cell 5: no edge at the corner (%.0f, %.0f)' % (x, y))
    c.empty(5, *CUBE_GAP)
    if not brightness(at(5, -8.6, 52.3)) > brightness(at(5, 48.7, -28.1)) + 100:
        c.fail('cell 5: the edges toward the light are not brighter')
    # The lit sphere: the upper left bright, the lower right dark, smooth between.
    if not brightness(at(6, -20, 20)) > brightness(at(6, 25, -25)) + 200:
        c.fail('cell 6: the upper left is not brighter than the lower right')
    check_smooth_row(c, 6, 0, -40, 40)
    c.empty(6, 0, 50)
    # The lit cylinder: its top one shade, brighter than the side, which shades smoothly.
    top = at(7, 0, 45)
    for spot in ((-15, 45), (15, 42)):
        c.is_(7, *spot, top)
    side = [brightness(at(7, x, -10)) for x in range(-30, 31)]
    if not brightness(top) > max(side):
        c.fail('cell 7: the top is not brighter than the side')
    check_smooth_row(c, 7, -10, -30, 30)


def check_transforms(c):
    c.is_(0, -10, -30, ORANGE)  # moved by (-40, -30)
    c.empty(0, 30, 0)
    c.is_(1, 0, 30, ORANGE)  # a quarter turn: +X toward +Y
    c.is_(1, 0, 45, ORANGE)
    c.empty(1, 30, 0)
    c.is_(2, 15, 30, ORANGE)  # three times as high, 0.6 as long
    c.is_(2, 15, -30, ORANGE)
    c.empty(2, 45, 0)
    c.is_(3, 20, 0, ORANGE)  # half as large
    c.is_(3, 8, 4, ORANGE)
    c.empty(3, 20, 9)
    c.empty(3, 40, 0)
    c.is_(4, -40, -20, ORANGE)  # translate then rotateZ: turned, then moved
    c.is_(4, -40, 10, ORANGE)
    c.empty(4, 40, -20)
    c.is_(5, 40, -20, ORANGE)  # rotateZ then translate: moved, then turned about the origin
    c.is_(5, 40, 10, ORANGE)
    c.empty(5, -40, -20)
    for degrees in range(0, 360, 60):  # the star's six arms, none between them
        a = math.radians(degrees)
        c.is_(6, 30 * math.cos(a), 30 * math.sin(a), ORANGE)
        c.empty(6, 40 * math.cos(a + math.pi / 6), 40 * math.sin(a + math.pi / 6))
    c.is_(7, -5, -10, ORANGE)  # sheared: x moved by 0.8 y
    c.empty(7, 5, 10)


def check_lights(c):
    at = c.page.at
    for cell in range(6):
        c.empty(cell, 0, 65)
        c.empty(cell, 75, 0)
    bright, dark = at(0, -25, 25), at(0, 30, -30)
    if not (brightness(bright) > brightness(dark) + 300 and max(bright) - min(bright) <= 2):
        c.fail('cell 0: not white light from the upper left: %s and %s' % (bright, dark))
    right, left = at(1, 40, 0), at(1, -40, 0)
    if not (right[0] > right[1] > right[2] + 100 and close(left, (51, 51, 51), 4)):
        c.fail('cell 1: not orange light from the right: %s right, %s left' % (right, left))
    spot, away = at(2, -22, 22), at(2, 30, -30)
    if not (brightness(spot) > 700 and close(away, (51, 51, 51), 4)):
        c.fail('cell 2: no point light in front at the upper left: %s there, %s away' % (spot, away))
    red_side, blue_side, middle = at(3, -40, 0), at(3, 40, 0), at(3, 0, 0)
    if not (red_side[0] > red_side[2] + 150 and blue_side[2] > blue_side[0] + 150 and close(middle, (51, 51, 51), 6)):
        c.fail('cell 3: not red from the left and blue from the right: %s, %s, %s' % (red_side, middle, blue_side))
    if not brightness(at(4, -48, 10)) > brightness(at(4, -28, -10)) + 100:
        c.fail('cell 4: the small sphere is not lit from the upper left')
    cube = {face: brightness(at(4, 38 + x, y)) for face, (x, y) in
            (('top', (0, 16)), ('left', (-10, -5)), ('right', (10, -5)))}
    if not cube['top'] > cube['left'] > cube['right'] > 30:
        c.fail('cell 4: cube faces not lit top > left > right: %s' % cube)
    for spot in ((0, 0), (30, 30), (-30, -30), (40, -10)):
        c.is_(5, *spot, css('teal'))


def palette_names():
    """The colours palette.h names, in its order."""
    text = open(os.path.join(ROOT, 'draw', 'palette.h')).read()
    return re.findall(r'^constexpr Color3 (\w+) = detail::css\(', text, re.M)


def check_named_colours(c):
    names = palette_names()
    if len(names) < 28:
        c.fail('only %d colours in palette.h' % len(names))
    for i, name in enumerate(names):
        x, y = -240 + 120 * (i // 15), 180 - 24 * (i % 15)
        got = c.page.at(0, x + 13, y - 12)
        if got != css(name.lower()):
            c.fail('the swatch of %s is %s, not %s' % (name, got, css(name.lower())))
        c.near(0, x + 30, y - 12, BLACK, 4)  # its name


# The generator (PCG32, stream 54) and randomFloat / randomInt as
# draw/random.h defines them, written out apart from the library.
class Pcg:
    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.increment, self.state = (54 << 1) | 1, 0
        self.next()
        self.state = (self.state + seed) & self.MASK
        self.next()

    def next(self):
        old = self.state
        self.state = (old * 6364136223846793005 + self.increment) & self.MASK
        bits = (((old >> 18) ^ old) >> 27) & 0xffffffff
        turn = old >> 59
        return ((bits >> turn) | (bits << ((-turn) & 31))) & 0xffffffff

    def float_in(self, lo, hi):
        value = lo + (self.next() >> 8) * 2.0 ** -24 * (hi - lo)
        rounded = struct.unpack('f', struct.pack('f', value))[0]
        return rounded if rounded <= value else math.nextafter(rounded, -math.inf)

    def int_in(self, lo, hi):
        count = hi - lo + 1
        while True:
            bits = self.next()
            if bits >= (2 ** 32 - count) % count:
                return lo + bits % count


def check_points_and_random(c):
    at = c.page.at
    purple = css('purple')
    for i in (20, 40, 59):  # the spiral's points
        c.is_(0, i * math.cos(0.35 * i), i * math.sin(0.35 * i), purple)
    c.empty(0, -35, 40)  # between its turns
    # The disc: gold at the bottom, crimson at the top, nothing outside.
    low, high = at(1, 0, -50), at(1, 0, 50)
    if not (low[1] > 150 and high[1] < 80 and high[0] > 180):
        c.fail('cell 1: not gold below and crimson above: %s, %s' % (low, high))
    c.empty(1, 0, 70)
    c.empty(1, -55, -55)
    # The first points after seedRandom(1), where the model puts them.
    g = Pcg(1)
    for _ in range(3):
        x = g.float_in(-60, 60)
        y = g.float_in(-60, 60)
        c.is_(2, x, y, BLACK)
    c.empty(2, 0, 70)
    c.empty(2, 70, 0)
    # The die's bars as high as the model's counts.
    g, counts = Pcg(3), [0] * 7
    for _ in range(600):
        counts[g.int_in(1, 6)] += 1
    for face in range(1, 7):
        x = -64 + 22 * (face - 1) + 9
        c.is_(3, x, -60 + counts[face] - 2, css('steelblue'))
        if abs(counts[face] + 2 - 100) > 1:  # clear of the dashed line
            c.is_(3, x, -60 + counts[face] + 2, BACKGROUND)
    # The mixes: each end its colour, the middle halfway.
    for cell, a, b in ((4, 'red', 'blue'), (5, 'gold', 'teal')):
        ends = ((-60, css(a)), (60, css(b)))
        for x, colour in ends:
            c.is_(cell, x, 0, colour)
        half = tuple((p + q) / 2 for p, q in zip(css(a), css(b)))
        c.is_(cell, -6 + 6, 0, half)
        c.empty(cell, 0, 45)

# file: (columns, rows, check, still passes when flipped upside down)
PAGES = {
    'colour-and-order.png': (2, 2, check_colour_and_order, False),
    'points-and-lines.png': (3, 2, check_points_and_lines, False),
    'polylines-and-polygons.png': (4, 3, check_polylines_and_polygons, False),
    'rectangles.png': (4, 4, check_rectangles, False),
    'triangles.png': (4, 2, check_triangles, False),
    'ellipses.png': (3, 2, check_ellipses, False),
    'matrices.png': (4, 2, check_matrices, False),
    'text.png': (1, 5, check_text, False),
    'cube-flat.png': (1, 1, check_cube, False),
    'mesh-builders.png': (3, 2, check_mesh_builders, False),
    'sphere-faceted.png': (1, 1, check_sphere_faceted, False),
    'sphere-shaded.png': (1, 1, check_sphere_shaded, False),
    'sphere-unlit.png': (1, 1, check_sphere_unlit, True),  # a disc of one colour
    'solids.png': (4, 2, check_solids, False),
    'transforms.png': (4, 2, check_transforms, False),
    'lights.png': (3, 2, check_lights, False),
    'named-colours.png': (1, 1, check_named_colours, False),
    'points-and-random.png': (3, 2, check_points_and_random, False),
}


def failures(name, picture):
    columns, grid_rows, check, _ = PAGES[name]
    if (picture.width, picture.height) != (WIDTH, HEIGHT):
        return ['%d x %d, not %d x %d' % (picture.width, picture.height, WIDTH, HEIGHT)]
    checker = Checker(Page(picture, columns, grid_rows))
    check(checker)
    return checker.failures


def check_folder(folder):
    """Every page present and passing; returns the decoded pages."""
    problems, pages = [], {}
    written = sorted(f for f in os.listdir(folder) if f.endswith('.png'))
    if written != sorted(PAGES):
        problems.append('pages %s, expected %s' % (written, sorted(PAGES)))
    for name in sorted(PAGES):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        try:
            pages[name] = load_png(path)
        except pictures.PictureError as error:
            problems.append('%s: cannot decode: %s' % (name, error))
            continue
        problems += ['%s: %s' % (name, f) for f in failures(name, pages[name])]
    return problems, pages


def negative_controls(pages):
    """The checks must tell the pages apart: each page fails with another page's
    picture in its place, with a blank page and, unless symmetric, upside down."""
    problems = []
    names = sorted(pages)
    blank = pictures.Picture.filled(WIDTH, HEIGHT, BACKGROUND)
    for name in names:
        wrong = {'blank': blank}
        wrong.update(('%s in its place' % other, pages[other]) for other in names if other != name)
        if not PAGES[name][3]:
            wrong['upside down'] = pages[name].upside_down()
        for what, picture in wrong.items():
            if not failures(name, picture):
                problems.append('%s passes with %s' % (name, what))
    return problems


def run_gallery(gallery, folder):
    subprocess.run([gallery, folder], check=True, timeout=120)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != '--committed'):
        print(__doc__, file=sys.stderr)
        return 2
    folder = tempfile.mkdtemp(prefix='gallery-')
    try:
        run_gallery(argv[1], folder)
        problems, pages = check_folder(folder)
        if len(argv) == 2:
            if not problems:
                problems += negative_controls(pages)
        else:
            committed = argv[3]
            index = open(os.path.join(folder, 'README.md')).read()
            path = os.path.join(committed, 'README.md')
            if not os.path.exists(path) or open(path).read() != index:
                problems.append('%s differs from what the gallery writes now' % path)
            problems += ['committed %s' % p for p in check_folder(committed)[0]]
    finally:
        shutil.rmtree(folder)
    for p in problems:
        print('FAIL', p)
    if problems:
        if len(argv) == 4:
            print('Rebuild the committed pages with: gallery %s' % argv[3])
        return 1
    print('%d pages checked' % len(PAGES))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
