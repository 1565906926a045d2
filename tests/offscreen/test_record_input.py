"""The input recorded by playing: the real viewer (freeglut, under Xvfb) is
played with xdotool with QUORVANE_RECORD_INPUT set, stopped right after its
Nth swap and screenshot; quorvane-record replays the script it wrote, and
its frame N is the live frame N, byte for byte. The game moves by the clock
(frameSeconds), so its replay must carry the live session's frame times;
the face's drag draws frames for motion, which the replay must draw as many
of, at the same frames; the pointer scene's wheel zooms its orbit, notch by
notch."""

import os
import re
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from xsession import Viewer, Xvfb, pictures  # noqa: E402

STOP_AT = 90


def stopped(process):
    with open('/proc/%d/stat' % process.pid) as f:
        return f.read().rsplit(')', 1)[1].split()[0] == 'T'


def play(x, program, title, script, shim, actions):
    """Runs program live with its input recorded, plays actions(viewer) and
    returns the screenshot of frame STOP_AT."""
    env = {'QUORVANE_RECORD_INPUT': str(script), 'LD_PRELOAD': shim, 'STOP_AT_FRAME': str(STOP_AT)}
    with Viewer(x, program, env=env, title=title) as viewer:
        assert viewer.find_window(20) is not None, viewer.output()
        actions(viewer)
        deadline = time.monotonic() + 60
        while not stopped(viewer.process):
            assert viewer.alive(), 'it ended before frame %d: %s' % (STOP_AT, viewer.output())
            assert time.monotonic() < deadline, 'frame %d never came' % STOP_AT
            time.sleep(0.02)
        return viewer.shot()


def game_actions(viewer):
    # The basket left for a while, then a click in the window.
    viewer.xdotool('mousemove', '--window', viewer.window, 300, 200)
    viewer.xdotool('keydown', 'Left')
    time.sleep(0.4)
    viewer.xdotool('keyup', 'Left')
    viewer.xdotool('keydown', 'Right')
    time.sleep(0.2)
    viewer.xdotool('keyup', 'Right')
    viewer.xdotool('mousemove', '--window', viewer.window, 442, 132, 'click', 1)


def drag_actions(viewer):
    # A left drag that turns the camera, each move drawing a frame.
    viewer.xdotool('mousemove', '--window', viewer.window, 420, 140, 'mousedown', 1)
    for step in range(1, 13):
        viewer.xdotool('mousemove', '--window', viewer.window, 420 - 10 * step, 140 + 5 * step)
        time.sleep(0.02)
    viewer.xdotool('mouseup', 1)
    viewer.xdotool('type', 'q')


def wheel_actions(viewer):
    # Notches away from and toward the user over the window (X's buttons 4
    # and 5), the orbit's eye nearer, then a little back, then a key.
    viewer.xdotool('mousemove', '--window', viewer.window, 320, 240)
    for button, times in ((4, 5), (5, 2)):
        for _ in range(times):
            viewer.xdotool('click', button)
            time.sleep(0.03)
    viewer.xdotool('type', 'r')


def replay(recorder, program, script, folder, name):
    path = os.path.join(folder, name)
    result = subprocess.run([recorder, '--frames', str(STOP_AT), '--input', str(script),
                             '--shot', '%d:%s' % (STOP_AT, path), program], capture_output=True, text=True,
                            timeout=120)
    assert result.returncode == 0, result.stderr
    return pictures.read(path)


def differing(a, b):
    return sum(1 for i in range(0, len(a.data), 3) if a.data[i:i + 3] != b.data[i:i + 3])


@pytest.mark.parametrize('which', ['game', 'drag', 'wheel'])
def test_a_session_played_replays_to_the_same_pictures(recorder, viewer, catch_game, pointer_scene, stop_shim,
                                                       tmp_path, which):
    program, title, actions, events = {
        'game': (catch_game, 'Catch the apples', game_actions, {'keydown', 'keyup', 'press', 'release', 'move'}),
        'drag': (viewer, 'Quorvane - Computer Science', drag_actions, {'keydown', 'keyup', 'press', 'release', 'move'}),
        'wheel': (pointer_scene, 'Pointer test', wheel_actions, {'wheel', 'move', 'keydown', 'keyup'}),
    }[which]
    script = tmp_path / 'input.txt'
    with Xvfb() as x:
        live = play(x, program, title, script, stop_shim, actions)
    text = script.read_text()
    print(text)
    lines = [line for line in text.splitlines() if line and not line.startswith('#')]
    # A time for every frame drawn, in order; the input among them.
    times = [int(line.split()[0]) for line in lines if line.split()[1] == 'time']
    assert times == list(range(1, STOP_AT + 1))
    kinds = {line.split()[1] for line in lines}
    assert events <= kinds, kinds
    if which == 'wheel':
        assert [l.split()[2] for l in lines if l.split()[1] == 'wheel'] == ['1'] * 5 + ['-1'] * 2

    replayed = replay(recorder, program, script, str(tmp_path), 'replayed.png')
    assert (live.width, live.height) == (replayed.width, replayed.height)
    assert differing(live, replayed) == 0, '%d pixels differ' % differing(live, replayed)

    # Negative controls: the frame before is another picture (the game and
    # the face move; the pointer scene stands still), and so is the replay
    # without the input (the basket or the camera stays where it was); for the
    # game, also the replay without the session's frame times, as the game
    # moves by the clock; for the wheel, without the notches toward the user.
    if which != 'wheel':
        before = tmp_path / 'before.txt'
        before.write_text(''.join(l + '\n' for l in lines if int(l.split()[0]) < STOP_AT))
        result = subprocess.run([recorder, '--frames', str(STOP_AT - 1), '--input', str(before),
                                 '--shot', '%d:%s' % (STOP_AT - 1, tmp_path / 'before.png'), program],
                                capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, result.stderr
        assert differing(live, pictures.read(str(tmp_path / 'before.png'))) > 0
    no_input = tmp_path / 'times_only.txt'
    no_input.write_text(''.join(l + '\n' for l in lines if l.split()[1] == 'time'))
    assert differing(live, replay(recorder, program, no_input, str(tmp_path), 'no_input.png')) > 100
    if which == 'game':
        no_times = tmp_path / 'no_times.txt'
        no_times.write_text(''.join(l + '\n' for l in lines if l.split()[1] != 'time'))
        assert differing(live, replay(recorder, program, no_times, str(tmp_path), 'no_times.png')) > 20
    if which == 'wheel':
        away_only = tmp_path / 'away_only.txt'
        away_only.write_text(''.join(l + '\n' for l in lines if l.split()[1:3] != ['wheel', '-1']))
        assert differing(live, replay(recorder, program, away_only, str(tmp_path), 'away_only.png')) > 100
