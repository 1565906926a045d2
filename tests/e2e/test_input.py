"""Keys of every kind and a flood of motion events: the viewer keeps going."""

import os
import signal
import time

import harness as h

# Letters, digits, punctuation, whitespace and editing keys, control
# characters (as GLUT delivers them: ctrl+c is byte 3, not a signal), keys
# with Alt, keys that give no character at all, and Latin-1 letters that the
# keymap may lack (xdotool maps them on the fly).
KEYS = (
    [chr(c) for c in range(ord("a"), ord("z") + 1)] + ["A", "Q", "Z"]
    + [str(d) for d in range(10)]
    + ["comma", "period", "slash", "semicolon", "apostrophe", "bracketleft", "bracketright",
       "backslash", "minus", "equal", "grave", "exclam", "at", "numbersign", "dollar",
       "percent", "asciicircum", "ampersand", "asterisk", "parenleft", "parenright",
       "underscore", "plus", "colon", "quotedbl", "less", "greater", "question", "bar",
       "braceleft", "braceright", "asciitilde"]
    + ["space", "Return", "Tab", "BackSpace", "Delete", "Escape", "KP_Enter", "KP_5"]
    + ["ctrl+" + k for k in ("a", "c", "d", "q", "w", "z", "at", "bracketleft", "backslash",
                             "bracketright", "asciicircum", "underscore", "question")]
    + ["alt+x", "alt+F4", "shift+Escape", "ctrl+alt+BackSpace"]
    + ["F1", "F12", "Up", "Left", "Home", "End", "Insert", "Page_Down", "Shift_L", "Caps_Lock"]
    + ["eacute", "ssharp", "ydiaeresis", "yen", "nobreakspace"]
)


def check_still_drawing(v, timeout=3):
    h.check(v.alive(), "the viewer exited: %s" % v.output())
    first = v.shot()
    v.wait_changed(first, timeout)
    return first


def test_keys_survive(binary):
    with h.Viewer(binary) as v:
        v.move(320, 100)
        v.xdotool("windowfocus", "--sync", v.window)
        focus = int(v.xdotool("getwindowfocus").split()[0])
        h.check(focus == v.window, "focus is on %d, not the viewer %d" % (focus, v.window))
        for start in range(0, len(KEYS), 20):
            v.xdotool("key", "--delay", 3, *KEYS[start:start + 20])
            h.check(v.alive(), "the viewer exited after keys %s: %s"
                    % (KEYS[start:start + 20], v.output()))
        last = check_still_drawing(v)
        h.check(v.xdotool("getwindowname", v.window).rstrip("\n") == h.TITLE, "title changed")
        h.check_head_on(last)  # keys do not move the camera

        # Negative control: a viewer that has stopped drawing fails the check.
        os.kill(v.process.pid, signal.SIGSTOP)
        try:
            h.expect_failure(check_still_drawing, v, 1)
        finally:
            os.kill(v.process.pid, signal.SIGCONT)
        check_still_drawing(v)


def drag(v, start, end, steps):
    v.move(*start)
    v.xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        v.move(start[0] + (end[0] - start[0]) * i // steps,
               start[1] + (end[1] - start[1]) * i // steps)
    v.xdotool("mouseup", 1)


def test_motion_flood(binary):
    with h.Viewer(binary) as v:
        # First turn the camera 0.6 radians with a plain 200-pixel drag.
        drag(v, (600, 239), (400, 239), 10)
        v.wait_for(lambda shot: h.passes(h.check_turned_right_side_near, shot), 5, "turned view")

        # Then 2000 motion events with the left button held, sent by one
        # xdotool in a second or two. All but the last lie 100 pixels or more
        # left of the press, turning the camera further; the last one lies
        # 200 pixels right of it, turning it back to the head-on view. So the
        # head-on view shows once, and only once, the viewer has handled
        # every event.
        v.move(400, 239)
        moves = []
        for i in range(2000):
            moves += ["mousemove", "--window", v.window, (i * 37) % 300, 20 + (i * 53) % 440]
        moves += ["mousemove", "--window", v.window, 600, 239]
        started = time.monotonic()
        v.xdotool("mousedown", 1, *moves, "mouseup", 1, timeout=10)
        sent = time.monotonic() - started
        h.check(v.alive(), "the viewer exited during the flood: %s" % v.output())
        # Each event draws a frame (a few ms in Mesa's software renderer), so
        # the backlog takes the viewer several seconds.
        v.wait_for(lambda shot: h.passes(h.check_head_on, shot), 30, "the view of the last event")
        drained = time.monotonic() - started
        h.check_head_on(check_still_drawing(v))
        print("2001 moves sent in %.1f s, view settled after %.1f s" % (sent, drained))

