#!/usr/bin/python3
"""Times the running viewer against a hand-written GLUT program that draws the
same frame on the same timer (hand_viewer), both unchanged, under one Xvfb.

The two take turns: each round runs one and then the other (the order
swapping every round) for a stretch of idle frames, with the timing shim
preloaded; it logs when each timer frame starts, when the timer is re-armed
(the frame is drawn) and each swap. For each program: the median interval
between timer frames, the median drawing time (start to re-arm) and its CPU
time per timer frame (user + system, all threads, from /proc/PID/stat).
Writes them and the ratios viewer / hand as JSON.

Usage: viewer_timing.py VIEWER HAND SHIM OUT.json [--rounds N] [--seconds S] [--warmup S]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests"))
from xsession import Xvfb, stop  # noqa: E402  the project's one way to start and stop an X server

TITLES = {"viewer": "^Quorvane - Computer Science$", "hand": "^hand-written frame$"}


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def stretch(program, title, shim, env, warmup, seconds):
    """Runs the program for one stretch; returns its timer intervals and
    drawing times (ms) and the CPU seconds it used."""
    log = tempfile.NamedTemporaryFile(prefix="quorvane-timing-", suffix=".log", delete=False).name
    proc = subprocess.Popen([program], env=dict(env, LD_PRELOAD=os.path.abspath(shim), QUORVANE_TIMING_LOG=log))
    try:
        subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--name", title], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        time.sleep(warmup)
        t0, c0 = time.monotonic_ns(), cpu_seconds(proc.pid)
        time.sleep(seconds)
        t1, c1 = time.monotonic_ns(), cpu_seconds(proc.pid)
        if proc.poll() is not None:
            raise SystemExit("%s ended early" % program)
    finally:
        stop(proc)
    starts, draws, pending = [], [], None
    for line in open(log):
        kind, t = line.split()
        t = int(t)
        if kind == "timer":
            pending = t
        elif kind == "rearm" and pending is not None:
            if t0 <= pending <= t1:
                starts.append(pending)
                draws.append((t - pending) / 1e6)
            pending = None
    os.unlink(log)
    return [(b - a) / 1e6 for a, b in zip(starts, starts[1:])], draws, c1 - c0


def main():
    parser = argparse.ArgumentParser()
    for name in ("viewer", "hand", "shim", "out"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--warmup", type=float, default=1)
    a = parser.parse_args()

    programs = {"viewer": a.viewer, "hand": a.hand}
    got = {name: {"intervals": [], "draws": [], "cpu": 0.0} for name in programs}
    with Xvfb() as xvfb:
        for r in range(a.rounds):
            for name in (("viewer", "hand") if r % 2 == 0 else ("hand", "viewer")):
                intervals, draws, cpu = stretch(programs[name], TITLES[name], a.shim, xvfb.env(), a.warmup,
                                                a.seconds)
                got[name]["intervals"] += intervals
                got[name]["draws"] += draws
                got[name]["cpu"] += cpu

    result = {"rounds": a.rounds, "seconds": a.seconds}
    for name, g in got.items():
        if len(g["intervals"]) < 3:
            raise SystemExit("%s: too few timer frames logged" % name)
        result[name] = {"frames": len(g["draws"]), "interval_ms": statistics.median(g["intervals"]),
                        "draw_ms": statistics.median(g["draws"]), "cpu_ms_per_frame": 1000 * g["cpu"] / len(g["draws"])}
    for key in ("interval_ms", "draw_ms", "cpu_ms_per_frame"):
        result[key + "_ratio"] = result["viewer"][key] / result["hand"][key]
    json.dump(result, open(a.out, "w"), indent=1)
    print(json.dumps(result, indent=1))


if __name__ == "__main__":
    main()
