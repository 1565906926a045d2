#!/usr/bin/python3
"""Times the off-screen platform: quorvane-record running an unchanged viewer
program (no outputs: each frame drawn and finished, as at a swap, not read
back), against the same program linked with a minimal hand-written
off-screen GLUT (bench/minimal_glut.cpp) that draws the same frames; for the
face and for the lit_mesh example. Then a 500-frame GIF of the face, as a
share of the ten seconds of scene it holds, and one of lit_mesh, whose frames
never repeat.

Frames per second: each side runs WARM frames and WARM + N frames; the
difference of the two times is what N frames take once running, process
start, context and first shaders left out on both sides. The whole
WARM + N run, start included, is given too.

The sides take turns, the order swapping every round; each figure is the
median of the rounds' wall times and of their CPU times (user + system of
every process of the run), which a busy machine disturbs less.

With --before OLD_RECORDER (a build of another revision, with its own
off-screen GLUT beside it) the two recorders also make the same recordings
in turn, the order swapping every round: no output, a GIF and every frame as
PNGs, of the face and of lit_mesh, 150 and 600 frames; each row is the
median wall and CPU time of the rounds, after against before. --compare-only
skips everything else.

Usage: offscreen_timing.py RECORDER VIEWER LIT_MESH VIEWER_REF LIT_MESH_REF OUT.json
                           [--rounds N] [--frames N] [--warm-frames N] [--gif-frames N]
                           [--before OLD_RECORDER] [--compare-only] [--only NAME]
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


# The recordings both recorders make: (name, program key, frames, output).
RECORDINGS = [(scene + " " + output + " " + str(frames), scene, frames, output)
              for scene in ("face", "lit_mesh") for frames in (150, 600) for output in ("none", "gif", "png")]


def compare_recorders(before, after, programs, rounds, only=None):
    """Each recording by the recorder before and after, interleaved."""
    rows = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, scene, frames, output in RECORDINGS:
            if only and only not in name:
                continue
            times = {"before": ([], []), "after": ([], [])}
            for r in range(rounds):
                sides = [("before", before), ("after", after)]
                for side, recorder in (sides if r % 2 == 0 else sides[::-1]):
                    out = os.path.join(folder, side + "-" + name.replace(" ", "-"))
                    args = [recorder, "--frames", str(frames)]
                    if output == "gif":
                        args += ["--gif", out + ".gif"]
                    elif output == "png":
                        args += ["--png", out]
                    walls, cpus = times[side]
                    walls.append(timed(args + [programs[scene]], cpu=cpus))
            med = {side: (statistics.median(w), statistics.median(c)) for side, (w, c) in times.items()}
            rows[name] = {"before_s": med["before"][0], "after_s": med["after"][0],
                          "ratio": med["after"][0] / med["before"][0],
                          "before_cpu_s": med["before"][1], "after_cpu_s": med["after"][1],
                          "cpu_ratio": med["after"][1] / med["before"][1],
                          "all": {side: {"wall_s": w, "cpu_s": c} for side, (w, c) in times.items()}}
            print("%-22s before %7.3f s  after %7.3f s  ratio %.3f   CPU %.3f / %.3f s  ratio %.3f" % (
                name, med["before"][0], med["after"][0], med["after"][0] / med["before"][0],
                med["before"][1], med["after"][1], med["after"][1] / med["before"][1]), flush=True)
    return rows


def main():
    parser = argparse.ArgumentParser()
    for name in ("recorder", "viewer", "lit_mesh", "viewer_ref", "lit_mesh_ref", "out"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--frames", type=int, default=500)
    parser.add_argument("--warm-frames", type=int, default=100)
    parser.add_argument("--gif-frames", type=int, default=500)
    parser.add_argument("--before", help="another build's quorvane-record, to time beside this one")
    parser.add_argument("--compare-only", action="store_true")
    parser.add_argument("--only", help="with --before: only the recordings whose name holds this")
    a = parser.parse_args()
    for name in ("recorder", "viewer", "lit_mesh", "viewer_ref", "lit_mesh_ref"):
        setattr(a, name, os.path.abspath(getattr(a, name)))
    n, warm = a.frames, a.warm_frames
    result = {"frames": n, "warm_frames": warm, "rounds": a.rounds}
    if a.before:
        result["before_and_after"] = compare_recorders(os.path.abspath(a.before), a.recorder,
                                                       {"face": a.viewer, "lit_mesh": a.lit_mesh}, a.rounds, a.only)
        if a.compare_only:
            json.dump(result, open(a.out, "w"), indent=2)
            return
    for scene, program, reference in (("face", a.viewer, a.viewer_ref), ("lit_mesh", a.lit_mesh, a.lit_mesh_ref)):
        # times[side][frames] = ([wall...], [cpu...])
        times = {side: {k: ([], []) for k in (warm, warm + n)} for side in ("ours", "theirs")}
        for r in range(a.rounds):
            for frames in (warm, warm + n):
                env = dict(os.environ, MINIMAL_GLUT_FRAMES=str(frames))
                sides = [("ours", [a.recorder, "--frames", str(frames), program]), ("theirs", [reference])]
                for side, args in (sides if r % 2 == 0 else sides[::-1]):
                    walls, cpus = times[side][frames]
                    walls.append(timed(args, env, cpus))
        med = {side: {k: (statistics.median(w), statistics.median(c)) for k, (w, c) in runs.items()}
               for side, runs in times.items()}
        per_frame = {side: [(med[side][warm + n][i] - med[side][warm][i]) / n for i in (0, 1)] for side in med}
        o, t = per_frame["ours"], per_frame["theirs"]
        whole_o, whole_t = med["ours"][warm + n], med["theirs"][warm + n]
        result[scene] = {"recorder_s_per_frame": o[0], "reference_s_per_frame": t[0],
                         "recorder_fps": 1 / o[0], "reference_fps": 1 / t[0], "ratio": o[0] / t[0],
                         "recorder_cpu_s_per_frame": o[1], "reference_cpu_s_per_frame": t[1],
                         "cpu_ratio": o[1] / t[1],
                         "whole_run_frames": warm + n,
                         "whole_recorder_s": whole_o[0], "whole_reference_s": whole_t[0],
                         "whole_ratio": whole_o[0] / whole_t[0],
                         "whole_recorder_cpu_s": whole_o[1], "whole_reference_cpu_s": whole_t[1],
                         "whole_cpu_ratio": whole_o[1] / whole_t[1],
                         "all": {side: {str(k): {"wall_s": w, "cpu_s": c} for k, (w, c) in runs.items()}
                                 for side, runs in times.items()}}
    # 500 frames at 20 ms: frame 500 is drawn at 1 + 498 x 20 ms and shown for
    # one period more, ten seconds of scene. The face loops, so most of its
    # frames are written again rather than encoded again; lit_mesh turns
    # without ever coming back to a frame, so each of its frames is encoded.
    g = a.gif_frames
    scene_seconds = (1 + (g - 2) * 20 + 20) / 1000.0
    for key, program in (("gif", a.viewer), ("gif_lit_mesh", a.lit_mesh)):
        with tempfile.TemporaryDirectory() as folder:
            gif = os.path.join(folder, "out.gif")
            cpu = []
            # Other work on the machine moves this row most: say how much there was.
            load_before = os.getloadavg()[0]
            times = [timed([a.recorder, "--frames", str(g), "--gif", gif, program], cpu=cpu)
                     for _ in range(a.rounds)]
            load_after = os.getloadavg()[0]
            size = os.path.getsize(gif)
        seconds = statistics.median(times)
        result[key] = {"frames": g, "seconds": seconds, "scene_seconds": scene_seconds,
                       "ratio": seconds / scene_seconds, "times_real_time": scene_seconds / seconds, "bytes": size,
                       "all_s": times, "cpu_s": statistics.median(cpu), "all_cpu_s": cpu,
                       "load_before": load_before, "load_after": load_after}
    json.dump(result, open(a.out, "w"), indent=2)
    print(json.dumps({k: v for k, v in result.items()}, indent=2))


if __name__ == "__main__":
    main()
