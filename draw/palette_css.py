#!/usr/bin/python3
"""Checks that every colour draw/palette.h names is CSS's colour of that name:
the three numbers it gives detail::css are those of Pillow's table of CSS
colours (PIL.ImageColor) for the name in lower case, and the basic sixteen
are all there.

    palette_css.py PALETTE_H
"""
import re
import sys

from PIL import ImageColor

BASIC = ['black', 'silver', 'gray', 'white', 'maroon', 'red', 'purple', 'fuchsia', 'green', 'lime', 'olive', 'yellow',
         'navy', 'blue', 'teal', 'aqua']


def main(argv):
    text = open(argv[1]).read()
    named = re.findall(r'^constexpr Color3 (\w+) = detail::css\((\d+), (\d+), (\d+)\);$', text, re.M)
    problems = []
    if len(named) < 28:
        problems.append('only %d colours found: the pattern is stale' % len(named))
    for name, r, g, b in named:
        try:
            want = ImageColor.getrgb(name.lower())
        except ValueError:
            problems.append('%s is not a CSS colour' % name)
            continue
        if (int(r), int(g), int(b)) != want:
            problems.append('%s is (%s, %s, %s), CSS gives %s' % (name, r, g, b, want))
    for name in BASIC:
        if name not in {n.lower() for n, *_ in named}:
            problems.append('the basic colour %s is missing' % name)
    for p in problems:
        print('FAIL', p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
