#!/usr/bin/python3
"""Times quorvane-live under Xvfb: from the save of a one-file scene to the
first frame of its new build, beside the bare compile of the same file (the
command quorvane-live runs, alone) and an ordinary build of it as a program;
and the frames before and after each reload.

The scene (bench/live_scene.cpp) draws frames back to back. Each round: a
stretch of frames, a save (a colour changed), the wait for the new build's
first frame, the same compile run alone, the ordinary build, and the next
stretch, which is the stretch after this reload and before the next one. The
times of a save and of a first frame come from the tool's timings log
(QUORVANE_LIVE_TIMINGS, CLOCK_MONOTONIC, as this script's clock); each
frame's time is the interval between the ends of two frames, its CPU the
window process's user and system time over a stretch over its frames.

Usage: live_timing.py LIVE SCENE INCLUDE BUILD OUT.json [--rounds N] [--seconds S]
  LIVE: quorvane-live; INCLUDE: its headers (build/include); BUILD: the build
  folder whose libraries an ordinary build of the scene links.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests"))
from xsession import Xvfb, stop  # noqa: E402

# The flags quorvane-live builds a file's library with (live/build.cpp).
SCENE_FLAGS = ["-std=c++17", "-O1", "-g", "-fPIC", "-shared", "-fno-gnu-unique", "-ffp-contract=off",
               "-fdiagnostics-color=never"]
TINTS = ["0.2f, 0.4f, 0.8f", "0.8f, 0.4f, 0.2f"]


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def read_log(path):
    frames, firsts = [], []
    for line in open(path):
        parts = line.split()
        if parts[0] == "frame":
            frames.append(int(parts[1]))
        elif parts[0] == "first-frame":
            firsts.append((int(parts[1]), int(parts[2])))
    return frames, firsts


def timed(argv):
    start = time.monotonic_ns()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.monotonic_ns() - start) / 1e9


def main():
    parser = argparse.ArgumentParser()
    for name in ("live", "scene", "include", "build", "out"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--warmup", type=float, default=1, help="after each new build, before its stretch")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quorvane-live-bench-")
    scene = os.path.join(work, "scene.cpp")
    log = os.path.join(work, "timings.log")
    source = open(args.scene).read()
    check = TINTS[0] in source or sys.exit("the scene has no tint to edit")
    del check
    shutil.copy(args.scene, scene)
    libraries = [os.path.join(args.build, "libquorvane_%s.a" % lib) for lib in ("shell", "scene", "toolkit")]
    compile_alone = ["c++"] + SCENE_FLAGS + ["-isystem", args.include, "-o", os.path.join(work, "alone.so"), scene]
    ordinary = (["c++", "-std=c++17", "-O2", "-isystem", args.include, scene, "-o", os.path.join(work, "program")]
                + libraries + ["-lglut", "-lGLU", "-lGL", "-lpng"])
    result = {"rounds": []}
    with Xvfb() as x:
        proc = subprocess.Popen([args.live, scene], env=x.env({"QUORVANE_LIVE_TIMINGS": log}),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 20
            while not (os.path.exists(log) and read_log(log)[0]):
                if time.monotonic() > deadline or proc.poll() is not None:
                    sys.exit("quorvane-live drew no frame")
                time.sleep(0.05)
            window = int(open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)).read().split()[0])
            time.sleep(3 * args.warmup)  # the first build's frames settle (Mesa compiles its code as it meets it)

            def stretch():
                t0, c0 = time.monotonic_ns(), cpu_seconds(window)
                time.sleep(args.seconds)
                t1, c1 = time.monotonic_ns(), cpu_seconds(window)
                ends = [t for t in read_log(log)[0] if t0 <= t <= t1]
                intervals = [(b - a) / 1e6 for a, b in zip(ends, ends[1:])]
                return {"frame_ms": statistics.median(intervals), "frames": len(ends),
                        "cpu_ms_per_frame": (c1 - c0) * 1000 / max(len(ends), 1)}

            before = stretch()
            for r in range(args.rounds):
                firsts = len(read_log(log)[1])
                text = source.replace(TINTS[0], TINTS[(r + 1) % 2])
                saved = time.monotonic_ns()
                with open(scene, "w") as f:
                    f.write(text)
                while len(read_log(log)[1]) == firsts:
                    if proc.poll() is not None or time.monotonic_ns() - saved > 20e9:
                        sys.exit("no first frame of the new build")
                    time.sleep(0.005)
                first = read_log(log)[1][-1][1]
                time.sleep(args.warmup)
                after = stretch()
                result["rounds"].append({
                    "save_to_first_frame_s": (first - saved) / 1e9,
                    "compile_alone_s": timed(compile_alone),
                    "ordinary_build_s": timed(ordinary),
                    "before": before, "after": after,
                    "frame_ratio": after["frame_ms"] / before["frame_ms"],
                    "cpu_ratio": after["cpu_ms_per_frame"] / before["cpu_ms_per_frame"]})
                before = after
        finally:
            stop(proc)
    shutil.rmtree(work, ignore_errors=True)
    rounds = result["rounds"]
    for key in ("save_to_first_frame_s", "compile_alone_s", "ordinary_build_s", "frame_ratio", "cpu_ratio"):
        values = [r[key] for r in rounds]
        result[key] = {"median": statistics.median(values), "min": min(values), "max": max(values)}
    result["frame_ms"] = {side: statistics.median(r[side]["frame_ms"] for r in rounds) for side in ("before", "after")}
    result["cpu_ms_per_frame"] = {side: statistics.median(r[side]["cpu_ms_per_frame"] for r in rounds)
                                  for side in ("before", "after")}
    json.dump(result, open(args.out, "w"), indent=1)
    print(json.dumps({k: v for k, v in result.items() if k != "rounds"}, indent=1))


if __name__ == "__main__":
    main()
