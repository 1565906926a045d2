#!/usr/bin/python3
"""Writes examples/rocket.obj and examples/rocket.mtl: a toy rocket for the
lit_model example, made here so that the project owns it.

The body is a surface of revolution about +Y (a red nose cone, a white body
with a blue band, a grey nozzle), its faces in smoothing group 1, so the
reader makes them smooth; its flat tail and four red fins, thin boxes, have
smoothing off.
Faces are wound counter-clockwise seen from outside; the file has no normals.
Run it again after changing it: examples/make_rocket.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SEGMENTS = 32

# (radius, height) from the tip down, and the material of the band below each.
PROFILE = [
    (0.00, 3.00, "nose"), (0.18, 2.70, "nose"), (0.34, 2.35, "nose"), (0.46, 2.00, "nose"),
    (0.54, 1.60, "body"), (0.56, 1.20, "band"), (0.56, 0.90, "body"), (0.56, -1.40, "body"),
    (0.50, -1.60, "nozzle"), (0.34, -1.70, "nozzle"), (0.40, -2.05, "nozzle"), (0.0, -2.05, None),
]
MATERIALS = {"nose": (0.85, 0.12, 0.10), "body": (0.92, 0.92, 0.90), "band": (0.15, 0.30, 0.80),
             "nozzle": (0.35, 0.35, 0.38), "fin": (0.80, 0.10, 0.10)}


def main():
    vertices, faces = [], []  # faces: (material, smooth, [vertex numbers from 1])

    def vertex(x, y, z):
        vertices.append((x, y, z))
        return len(vertices)

    # Rings of the body: ring k at PROFILE[k], SEGMENTS vertices (one at the tip and the tail centre).
    rings = []
    for radius, height, _ in PROFILE:
        if radius == 0:
            rings.append([vertex(0, height, 0)] * SEGMENTS)
        else:
            rings.append([vertex(radius * math.sin(2 * math.pi * j / SEGMENTS), height,
                                 radius * math.cos(2 * math.pi * j / SEGMENTS)) for j in range(SEGMENTS)])
    for k in range(len(PROFILE) - 1):
        material = PROFILE[k][2]
        for j in range(SEGMENTS):
            a, b = rings[k][j], rings[k][(j + 1) % SEGMENTS]
            c, d = rings[k + 1][(j + 1) % SEGMENTS], rings[k + 1][j]
            # Upper-left, lower-left, lower-right, upper-right seen from outside.
            corners = [a, d, c, b]
            corners = [v for i, v in enumerate(corners) if v not in corners[:i]]  # the tip and the tail's triangles
            flat = k == len(PROFILE) - 2  # the tail's disc: a sharp edge all round
            faces.append((material, not flat, corners))

    # Four fins, each a thin flat box standing out from the body's foot.
    for fin in range(4):
        angle = 2 * math.pi * (fin + 0.5) / 4
        out = (math.sin(angle), math.cos(angle))
        side = (math.cos(angle), -math.sin(angle))
        half = 0.04
        def at(r, y, s):
            return vertex(out[0] * r + side[0] * s, y, out[1] * r + side[1] * s)
        # The fin's outline in (distance from the axis, height): a trapezium.
        outline = [(0.5, -0.6), (0.5, -1.6), (1.1, -1.9), (1.1, -1.3)]
        near = [at(r, y, -half) for r, y in outline]
        far = [at(r, y, half) for r, y in outline]
        faces.append(("fin", False, near))                  # seen from the -side
        faces.append(("fin", False, far[::-1]))             # seen from the +side
        for i in range(4):
            j = (i + 1) % 4
            faces.append(("fin", False, [near[i], far[i], far[j], near[j]][::-1]))

    with open(os.path.join(HERE, "rocket.mtl"), "w") as f:
        f.write("# The rocket's colours: each material's diffuse colour (Kd).\n")
        for name, (r, g, b) in MATERIALS.items():
            f.write("newmtl %s\nKd %g %g %g\n\n" % (name, r, g, b))
    with open(os.path.join(HERE, "rocket.obj"), "w") as f:
        f.write("# A toy rocket, made by examples/make_rocket.py; no normals: the reader makes them.\n")
        f.write("mtllib rocket.mtl\n")
        for x, y, z in vertices:
            f.write("v %.4f %.4f %.4f\n" % (x, y, z))
        current, smooth = None, None
        for material, is_smooth, corners in faces:
            if material != current:
                f.write("usemtl %s\n" % material)
                current = material
            if is_smooth != smooth:
                f.write("s 1\n" if is_smooth else "s off\n")
                smooth = is_smooth
            f.write("f %s\n" % " ".join(str(v) for v in corners))


if __name__ == "__main__":
    main()
