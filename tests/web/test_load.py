"""Reliability of the viewer's page under load: for 20 s of real time about
500 pointer and key events a second (drags, presses, moves with no button,
key presses) reach the page through the DevTools protocol, sent on their
schedule whether or not the page has taken the ones before, as a hand and a
mouse would. The page must still draw frames every second, take every event
(those still queued after the 20 s within another 20 s), log no error, and
its JavaScript heap (after a garbage collection, before and after) must not
grow by more than 1 MiB.

    pytest test_load.py --web-dir BUILD_WEB --work-dir DIR [--reference ...]
"""
import math
import os
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import browser  # noqa: E402

SECONDS = 20
EVENTS_PER_SECOND = 500
HEAP_GROWTH_LIMIT = 1 << 20
DRAIN_SECONDS = 20  # for the events still queued when the sending stops


def used_heap(chromium):
    chromium.call("HeapProfiler.collectGarbage")
    return chromium.call("Runtime.getHeapUsage")["usedSize"]


def events(left, top):
    """An endless cycle of input: a drag round a circle, a click, a sweep of
    moves with no button, a key pressed and released."""
    step = 0
    while True:
        step += 1
        angle = step * 0.05
        x, y = left + 320 + 150 * math.cos(angle), top + 240 + 120 * math.sin(angle)
        phase = step % 40
        if phase == 0:
            yield "Input.dispatchMouseEvent", dict(type="mousePressed", x=x, y=y, button="left", buttons=1,
                                                   clickCount=1)
        elif phase < 20:
            yield "Input.dispatchMouseEvent", dict(type="mouseMoved", x=x, y=y, button="left", buttons=1)
        elif phase == 20:
            yield "Input.dispatchMouseEvent", dict(type="mouseReleased", x=x, y=y, button="left", buttons=0,
                                                   clickCount=1)
        elif phase < 36:
            yield "Input.dispatchMouseEvent", dict(type="mouseMoved", x=x, y=y, button="none", buttons=0)
        else:
            key = "abcd"[phase - 36]
            kind = "keyDown" if step % 2 == 0 else "keyUp"
            yield "Input.dispatchKeyEvent", dict(type=kind, key=key, code="Key" + key.upper(),
                                                 text=key if kind == "keyDown" else "",
                                                 windowsVirtualKeyCode=ord(key.upper()))


def test_load(request):
    web_dir = request.config.getoption("--web-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    with browser.Server(web_dir) as server, browser.Browser() as chromium:
        chromium.call("Emulation.setFocusEmulationEnabled", enabled=True)
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=browser.PAGE_PROBE)
        chromium.call("Page.navigate", url=server.url + "index.html")
        deadline = time.time() + 30
        while not (chromium.frames() or 0) > 5:
            assert time.time() < deadline, "the page drew no frames in 30 s"
            time.sleep(0.1)
        heap_before = used_heap(chromium)
        left, top, _, _ = chromium.canvas_box()
        source = events(left, top)

        sent = 0
        frames = [chromium.frames()]
        start = time.time()
        next_second = start + 1
        next_read = start + 0.05
        while True:
            now = time.time()
            if now >= next_second:
                frames.append(chromium.frames())  # also reads the replies so far
                next_second += 1
                if len(frames) > SECONDS:
                    break
            elif now >= next_read:
                chromium.frames()  # reads the replies to the events handled so far
                next_read = now + 0.05
            due = int((now - start) * EVENTS_PER_SECOND)
            while sent < due:
                method, params = next(source)
                chromium.pending.add(chromium.send(method, **params))
                sent += 1
            time.sleep(0.005)
        handled_in_time = sent - len(chromium.pending)
        # Every event sent is handled before the heap is measured again.
        drain_start = time.time()
        while chromium.pending and time.time() < drain_start + DRAIN_SECONDS:
            chromium.frames()
            time.sleep(0.05)
        drained = time.time() - drain_start
        growth = used_heap(chromium) - heap_before
        per_second = [b - a for a, b in zip(frames, frames[1:])]
        print("events sent %d in %d s, %d of them handled by then, the rest in %.1f s more; frames a second %s; "
              "heap %+d bytes" % (sent, SECONDS, handled_in_time, drained, per_second, growth))
        assert sent >= 0.98 * EVENTS_PER_SECOND * SECONDS, "only %d events were sent" % sent
        assert not chromium.pending, "%d of %d events not handled %d s after the last was sent" \
            % (len(chromium.pending), sent, DRAIN_SECONDS)
        assert all(n > 0 for n in per_second), "seconds without a frame: %s" % per_second
        assert chromium.errors == [], "errors in the console: %s" % chromium.errors
        assert growth <= HEAP_GROWTH_LIMIT, "the JavaScript heap grew by %d bytes" % growth
        # Negative control: 100000 small objects kept by the page show as growth.
        chromium.evaluate("window.quorvaneKept = Array.from({length: 100000}, function(_, i) { return {i: i}; }); 0")
        kept = used_heap(chromium) - heap_before
        assert kept > HEAP_GROWTH_LIMIT, "negative control: 100000 objects kept showed as %d bytes" % kept
