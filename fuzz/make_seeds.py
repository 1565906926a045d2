#!/usr/bin/python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

Each seed is a small, meaningful input in the target's layout (see the comment
at the top of each *_fuzz.cpp); the fuzzer mutates from there. Run it again
after changing a layout: fuzz/make_seeds.py
"""
import io
import math
import os
import struct
import zlib

from PIL import Image  # python3-pil

HERE = os.path.dirname(os.path.abspath(__file__))
NAN, INF = float("nan"), float("inf")


def u8(v): return struct.pack("<B", v)
def i16(v): return struct.pack("<h", v)
def i32(v): return struct.pack("<i", v)
def f32(*vs): return b"".join(struct.pack("<f", v) for v in vs)


def polygon(count, indices, normal=(0, 0, 1, 0)):
    indices = list(indices) + [0] * (8 - len(indices))
    return i32(count) + b"".join(i16(i) for i in indices) + f32(*normal)


def mesh(form, polygon_count, polygons, pool, vertex_count=8):
    return (u8(form) + i32(polygon_count) + i32(vertex_count) + u8(len(polygons) - 1)
            + b"".join(polygons) + f32(*pool))


CUBE_POOL = (-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1)
CUBE = [polygon(4, q, n) for q, n in [
    ((0, 3, 2, 1), (0, 0, -1, 0)), ((4, 5, 6, 7), (0, 0, 1, 0)), ((0, 1, 5, 4), (0, -1, 0, 0)),
    ((2, 3, 7, 6), (0, 1, 0, 0)), ((1, 2, 6, 5), (1, 0, 0, 0)), ((0, 4, 7, 3), (-1, 0, 0, 0))]]

def picture(mode, size, fmt, **options):
    """A small picture in a PNG or JPEG file, a gradient in each channel."""
    image = Image.new(mode, size)
    channels = len(image.getbands())
    image.putdata([tuple((x * 37 + y * 11 + c * 60) % 256 for c in range(channels))
                   if channels > 1 else (x * 37 + y * 11) % 256
                   for y in range(size[1]) for x in range(size[0])])
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)


def png_claiming(width, height):
    """A PNG whose header claims width x height pixels, with one tiny row of data."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(b"\0" * 9)) + png_chunk(b"IEND", b""))


def jpeg_claiming(width, height):
    """A small JPEG with its frame header's size changed."""
    data = bytearray(picture("RGB", (8, 8), "JPEG", quality=50))
    at = data.index(b"\xff\xc0") + 5
    data[at:at + 4] = struct.pack(">HH", height, width)
    return bytes(data)


def stl_binary(facets, claimed=None, header=b"binary"):
    body = b"".join(f32(*normal) + f32(*a) + f32(*b) + f32(*c) + b"\0\0" for normal, a, b, c in facets)
    return header.ljust(80, b"\0") + struct.pack("<I", len(facets) if claimed is None else claimed) + body


TETRA = [((0, 0, 0), (0, 0, 0), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 0, 0), (0, 1, 0), (1, 0, 0)),
         ((0, 0, 0), (0, 0, 0), (0, 0, 1), (1, 0, 0)), ((1, 1, 1), (1, 0, 0), (0, 1, 0), (0, 0, 1))]

OBJ_CUBE = b"""mtllib cube.mtl
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl red
f 1/1 4/4 3/3 2/2
f 5/1 6/2 7/3 8/4
usemtl blue
s 1
f 1 2 6 5
f 4 8 7 3
s off
g side
f -8 -4 -1 -5
f 2 3 7 6
"""
OBJ_MTL = b"""newmtl red
Kd 1 0 0
newmtl blue
Kd 0 0 1
map_Kd blue.png
"""

SEEDS = {
    "image": {
        "rgb.png": picture("RGB", (5, 3), "PNG"),
        "rgba.png": picture("RGBA", (9, 7), "PNG"),
        "grey.png": picture("L", (4, 4), "PNG"),
        "palette.png": picture("P", (6, 2), "PNG"),
        "rgb.jpg": picture("RGB", (16, 9), "JPEG", quality=80),
        "grey.jpg": picture("L", (9, 16), "JPEG"),
        "progressive.jpg": picture("RGB", (24, 16), "JPEG", progressive=True),
        "png-claims-50000x40000": png_claiming(50000, 40000),
        "jpeg-claims-65000x65000": jpeg_claiming(65000, 65000),
        "png-cut-short": picture("RGB", (32, 32), "PNG")[:80],
        "jpeg-cut-short": picture("RGB", (32, 32), "JPEG")[:200],
    },
    "model": {
        "tetra-binary.stl": stl_binary(TETRA),
        "tetra-solid-header.stl": stl_binary(TETRA, header=b"solid but binary"),
        "claims-40M-facets.stl": stl_binary(TETRA[:1], claimed=40_000_000),
        "tetra-ascii.stl": b"solid t\n" + b"".join(
            b"facet normal %g %g %g\n outer loop\n" % n + b"".join(b"  vertex %g %g %g\n" % v for v in (a, b, c))
            + b" endloop\nendfacet\n" for n, a, b, c in TETRA) + b"endsolid t\n",
        "ascii-nan.stl": b"solid n\nfacet normal 0 0 1\nouter loop\nvertex nan 0 0\nvertex 1 0 0\n"
                         b"vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
        "cube.obj": OBJ_CUBE + b"\0" + OBJ_MTL,
        "normals.obj": b"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf -3//1 -2//1 -1//1\n",
        "out-of-range.obj": b"v 0 0 0\nv 1 0 0\nf 1 2 3\n",
        "tags-and-groups.obj": b"v 0 0 0\nv 1 0 0\nv 0 1 0\nt crease 8000/8000/8000\ng a\nf 1 2 3\no b\nf 3 2 1\n",
    },
    "mesh": {
        "cube-flat": mesh(0, 6, CUBE, CUBE_POOL),
        "cube-faceted": mesh(1, 6, CUBE, CUBE_POOL),
        "cube-shaded": mesh(2, 6, CUBE, CUBE_POOL),
        "empty": mesh(0, 0, [polygon(3, (0, 1, 2))], (1, 2, 3)),
        "count-zero-and-negative": mesh(1, 2, [polygon(0, ()), polygon(-5, ())], (1,)),
        "count-above-limit": mesh(2, 2, [polygon(9, range(9)[:8]), polygon(3, (0, 1, 2))], (1, 2)),
        "indices-out-of-range": mesh(0, 3, [polygon(3, (0, 8192, 1)), polygon(3, (-1, 0, 1)),
                                            polygon(3, (8191, 0, 1))], (5, NAN, INF)),
        "polygon-count-beyond-array": mesh(0, 2 ** 31 - 1, [polygon(1, (7,))], (0.5,)),
    },
    "polygons": {
        f"op{op}-{name}": u8(op) + i32(count) + f32(1, 0.5, 0) + f32(0, 0, 1, 0) + f32(*pool)
        for op in range(10)
        for name, count, pool in [("triangle", 3, (0, 0, 1, 0, 0, 1, 1, 0, 0)),
                                  ("empty", 0, ()), ("negative", -1, (1,))]
    } | {
        "op4-int-min": u8(4) + i32(-2 ** 31),
        "op0-odd-floats": u8(0) + i32(5) + f32(NAN, INF, -0.0) + f32(1e-45, -INF, 3e38, NAN) + f32(NAN, -0.0, 1e-40, INF),
    },
    "math": {
        "unit": f32(1, 0, 0, 1, 0, 1, 0, 1, 2, math.pi / 2) + f32(*[1 if i % 5 == 0 else 0 for i in range(16)]) * 2
        + f32(1, 2, 3, 2, 2, 2),
        "tiny-and-huge": f32(1e-23, 0, 0, 1, 1e20, 0, 0, 1, 3e38, 1e30),
        "nan-inf": f32(NAN, INF, -INF, 0, -0.0, NAN, 1, INF, NAN, INF) + f32(*[NAN] * 16),
        "subnormal": f32(3e-23, 1e-45, 0, 0, 1e-40, 1e-40, 1e-40, 0, 1e-45, -1e-45),
    },
    "camera": {
        # a mode (even: no options, odd: default options), then events: kind 0: button press/release
        # (button, state, x, y); 1: motion; 2: key; 3: timer; 4: display; 5: wheel (wheel, direction,
        # x, y); 6: camera (odd: useOrbitCamera, even: setCamera and 9 floats); 7: mouseOnPlane (6 floats)
        "drag-right": u8(0) + u8(0) + u8(0) + u8(0) + i16(320) + i16(239 - 50) + u8(1) + i16(420) + i16(189)
        + u8(0) + u8(0) + u8(1) + i16(420) + i16(189) + u8(4) + u8(3),
        "drag-far": u8(0) + u8(0) + u8(0) + u8(0) + i16(10) + i16(470) + u8(1) + i16(32767) + i16(-32768) + u8(4)
        + u8(1) + i16(-32768) + i16(32767) + u8(0) + u8(0) + u8(1) + i16(0) + i16(0) + u8(3),
        "centre-press": u8(0) + u8(0) + u8(0) + u8(0) + i16(320) + i16(239) + u8(1) + i16(0) + i16(0) + u8(4),
        "middle-button": u8(0) + u8(0) + u8(1) + u8(0) + i16(100) + i16(100) + u8(1) + i16(600) + i16(10)
        + u8(0) + u8(1) + u8(1) + i16(600) + i16(10) + u8(4),
        "keys": u8(0) + u8(2) + u8(ord("q")) + u8(2) + u8(0) + u8(2) + u8(255) + u8(4),
        "zoom-in-to-the-plane": u8(1) + (u8(5) + u8(0) + u8(1) + i16(320) + i16(240) + u8(4)) * 30
        + u8(0) + u8(3) + u8(0) + i16(5) + i16(5) + u8(4) + u8(7) + f32(0, 0, 0, 0, 0, 1),
        "wheel-buttons-without-options": u8(0) + (u8(0) + u8(3) + u8(0) + i16(9) + i16(9)) * 5 + u8(4)
        + u8(0) + u8(4) + u8(1) + i16(9) + i16(9) + u8(4),
        "scene-camera-and-back": u8(1) + u8(6) + u8(0) + f32(100, 50, 300, 0, 20, 0, 0, 1, 0) + u8(4)
        + u8(7) + f32(0, 0, 0, 0, 1, 0) + u8(6) + u8(0) + f32(1, 1, 1, 1, 1, 1, 0, 1, 0) + u8(4)
        + u8(6) + u8(1) + u8(4) + u8(7) + f32(0, 0, 0, 0, 0, 0),
        "plane-far-away": u8(1) + u8(1) + i16(639) + i16(0) + u8(7) + f32(3e38, 0, 0, 1, 0, 0)
        + u8(7) + f32(0, 0, NAN, 0, 0, 1) + u8(7) + f32(0, 0, 800, 0, 0, 1),
    },
    # builder (0 sphere, 1 box, 2 cylinder), form (0 flat, 1 smooth), caps, fold, 3 sizes, slices, stacks
    "builders": {
        "sphere-flat": u8(0) + u8(0) + u8(0) + u8(0) + f32(150, 0, 0) + i32(16) + i32(12),
        "sphere-smooth-largest": u8(0) + u8(1) + u8(0) + u8(0) + f32(1, 0, 0) + i32(8190) + i32(2),
        "sphere-one-vertex-too-many": u8(0) + u8(1) + u8(0) + u8(0) + f32(1, 0, 0) + i32(8191) + i32(2),
        "sphere-int-max": u8(0) + u8(0) + u8(0) + u8(0) + f32(1, 0, 0) + i32(2 ** 31 - 1) + i32(2 ** 31 - 1),
        "sphere-folded": u8(0) + u8(1) + u8(0) + u8(1) + f32(3e38, 0, 0) + i32(-2 ** 31) + i32(123456),
        "box-flat": u8(1) + u8(0) + u8(0) + u8(0) + f32(2, 4, 6),
        "box-smooth-odd-sizes": u8(1) + u8(1) + u8(0) + u8(0) + f32(0, -0.0, 1e-45),
        "box-nan": u8(1) + u8(0) + u8(0) + u8(0) + f32(1, NAN, 1),
        "cylinder-smooth-caps-largest": u8(2) + u8(1) + u8(1) + u8(0) + f32(50, 100, 0) + i32(2047) + i32(0),
        "cylinder-smooth-caps-too-many": u8(2) + u8(1) + u8(1) + u8(0) + f32(50, 100, 0) + i32(2048) + i32(0),
        "cylinder-flat-open": u8(2) + u8(0) + u8(0) + u8(0) + f32(50, 100, 0) + i32(4096) + i32(0),
        "cylinder-negative-height": u8(2) + u8(0) + u8(1) + u8(0) + f32(50, -1, 0) + i32(8) + i32(0),
        "cylinder-infinite-radius": u8(2) + u8(1) + u8(1) + u8(0) + f32(INF, 1, 0) + i32(8) + i32(0),
    },
    # Scripts as people write them, and the near misses of each line.
    "script": {
        "drag-and-keys": b"# a drag, then keys\n3 press left 300 200\n3 move 400 200\n5 release left 400 200\n"
                         b"6 key a\n6 keydown Left\n7 keyup Left\n8 key #\n",
        "crlf-bom": b"\xef\xbb\xbf2 key a\r\n3 move -32768 32767\r\n",
        "every-key": b"".join(b"%d key %s\n" % (i + 1, k) for i, k in enumerate(
            b"Left Right Up Down PageUp PageDown Home End Insert F1 F12 Space Enter Escape Tab Backspace Delete ~".split())),
        "out-of-range": b"2 move 32768 0\n",
        "order": b"4 key a\n2 key b\n",
        "cr-only": b"2 key a\r3 key b\r",
        "nul": b"1\x00zzz key a\n",
        # As the viewer records a live session: each frame's time, the input between.
        "recorded": b"1 time 8\n2 time 21\n3 time 41\n3 move 300 200\n4 time 62\n4 keydown Left\n"
                    b"5 time 83\n5 press left 10 10\n5 move 12 10\n6 time 83\n6 release left 12 10\n6 keyup Left\n",
        "time-back": b"1 time 50\n2 time 40\n",
        "time-twice": b"3 time 50\n3 time 60\n",
        "wheel": b"2 wheel 3 320 240\n3 wheel -1\n4 wheel -10000 -32768 32767\n",
        "wheel-near-misses": b"2 wheel 0\n3 wheel 10001\n4 wheel 1 5\n5 wheel +2 1 1\n6 wheel 1 1 1 1\n",
    },
    # Command lines, one argument after another, each ended by a zero byte.
    "options": {
        "full": b"\0".join([b"--frames", b"60", b"--size", b"320x240", b"--input", b"in.txt", b"--shot", b"30:a.png",
                            b"--png", b"frames", b"--gif", b"a.gif", b"--timeout", b"2.5", b"--run-timeout", b"9",
                            b"--memory", b"512",
                            b"--result", b"r.json", b"program", b"--", b"arg"]),
        "inline": b"\0".join([b"--frames=5", b"--timeout=1e10", b"program"]),
        "twice": b"\0".join([b"--gif", b"a", b"--gif", b"b", b"program"]),
        "shot-beyond": b"\0".join([b"--frames", b"3", b"--shot", b"4:x.png", b"program"]),
        "help": b"--help",
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
