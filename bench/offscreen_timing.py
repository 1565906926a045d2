#!/usr/bin/python3
"""Times the off-screen platform: quorvane-record running an unchanged viewer
program for N frames (no outputs: each frame drawn and finished, as at a
swap, not read back), against the same program linked with a minimal
hand-written off-screen GLUT (bench/minimal_glut.cpp) that draws the same N
frames; for the face and for the lit_mesh example. Then a 500-frame GIF of
the face, as a share of the ten seconds of scene it holds.

The sides take turns, the order swapping every round; each figure is the
median of the rounds' wall times, the process start included on both sides,
and of their CPU times (user + system of every process of the run), which a
busy machine disturbs less.

Usage: offscreen_timing.py RECORDER VIEWER LIT_MESH VIEWER_REF LIT_MESH_REF OUT.json
                           [--rounds N] [--frames N] [--gif-frames N]
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import tempfile
import time


def timed(args, env=None, cpu=None):
    """Wall seconds of one run; appends its CPU seconds (user + system of
    every process it started, the recorded program too) to cpu if given."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, env=env)
    wall = time.perf_counter() - started
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if cpu is not None:
        cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return wall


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
        ours, theirs, ours_cpu, theirs_cpu = [], [], [], []
        for r in range(a.rounds):
            sides = [("ours", [a.recorder, "--frames", str(n), program]), ("theirs", [reference])]
            for side, args in (sides if r % 2 == 0 else sides[::-1]):
                if side == "ours":
                    ours.append(timed(args, env, ours_cpu))
                else:
                    theirs.append(timed(args, env, theirs_cpu))
        o, t = statistics.median(ours), statistics.median(theirs)
        oc, tc = statistics.median(ours_cpu), statistics.median(theirs_cpu)
        result[scene] = {"recorder_s": o, "reference_s": t, "recorder_fps": n / o, "reference_fps": n / t,
                         "ratio": o / t, "recorder_cpu_s": oc, "reference_cpu_s": tc, "cpu_ratio": oc / tc,
                         "all_recorder_s": ours, "all_reference_s": theirs,
                         "all_recorder_cpu_s": ours_cpu, "all_reference_cpu_s": theirs_cpu}
    # 500 frames at 20 ms: frame 500 is drawn at 1 + 498 x 20 ms and shown for
    # one period more, ten seconds of scene.
    g = a.gif_frames
    scene_seconds = (1 + (g - 2) * 20 + 20) / 1000.0
    with tempfile.TemporaryDirectory() as folder:
        gif = os.path.join(folder, "face.gif")
        cpu = []
        # Other work on the machine moves this row most: say how much there was.
        load_before = os.getloadavg()[0]
        times = [timed([a.recorder, "--frames", str(g), "--gif", gif, a.viewer], cpu=cpu) for _ in range(a.rounds)]
        load_after = os.getloadavg()[0]
        size = os.path.getsize(gif)
    seconds = statistics.median(times)
    result["gif"] = {"frames": g, "seconds": seconds, "scene_seconds": scene_seconds, "ratio": seconds / scene_seconds,
                     "times_real_time": scene_seconds / seconds, "bytes": size, "all_s": times,
                     "cpu_s": statistics.median(cpu), "all_cpu_s": cpu,
                     "load_before": load_before, "load_after": load_after}
    json.dump(result, open(a.out, "w"), indent=2)
    print(json.dumps({k: v for k, v in result.items()}, indent=2))


if __name__ == "__main__":
    main()
