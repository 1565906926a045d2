#!/usr/bin/python3
"""Times a retained lit mesh: the scene bench/retained_scene.cpp (a sphere
made into a model once, drawn each frame with drawModel) recorded by
quorvane-record with no output, against bench/retained_hand.cpp, the same
sphere drawn from a vertex buffer by a minimal hand-written program under
the minimal off-screen GLUT; at 100,000 and 1,000,000 triangles. Then
loadModel of a 1,000,000-triangle OBJ against tinyobjloader's parse and the
upload (bench/load_bench, its own rounds).

First both sides' last frame of a short run must be the same picture, pixel
for pixel. Frames per second: each side runs WARM frames and WARM + N
frames; the difference of the two times is what N frames take once running
(process start, the mesh's making and upload, context and first shaders
left out on both sides). The sides take turns, the order swapping every
round; the figures are the medians of the rounds' wall times and CPU times.

Usage: retained_timing.py RECORDER SCENE HAND LOAD_BENCH OUT.json [--rounds N] [--quick]
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import pictures  # noqa: E402


def timed(args, env, cpu):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, env=env)
    wall = time.perf_counter() - started
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return wall


def same_pictures(recorder, scene, hand, triangles, folder):
    env = dict(os.environ, BENCH_TRIANGLES=str(triangles), MINIMAL_GLUT_FRAMES="5",
               MINIMAL_GLUT_SHOT=os.path.join(folder, "hand.ppm"))
    ours = os.path.join(folder, "ours.png")
    subprocess.run([recorder, "--frames", "5", "--shot", "5:" + ours, scene], check=True,
                   stdout=subprocess.DEVNULL, env=env)
    subprocess.run([hand], check=True, env=env)
    a, b = pictures.read(ours), pictures.read(os.path.join(folder, "hand.ppm"))
    if (a.width, a.height, a.data) != (b.width, b.height, b.data):
        sys.exit("retained_timing: the scene and the hand-written program drew different pictures of %d triangles"
                 % triangles)


def main():
    parser = argparse.ArgumentParser()
    for name in ("recorder", "scene", "hand", "load_bench", "out"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--quick", action="store_true", help="a short run that only shows it works")
    a = parser.parse_args()
    sizes = [(2000, 10, 20)] if a.quick else [(100000, 30, 300), (1000000, 10, 60)]
    result = {"rounds": a.rounds}
    with tempfile.TemporaryDirectory() as folder:
        for triangles, warm, n in sizes:
            same_pictures(a.recorder, a.scene, a.hand, triangles, folder)
            times = {side: {k: ([], []) for k in (warm, warm + n)} for side in ("ours", "theirs")}
            for r in range(a.rounds):
                for frames in (warm, warm + n):
                    env = dict(os.environ, BENCH_TRIANGLES=str(triangles), MINIMAL_GLUT_FRAMES=str(frames))
                    sides = [("ours", [a.recorder, "--frames", str(frames), a.scene]), ("theirs", [a.hand])]
                    for side, args in (sides if r % 2 == 0 else sides[::-1]):
                        walls, cpus = times[side][frames]
                        walls.append(timed(args, env, cpus))
            med = {side: {k: (statistics.median(w), statistics.median(c)) for k, (w, c) in runs.items()}
                   for side, runs in times.items()}
            per = {side: [(med[side][warm + n][i] - med[side][warm][i]) / n for i in (0, 1)] for side in med}
            o, t = per["ours"], per["theirs"]
            result[str(triangles)] = {
                "triangles": triangles, "warm_frames": warm, "frames": n,
                "project_s_per_frame": o[0], "reference_s_per_frame": t[0], "ratio": o[0] / t[0],
                "project_fps": 1 / o[0], "reference_fps": 1 / t[0],
                "project_cpu_s_per_frame": o[1], "reference_cpu_s_per_frame": t[1], "cpu_ratio": o[1] / t[1],
                "all": {side: {str(k): {"wall_s": w, "cpu_s": c} for k, (w, c) in runs.items()}
                        for side, runs in times.items()}}
            print("%8d triangles: %.2f ms against %.2f ms a frame, ratio %.3f (CPU %.3f)"
                  % (triangles, 1e3 * o[0], 1e3 * t[0], o[0] / t[0], o[1] / t[1]), flush=True)
        load = subprocess.run([a.load_bench, folder, "20000" if a.quick else "1000000", "1" if a.quick else str(a.rounds)],
                              check=True, capture_output=True, text=True)
        result["load"] = json.loads(load.stdout)
        print("loadModel of %d triangles: %.3f s against %.3f s, ratio %.3f"
              % (result["load"]["triangles"], result["load"]["project_s"], result["load"]["reference_s"],
                 result["load"]["ratio"]), flush=True)
    json.dump(result, open(a.out, "w"), indent=2)


if __name__ == "__main__":
    main()
