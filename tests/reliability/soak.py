#!/usr/bin/python3
"""Soak: the real viewer under Xvfb while xdotool drags the mouse over it.

    soak.py VIEWER [--seconds S] [--rate R]      paced drag, checked
    soak.py VIEWER --flood [--seconds S]         unbounded flood, measured

ctest runs the paced soak through pytest (test_soak).

Paced: a left-button drag wanders over the window with R motion events a
second (a fast real mouse), keys pressed in between, for S seconds. The viewer
must keep drawing (each screenshot differs from the one before), keep its
resident memory at the end within 1 MiB of what it was after the first
second, still answer a final left-button drag with the view a fresh viewer
shows after the same drag, and close cleanly (exit status 0) when its window is closed.

Flood: motion events as fast as xdotool can send them. Every motion event
draws a frame at once, so what the viewer cannot draw queues in the X
connection: this mode reports the memory of the viewer and of the X server as
the flood goes on, and how long the viewer takes to catch up once it stops.
"""

import argparse
import os
import random
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CLEAR, GREY, CheckFailed, Viewer, Xvfb, check, cpu_seconds, palette, rss_kib  # noqa: E402

KEYS = ["a", "q", "z", "space", "Return", "Escape", "1", "x", "F1", "Left"]
SHOT_EVERY = 2.0  # seconds between screenshots


class Sender(threading.Thread):
    """Sends drag motion (and keys) in chunks of one xdotool run each."""

    def __init__(self, x, origin, rate, moves_per_chunk, keys=True, seed=1):
        """rate: motion events a second, or None for as fast as xdotool goes."""
        super().__init__(daemon=True)
        self.x, self.origin, self.target = x, origin, rate
        self.pause = 1.0 / rate if rate else None
        self.moves_per_chunk, self.keys = moves_per_chunk, keys
        self.random = random.Random(seed)
        self.halt = threading.Event()
        self.moves = self.key_presses = 0
        self.started = self.ended = None
        self.error = None
        self.px, self.py = 320, 240

    def chunk(self):
        args = []
        for i in range(self.moves_per_chunk):
            # A random walk over the window, kept a few pixels inside it.
            self.px = min(max(self.px + self.random.randint(-9, 9), 4), 635)
            self.py = min(max(self.py + self.random.randint(-9, 9), 4), 475)
            args += ["mousemove", self.origin[0] + self.px, self.origin[1] + self.py]
            if self.pause is not None:
                args += ["sleep", "%.4f" % self.pause]
            if self.keys and i % 40 == 39:
                args += ["key", self.random.choice(KEYS)]
        return args

    def run(self):
        self.started = time.monotonic()
        try:
            while not self.halt.is_set():
                args = self.chunk()
                began = time.monotonic()
                self.x.xdotool(*args, timeout=60)
                moves = args.count("mousemove")
                self.moves += moves
                self.key_presses += args.count("key")
                if self.pause is not None:
                    # xdotool's sleep and its calls take longer than asked
                    # (more so on a busy machine): steer the pause toward the rate.
                    taken = (time.monotonic() - began) / moves
                    self.pause = max(0.0, self.pause + 0.5 * (1.0 / self.target - taken))
        except Exception as error:  # noqa: BLE001 - reported by the main thread
            self.error = error
        self.ended = time.monotonic()

    def stop(self):
        self.halt.set()
        self.join(120)
        check(not self.is_alive(), "xdotool did not finish")
        check(self.error is None, "sending events failed: %s" % self.error)

    def rate(self):
        return self.moves / (self.ended - self.started)


# --- the view after the final drags -------------------------------------------

def final_drags(x, viewer, origin):
    """Two long left-button drags right and up. Whatever the view was, they end
    with both angles at their limit; returns the picture then."""
    for _ in range(2):
        sx, sy = origin[0] + 5, origin[1] + 475
        path = []
        for i in range(1, 11):  # to the screen's top-right corner, in ten steps
            path += ["mousemove", sx + (1023 - sx) * i // 10, sy - sy * i // 10]
        x.xdotool("mousemove", sx, sy, "mousedown", 1, *path, "mouseup", 1)
    time.sleep(0.3)  # the release is committed by the next frame
    return viewer.shot()


def axes_differ(a, b):
    """Pixels grey (an axis) in one picture and clear in the other. None when
    both show the axes from the same camera: the face, wherever it bounces,
    only ever covers an axis with its own colours, never with the clear one."""
    grey, clear = palette(GREY, 6), palette(CLEAR, 6)
    n = 0
    for i in range(0, len(a.data), 3):
        pa, pb = a.data[i:i + 3], b.data[i:i + 3]
        n += (pa in grey and pb in clear) or (pa in clear and pb in grey)
    return n


def check_same_view(x, binary, soaked):
    """A fresh viewer given the same final drags shows the axes exactly where
    the soaked one does."""
    with Viewer(x, binary) as fresh:
        check(fresh.find_window(), "the fresh viewer exited at start: %s" % fresh.output())
        origin = fresh.geometry()[:2]
        time.sleep(0.5)
        head_on = fresh.shot()
        expected = final_drags(x, fresh, origin)
        fresh.close()
    differ = axes_differ(soaked, expected)
    check(differ == 0, "after the final drags the soaked viewer's axes differ from a fresh viewer's "
          "in %d pixels" % differ)
    # Negative control: the fresh viewer's first, head-on view is another view.
    control = axes_differ(soaked, head_on)
    check(control > 100, "the head-on view differs in only %d pixels: the check proves nothing" % control)
    print("soak: axes as a fresh viewer shows them after the same drags; the head-on control differs in %d "
          "pixels" % control)


def frozen_control(viewer):
    """Negative control for 'keeps drawing': a stopped viewer's window stays
    the same from one screenshot to the next."""
    os.kill(viewer.pid, signal.SIGSTOP)
    try:
        time.sleep(0.2)
        check(viewer.shot() == viewer.shot(), "screenshots of a stopped viewer differ: the check proves nothing")
    finally:
        os.kill(viewer.pid, signal.SIGCONT)


def press_in_centre(x, viewer):
    """Waits for the window and holds the left button down in its centre;
    returns the window's position on the screen."""
    check(viewer.find_window(), "the viewer exited at start: %s" % viewer.output())
    origin = viewer.geometry()[:2]
    time.sleep(0.5)
    x.xdotool("mousemove", origin[0] + 320, origin[1] + 240, "mousedown", 1)
    return origin


def paced(binary, seconds, rate):
    with Xvfb() as x, Viewer(x, binary) as viewer:
        origin = press_in_centre(x, viewer)
        sender = Sender(x, origin, rate, max(int(rate / 4), 1))
        sender.start()
        start = time.monotonic()
        time.sleep(1.0)
        rss_first = rss_kib(viewer.pid)
        shots, previous, samples = 0, viewer.shot(), [rss_first]
        while time.monotonic() - start < seconds:
            time.sleep(max(0, min(SHOT_EVERY, seconds - (time.monotonic() - start))))
            check(viewer.alive(), "the viewer died during the soak: %s" % viewer.output())
            image = viewer.shot()
            shots += 1
            check(image != previous, "two screenshots %.0f s apart are the same: the viewer stopped drawing"
                  % SHOT_EVERY)
            previous = image
            samples.append(rss_kib(viewer.pid))
        sender.stop()
        time.sleep(0.2)  # let the last queued frames be drawn
        rss_end = rss_kib(viewer.pid)
        x.xdotool("mouseup", 1)
        print("soak: %d motion events and %d keys in %.1f s (%.0f motion events/s), %d screenshots, all different"
              % (sender.moves, sender.key_presses, sender.ended - sender.started, sender.rate(), shots))
        print("soak: resident memory %d KiB after 1 s, %d KiB at the end (%+d KiB); samples %s"
              % (rss_first, rss_end, rss_end - rss_first, samples))
        check(abs(rss_end - rss_first) <= 1024, "resident memory moved by %d KiB" % (rss_end - rss_first))
        soaked = final_drags(x, viewer, origin)
        frozen_control(viewer)
        check(viewer.alive(), "the viewer died: %s" % viewer.output())
        status = viewer.close()
        check(status == 0, "the viewer exited with status %s when closed: %s" % (status, viewer.output()))
        check_same_view(x, binary, soaked)
        print("soak: final drag answered as a fresh viewer answers it, closed with status 0")


def flood(binary, seconds, rounds):
    with Xvfb() as x, Viewer(x, binary) as viewer:
        origin = press_in_centre(x, viewer)
        idle_cpu = cpu_seconds(viewer.pid)
        time.sleep(1.0)
        idle_share = cpu_seconds(viewer.pid) - idle_cpu
        print("flood: idle, the viewer uses %.0f%% of a CPU; viewer %d KiB, Xvfb %d KiB"
              % (100 * idle_share, rss_kib(viewer.pid), rss_kib(x.process.pid)))
        for round_ in range(1, rounds + 1):
            sender = Sender(x, origin, None, 2000, keys=False, seed=round_)
            sender.start()
            start = time.monotonic()
            while time.monotonic() - start < seconds:
                time.sleep(1.0)
                check(viewer.alive(), "the viewer died during the flood: %s" % viewer.output())
                print("flood %d: t=%4.1f s  sent %6d  viewer %6d KiB  Xvfb %6d KiB" % (
                    round_, time.monotonic() - start, sender.moves, rss_kib(viewer.pid),
                    rss_kib(x.process.pid)))
            sender.stop()
            stopped = time.monotonic()
            rss_stop = rss_kib(viewer.pid)
            # Caught up when the viewer uses no more CPU than twice its idle
            # share (timer frames only) over a quarter of a second.
            window = 0.25
            while True:
                used = cpu_seconds(viewer.pid)
                time.sleep(window)
                if cpu_seconds(viewer.pid) - used <= max(2 * idle_share, 0.1) * window:
                    break
                check(time.monotonic() - stopped < 900, "the viewer did not catch up within 15 minutes")
                check(viewer.alive(), "the viewer died while catching up: %s" % viewer.output())
            caught_up = time.monotonic() - stopped - window
            print("flood %d: %d motion events in %.1f s (%.0f/s); viewer %d KiB when it stopped, %d KiB after "
                  "catching up %.1f s later; Xvfb %d KiB" % (
                      round_, sender.moves, sender.ended - sender.started, sender.rate(), rss_stop,
                      rss_kib(viewer.pid), caught_up, rss_kib(x.process.pid)))
        x.xdotool("mouseup", 1)
        status = viewer.close()
        check(status == 0, "the viewer exited with status %s when closed" % status)


def test_soak(binary, seconds):
    paced(binary, seconds, 250)


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("viewer")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rate", type=float, default=250, help="motion events a second (paced)")
    parser.add_argument("--flood", action="store_true")
    parser.add_argument("--rounds", type=int, default=2, help="floods one after another (flood)")
    args = parser.parse_args()
    try:
        if args.flood:
            flood(os.path.abspath(args.viewer), args.seconds, args.rounds)
        else:
            paced(os.path.abspath(args.viewer), args.seconds, args.rate)
    except CheckFailed as error:
        print("FAIL: %s" % error)
        sys.exit(1)


if __name__ == "__main__":
    main()
