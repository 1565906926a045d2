#!/usr/bin/python3
"""Converts a Hershey font in James Hurt's .jhf format into the C++ table of
strokes drawText draws with (see font.h beside this script).

    convert.py [JHF [OUTPUT]]      writes the table (default: Debian's futural.jhf
                                   of hershey-fonts-data, to futural.cpp here)
    convert.py --check [JHF]       exits 1 if the committed futural.cpp is not
                                   what JHF converts to

A .jhf record is a 5-character glyph number, a 3-character count of
coordinate pairs, and the pairs, each two characters whose codes less 'R'
(82) are x and y, y growing downwards. The first pair is the glyph's left and
right edge; " R" lifts the pen. A record may run over several lines.

The table keeps each glyph's width and its strokes, each point moved to x from
the left edge and y up from the baseline (Roman simplex: capitals run from
y = -12 down to the baseline at y = 9, so the cap height is 21). The file's
records are printable ASCII from ' ' in order; records past '~' (a filled
block) are not used.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_JHF = '/usr/share/hershey-fonts/futural.jhf'
DEFAULT_OUTPUT = os.path.join(HERE, 'futural.cpp')

FIRST, LAST = 32, 126      # ' ' .. '~'
BASELINE, CAP_TOP = 9, -12  # in the file's coordinates
CAP_HEIGHT = BASELINE - CAP_TOP
MAX_STROKE_POINTS = 34     # FontMaxStrokePoints in font.h


class FontError(Exception):
    pass


def read_records(text):
    """The records of a .jhf file as (number, [(x, y) or None for pen up, ...]),
    the first pair being the left and right edge."""
    chars = text.replace('\r', '')
    records, pos = [], 0
    while True:
        while pos < len(chars) and chars[pos] == '\n':
            pos += 1
        if pos >= len(chars):
            return records
        head = chars[pos:pos + 8]
        if len(head) < 8 or '\n' in head:
            raise FontError('record %d: a short header %r' % (len(records), head))
        number, count = int(head[:5]), int(head[5:8])
        pos += 8
        body = []
        while len(body) < 2 * count:  # pairs may run over to the next line
            if pos >= len(chars):
                raise FontError('record %d: the file ends inside it' % len(records))
            if chars[pos] != '\n':
                body.append(chars[pos])
            pos += 1
        pairs = []
        for k in range(count):
            a, b = body[2 * k], body[2 * k + 1]
            pairs.append(None if (a, b) == (' ', 'R') else (ord(a) - 82, ord(b) - 82))
        if pairs[0] is None:
            raise FontError('record %d: no edges' % len(records))
        records.append((number, pairs))


def glyphs_of(records):
    """[(advance, [[(x, y), ...], ...])] for ' ' .. '~', in table coordinates."""
    wanted = LAST - FIRST + 1
    if len(records) < wanted:
        raise FontError('%d records, fewer than the %d printable ASCII characters' % (len(records), wanted))
    glyphs = []
    for index, (_, pairs) in enumerate(records[:wanted]):
        character = chr(FIRST + index)
        left, right = pairs[0]
        strokes, stroke = [], []
        for pair in pairs[1:] + [None]:
            if pair is None:
                if len(stroke) == 1:
                    raise FontError('%r: a stroke of one point' % character)
                if stroke:
                    strokes.append(stroke)
                stroke = []
                continue
            x, y = pair
            if not left <= x <= right:
                raise FontError('%r: x %d outside its edges %d .. %d' % (character, x, left, right))
            stroke.append((x - left, BASELINE - y))
        for stroke in strokes:
            if len(stroke) > MAX_STROKE_POINTS:
                raise FontError('%r: a stroke of %d points, more than FontMaxStrokePoints (%d)'
                                % (character, len(stroke), MAX_STROKE_POINTS))
        glyphs.append((right - left, strokes))
    capital = [y for stroke in glyphs[ord('H') - FIRST][1] for _, y in stroke]
    if (min(capital), max(capital)) != (0, CAP_HEIGHT):
        raise FontError('H spans y %d .. %d, not 0 .. %d: not the Roman simplex metrics'
                        % (min(capital), max(capital), CAP_HEIGHT))
    return glyphs


def wrapped(items, indent='    ', width=112):
    """items joined by ', ' in lines of at most width characters."""
    lines, line = [], indent
    for item in items:
        piece = item + ','
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + ' '
    if line.strip():
        lines.append(line.rstrip())
    return lines


def cpp_char(character):
    return "'\\''" if character == "'" else "'\\\\'" if character == '\\' else "'%s'" % character


def table(glyphs, source):
    strokes, points, glyph_lines = [0], [], []
    stroke_lines, point_lines = [], []
    for index, (advance, glyph_strokes) in enumerate(glyphs):
        name = cpp_char(chr(FIRST + index))
        glyph_lines.append('    {%d, %d},  // %s' % (len(strokes) - 1, advance, name))
        firsts = []
        for stroke in glyph_strokes:
            points.extend(stroke)
            firsts.append(str(len(points)))
        if glyph_strokes:
            stroke_lines.append('    // %s' % name)
            stroke_lines += wrapped(firsts)
            point_lines.append('    // %s' % name)
            point_lines += wrapped('{%d, %d}' % p for p in (pt for s in glyph_strokes for pt in s))
        strokes.extend(int(f) for f in firsts)
    glyph_lines.append('    {%d, 0},  // past the last glyph' % (len(strokes) - 1))
    longest = max(len(s) for _, glyph_strokes in glyphs for s in glyph_strokes)
    out = [
        '// Generated by draw/font/convert.py from %s (Debian\'s' % os.path.basename(source),
        '// hershey-fonts-data); do not edit. The Hershey Fonts were originally created',
        '// by Dr. A. V. Hershey while working at the U. S. National Bureau of',
        '// Standards; see HERSHEY-LICENSE beside this file.',
        '#include "draw/font/font.h"',
        '',
        'namespace quorvane::detail {',
        '',
        'static_assert(FontFirstCharacter == %d && FontGlyphCount == %d, "the table\'s characters");'
        % (FIRST, len(glyphs)),
        'static_assert(FontCapHeight == %d, "the table\'s cap height");' % CAP_HEIGHT,
        'static_assert(FontMaxStrokePoints >= %d, "the table\'s longest stroke");' % longest,
        '',
        '// %d glyphs, %d strokes, %d points.' % (len(glyphs), len(strokes) - 1, len(points)),
        'const FontGlyph fontGlyphs[FontGlyphCount + 1] = {',
    ] + glyph_lines + [
        '};',
        '',
        'const std::uint16_t fontStrokes[] = {',
        '    0,',
    ] + stroke_lines + [
        '};',
        '',
        'const FontPoint fontPoints[] = {',
    ] + point_lines + [
        '};',
        '',
        '}  // namespace quorvane::detail',
    ]
    return '\n'.join(out) + '\n'


def convert(jhf):
    with open(jhf, encoding='ascii') as f:
        return table(glyphs_of(read_records(f.read())), jhf)


def main(argv):
    args = argv[1:]
    check = bool(args) and args[0] == '--check'
    if check:
        args = args[1:]
    if len(args) > (1 if check else 2):
        print(__doc__, file=sys.stderr)
        return 2
    jhf = args[0] if args else DEFAULT_JHF
    try:
        text = convert(jhf)
    except (OSError, FontError, ValueError) as error:
        print('convert.py: %s: %s' % (jhf, error), file=sys.stderr)
        return 1
    if check:
        committed = open(DEFAULT_OUTPUT).read()
        if committed != text:
            print('FAIL %s is not what %s converts to now; regenerate it with: %s %s'
                  % (DEFAULT_OUTPUT, jhf, argv[0], jhf))
            return 1
        print('ok   %s is what %s converts to' % (os.path.relpath(DEFAULT_OUTPUT), jhf))
        return 0
    output = args[1] if len(args) > 1 else DEFAULT_OUTPUT
    with open(output, 'w') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
