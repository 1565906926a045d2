#!/usr/bin/env python3
"""Times the off-screen platform: quorvane-record running an unchanged viewer
program for N frames (no outputs: each frame drawn and finished, as at a
swap, not read back), against the same program linked with a minimal
hand-written off-screen GLUT (bench/minimal_glut.cpp) that draws the same N
frames; for the face and for the lit_mesh example. Then a 500-frame GIF of
the face, as a share of the ten seconds of scene it holds.

The sides take turns, the order swapping every round; each figure is the
median of the rounds' wall times, the process start included on both sides.

Usage: offscreen_timing.py RECORDER VIEWER LIT_MESH VIEWER_REF LIT_MESH_REF OUT.json
                           [--rounds N] [--frames N] [--gif-frames N]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time


def timed(args, env=None):
    started = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, env=env)
    return time.perf_counter() - started


def main():
    parser = argparse.ArgumentParser()
    for name in ("recorder", "viewer", "lit_mesh", "viewer_ref", "lit_mesh_ref", "out"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--frames", type=int, default=500)
    parser.add_argument("--gif-frames", type=int, default=500)
    a = parser.parse_args()
    for name in ("recorder", "viewer", "lit_mesh", "viewer_ref", "lit_mesh_ref"):
        setattr(a, name, os.path.abspath(getattr(a, name)))
    n = a.frames
    env = dict(os.environ, MINIMAL_GLUT_FRAMES=str(n))
    result = {"frames": n, "rounds": a.rounds}
    for scene, program, reference in (("face", a.viewer, a.viewer_ref), ("lit_mesh", a.lit_mesh, a.lit_mesh_ref)):
        ours, theirs = [], []
        for r in range(a.rounds):
            sides = [("ours", [a.recorder, "--frames", str(n), program]), ("theirs", [reference])]
            for side, args in (sides if r % 2 == 0 else sides[::-1]):
                (ours if side == "ours" else theirs).append(timed(args, env))
        o, t = statistics.median(ours), statistics.median(theirs)
        result[scene] = {"recorder_s": o, "reference_s": t, "recorder_fps": n / o, "reference_fps": n / t,
                         "ratio": o / t, "all_recorder_s": ours, "all_reference_s": theirs}
    # 500 frames at 20 ms: frame 500 is drawn at 1 + 498 x 20 ms and shown for
    # one period more, ten seconds of scene.
    g = a.gif_frames
    scene_seconds = (1 + (g - 2) * 20 + 20) / 1000.0
    with tempfile.TemporaryDirectory() as folder:
        gif = os.path.join(folder, "face.gif")
        times = [timed([a.recorder, "--frames", str(g), "--gif", gif, a.viewer]) for _ in range(a.rounds)]
        size = os.path.getsize(gif)
    seconds = statistics.median(times)
    result["gif"] = {"frames": g, "seconds": seconds, "scene_seconds": scene_seconds, "ratio": seconds / scene_seconds,
                     "times_real_time": scene_seconds / seconds, "bytes": size, "all_s": times}
    json.dump(result, open(a.out, "w"), indent=2)
    print(json.dumps({k: v for k, v in result.items()}, indent=2))


if __name__ == "__main__":
    main()
