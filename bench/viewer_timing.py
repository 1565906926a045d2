#!/usr/bin/env python3
"""Times the running viewer from outside, without changing it.

Starts a private Xvfb, runs the viewer with the timing shim preloaded (it logs
when each timer frame starts and ends and each buffer swap), then measures:
- the median interval between timer frames while idle, against its floor of
  the frame period (20 ms) plus the drawing time of the frame before;
- the process's CPU time (all threads, from /proc/PID/stat) over an idle
  stretch and over a stretch of left-button dragging driven by xdotool.
Writes the figures as JSON and prints them.

Usage: viewer_timing.py VIEWER SHIM OUT.json [--idle S] [--drag S] [--warmup S]
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests"))
from xsession import Xvfb  # noqa: E402  the project's one way to start an X server

TITLE = "^Quorvane - Computer Science$"
PERIOD_MS = 20.0


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def read_events(path):
    events = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                events.append((parts[0], int(parts[1])))
    return events


def measure(pid, seconds, action=None):
    t0, c0 = time.monotonic_ns(), cpu_seconds(pid)
    if action:
        action(seconds)
    else:
        time.sleep(seconds)
    t1, c1 = time.monotonic_ns(), cpu_seconds(pid)
    return t0, t1, 100.0 * (c1 - c0) / ((t1 - t0) / 1e9)


def drag(env, window_origin, seconds):
    """Holds the left button and circles the pointer about the window's centre
    at 100 moves a second."""
    cx, cy = window_origin[0] + 320, window_origin[1] + 240
    steps = int(seconds * 100)
    args = ["xdotool", "mousemove", str(cx + 100), str(cy), "mousedown", "1"]
    for i in range(1, steps + 1):
        angle = 2 * math.pi * i / 200
        args += ["sleep", "0.01", "mousemove", str(int(cx + 100 * math.cos(angle))),
                 str(int(cy + 100 * math.sin(angle)))]
    args += ["mouseup", "1"]
    subprocess.run(args, env=env, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("viewer")
    parser.add_argument("shim")
    parser.add_argument("out")
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--drag", type=float, default=10)
    parser.add_argument("--warmup", type=float, default=2)
    a = parser.parse_args()

    xvfb = Xvfb().__enter__()
    display = xvfb.display
    log = tempfile.NamedTemporaryFile(prefix="quorvane-timing-", suffix=".log", delete=False).name
    env = dict(os.environ, DISPLAY=display)
    viewer_env = dict(env, LD_PRELOAD=os.path.abspath(a.shim), QUORVANE_TIMING_LOG=log)
    viewer = subprocess.Popen([a.viewer], env=viewer_env)
    try:
        window = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--name", TITLE],
                                env=env, check=True, capture_output=True, text=True).stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, check=True,
                                  capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in geometry.split())
        origin = (int(g["X"]), int(g["Y"]))
        time.sleep(a.warmup)
        idle0, idle1, idle_cpu = measure(viewer.pid, a.idle)
        drag0, drag1, drag_cpu = measure(viewer.pid, a.drag, lambda s: drag(env, origin, s))
        if viewer.poll() is not None:
            raise SystemExit("the viewer ended early")
    finally:
        viewer.kill()
        viewer.wait()
        xvfb.__exit__()
    events = read_events(log)
    os.unlink(log)

    # Timer frames while idle: start of each, and the drawing time up to its re-arm.
    starts, draws = [], []
    pending = None
    for kind, t in events:
        if kind == "timer":
            pending = t
        elif kind == "rearm" and pending is not None:
            if idle0 <= pending <= idle1:
                starts.append(pending)
                draws.append((t - pending) / 1e6)
            pending = None
    intervals = [(b - a) / 1e6 for a, b in zip(starts, starts[1:])]
    floors = [PERIOD_MS + d for d in draws[:-1]]
    if len(intervals) < 5:
        raise SystemExit("too few timer frames logged: %d" % len(intervals))

    in_window = lambda kind, lo, hi: sum(1 for k, t in events if k == kind and lo <= t <= hi)
    result = {
        "idle_s": (idle1 - idle0) / 1e9,
        "drag_s": (drag1 - drag0) / 1e9,
        "timer_frames": len(starts),
        "median_interval_ms": statistics.median(intervals),
        "median_draw_ms": statistics.median(draws),
        "floor_ms": statistics.median(floors),
        "interval_quartiles_ms": statistics.quantiles(intervals, n=4),
        "idle_cpu_percent": idle_cpu,
        "drag_cpu_percent": drag_cpu,
        "idle_frames": in_window("swap", idle0, idle1),
        "drag_frames": in_window("swap", drag0, drag1),
        "drag_timer_frames": in_window("timer", drag0, drag1),
        "load_average": os.getloadavg(),
    }
    json.dump(result, open(a.out, "w"), indent=1)
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
