"""quorvane-record and the off-screen GLUT: the frame and clock model, the
scripted input, byte-identical recordings, the GIF's timing, and every way a
recording can go wrong (a clear message, a non-zero status, nothing written)."""

import json
import os
import struct
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import pictures  # noqa: E402
import processes  # noqa: E402


def run(recorder, *args, timeout=120):
    return subprocess.run([recorder] + [str(a) for a in args], capture_output=True, text=True, timeout=timeout)


def probe_log(result):
    """The probe's lines, without the recorder's list of files written."""
    return [line for line in result.stdout.splitlines() if not line.startswith('/')]


# --- the frame and clock model --------------------------------------------------

def test_startup_and_virtual_clock(recorder, glut_probe):
    """Frame 1 is the display freeglut does when the window maps (time 0, after
    the reshape and the visibility); then each timer frame, its period later."""
    result = run(recorder, '--frames', 5, glut_probe, '--', 20)
    assert result.returncode == 0, result.stderr
    assert probe_log(result) == [
        'window 160 120',
        '0 reshape 160 120', '0 visibility 1', '0 display 1',
        '1 timer 1', '1 display 2',
        '21 timer 2', '21 display 3',
        '41 timer 3', '41 display 4',
        '61 timer 4', '61 display 5',
    ]


def test_a_recorded_frame_comes_at_its_time(recorder, glut_probe, tmp_path):
    """A script's time lines give each frame the time its clock read live,
    also a frame that came sooner than the timer would bring it (live, an
    expose right after the frame before): the timer fires at that time, and
    the clock never goes back."""
    script = tmp_path / 'times.txt'
    script.write_text('2 time 5\n3 time 5\n4 time 50\n')
    result = run(recorder, '--frames', 4, '--input', script, glut_probe, '--', 20)
    assert result.returncode == 0, result.stderr
    assert probe_log(result)[3:] == ['0 display 1', '5 timer 1', '5 display 2', '5 timer 2', '5 display 3',
                                     '50 timer 3', '50 display 4']


def test_size_option_wins_over_the_program(recorder, glut_probe, tmp_path):
    shot = tmp_path / 'small.png'
    result = run(recorder, '--frames', 2, '--size', '64x48', '--shot', '2:%s' % shot, glut_probe)
    assert result.returncode == 0, result.stderr
    assert probe_log(result)[:2] == ['window 64 48', '0 reshape 64 48']
    picture = pictures.read(shot)
    assert (picture.width, picture.height) == (64, 48)


@pytest.mark.parametrize('mode, frames, expected', [
    # An idle callback runs every pass and takes no virtual time.
    ('idle', 3, ['0 display 1', '0 display 2', '0 display 3']),
    # A single-buffered window shows a frame at the end of each display.
    ('single', 2, ['0 display 1', '1 timer 1', '1 display 2']),
])
def test_other_ways_to_draw(recorder, glut_probe, mode, frames, expected):
    result = run(recorder, '--frames', frames, glut_probe, '--', 20, mode)
    assert result.returncode == 0, result.stderr
    assert [line for line in probe_log(result) if 'display' in line or 'timer' in line] == expected


def test_warp_pointer_moves_it_as_x_does(recorder, glut_probe):
    """Reported in the next pass, as a move: into the window, so an entry first."""
    result = run(recorder, '--frames', 3, glut_probe, '--', 20, 'warp')
    assert result.returncode == 0, result.stderr
    assert probe_log(result)[4:] == ['1 timer 1', '1 display 2', '1 entry 1', '1 passive 50 60',
                                     '21 timer 2', '21 display 3']


def test_reshape_window_resizes_the_frames(recorder, glut_probe, tmp_path):
    result = run(recorder, '--frames', 5, '--png', tmp_path / 'frames', glut_probe, '--', 20, 'reshape')
    assert result.returncode == 0, result.stderr
    assert '21 reshape 320 200' in probe_log(result)
    frames = [pictures.read(tmp_path / 'frames' / ('frame-%05d.png' % k)) for k in range(1, 6)]
    sizes = [(frame.width, frame.height) for frame in frames]
    assert sizes == [(160, 120)] * 3 + [(320, 200)] * 2


# --- scripted input ----------------------------------------------------------------

def test_input_reaches_the_callbacks(recorder, glut_probe, tmp_path):
    script = tmp_path / 'input.txt'
    script.write_text('\n'.join([
        '# keys, then the mouse',
        '2 key a',
        '2 key A        # typed with Shift',
        '3 keydown Left',
        '3 keyup Left',
        '3 key #',
        '4 move 10 20   # into the window',
        '4 press left 10 20',
        '4 move 30 20',
        '4 release left 40 20',
        '5 move 500 20  # out of it',
        '',
    ]))
    result = run(recorder, '--frames', 5, '--input', script, glut_probe)
    assert result.returncode == 0, result.stderr
    events = [line for line in probe_log(result)[1:] if 'timer' not in line]
    assert events == [
        '0 reshape 160 120', '0 visibility 1', '0 display 1',
        # Input for frame k comes at frame k's time, just before it is drawn.
        '1 keyboard 97 0 0 modifiers 0', '1 keyboard-up 97 0 0',
        '1 keyboard 65 0 0 modifiers 1', '1 keyboard-up 65 0 0',
        '1 display 2',
        '21 special 100 0 0', '21 special-up 100 0 0',
        '21 keyboard 35 0 0 modifiers 1', '21 keyboard-up 35 0 0',
        '21 display 3',
        # Into the window: an entry, then a move without a button; a press,
        # moves with it held, and the release, where the pointer went first.
        '41 entry 1', '41 passive 10 20',
        '41 mouse 0 0 10 20', '41 motion 30 20', '41 motion 40 20', '41 mouse 0 1 40 20',
        '41 display 4',
        '61 entry 0',
        '61 display 5',
    ]


@pytest.mark.parametrize('mode, expected', [
    # As freeglut on X: the wheel is buttons 3 (away from the user) and 4, pressed and released ...
    ('plain', ['21 entry 1', '21 passive 30 40', '21 mouse 3 0 30 40', '21 mouse 3 1 30 40',
               '21 mouse 3 0 30 40', '21 mouse 3 1 30 40', '41 mouse 4 0 30 40', '41 mouse 4 1 30 40',
               '41 motion 35 45', '41 mouse 4 0 35 45', '41 mouse 4 1 35 45']),
    # ... unless a wheel callback is there: then a call of it a step, to wheel 0.
    ('wheel', ['21 entry 1', '21 passive 30 40', '21 wheel 0 1 30 40', '21 wheel 0 1 30 40',
               '41 wheel 0 -1 30 40', '41 motion 35 45', '41 wheel 0 -1 35 45']),
])
def test_the_wheel_reaches_the_callbacks_as_x_gives_it(recorder, glut_probe, tmp_path, mode, expected):
    """Where the pointer is, or first moved to where the line says; while a
    button is held the motion callback takes the move."""
    script = tmp_path / 'wheel.txt'
    script.write_text('3 wheel 2 30 40\n4 press left 30 40\n4 wheel -1\n4 wheel -1 35 45\n5 release left 35 45\n')
    result = run(recorder, '--frames', 5, '--input', script, glut_probe, '--', 20, mode)
    assert result.returncode == 0, result.stderr
    events = [line for line in probe_log(result) if 'wheel' in line or 'mouse 3' in line or 'mouse 4' in line
              or 'entry' in line or 'passive' in line or 'motion' in line]
    assert events == expected


def test_a_wheel_outside_the_window_is_a_mistake(recorder, glut_probe, tmp_path):
    script = tmp_path / 'wheel.txt'
    for text, message in [('2 wheel 1\n', 'line 1: wheel with the pointer outside the 160 x 120 window (it starts '
                                           'outside): give the wheel x and y, or move the pointer in first'),
                          ('2 move 5 5\n3 wheel 1 500 20\n', 'line 2: wheel at (500, 20), outside the 160 x 120 window')]:
        script.write_text(text)
        result = run(recorder, '--frames', 3, '--input', script, glut_probe)
        assert result.returncode == 1
        assert 'input script ' + message in result.stderr, result.stderr


def test_a_scripted_drag_turns_the_camera_as_a_real_one(recorder, scene_probe, tmp_path):
    """100 pixels right from a press off the centre: azimuth 0 - 100 x 0.003,
    rounded to float, bit for bit; the motion draws its frame at once."""
    script = tmp_path / 'drag.txt'
    script.write_text('3 press left 300 200\n3 move 400 200\n5 release left 400 200\n')
    result = run(recorder, '--frames', 6, '--input', script, scene_probe, '--', 'angles')
    assert result.returncode == 0, result.stderr
    turned = '%08x' % struct.unpack('<I', struct.pack('<f', 0.0 - 100.0 * 0.003))[0]
    assert turned == 'be99999a'
    zero = '00000000'
    assert probe_log(result) == [
        'frame 1 azimuth %s elevation %s' % (zero, zero),
        'frame 2 azimuth %s elevation %s' % (zero, zero),
        'frame 3 azimuth %s elevation %s' % (turned, zero),  # drawn by the motion
        'frame 4 azimuth %s elevation %s' % (turned, zero),
        'frame 5 azimuth %s elevation %s' % (turned, zero),
        'frame 6 azimuth %s elevation %s' % (turned, zero),
    ]


def test_a_viewer_runs_on_the_offscreen_table(recorder, scene_probe):
    """A program built with the viewer takes the off-screen platform's own
    table from the library the recorder preloads, with no GLUT call between
    (a GLUT program, the other tests' probe, goes through the library's GLUT
    calls to the same platform)."""
    result = run(recorder, '--frames', 3, scene_probe, '--', 'platform')
    assert result.returncode == 0, result.stderr
    assert probe_log(result) == ['platform off-screen']
    # Negative control: the same program on its own is on GLUT (which then
    # finds no display).
    alone = subprocess.run([str(scene_probe), 'platform'], capture_output=True, text=True, timeout=60,
                           env={k: v for k, v in os.environ.items() if k != 'DISPLAY'})
    assert alone.stdout.splitlines()[:1] == ['platform GLUT']


# --- the same bytes every time --------------------------------------------------------

def record_face(recorder, viewer, folder):
    result = run(recorder, '--frames', 60, '--gif', folder / 'face.gif', '--png', folder / 'frames', viewer)
    assert result.returncode == 0, result.stderr
    files = [folder / 'face.gif'] + sorted((folder / 'frames').iterdir())
    return {f.name: f.read_bytes() for f in files}


def test_same_bytes_twice_even_under_load(recorder, viewer, tmp_path):
    (tmp_path / 'a').mkdir()
    (tmp_path / 'b').mkdir()
    first = record_face(recorder, viewer, tmp_path / 'a')
    # Both cores busy for the second recording.
    hogs = [subprocess.Popen(['/usr/bin/python3', '-c', 'while True: pass']) for _ in range(2)]
    try:
        second = record_face(recorder, viewer, tmp_path / 'b')
    finally:
        for hog in hogs:
            processes.stop(hog)
    assert len(first) == 61
    assert first == second
    # Negative control: the frames do differ from one another.
    assert first['frame-00010.png'] != first['frame-00011.png']


def mean_difference(a, b):
    assert (a.width, a.height) == (b.width, b.height)
    return sum(abs(x - y) for x, y in zip(a.data, b.data)) / len(a.data)


def gif_and_frames(recorder, program, folder, frames, *args):
    result = run(recorder, '--frames', frames, '--gif', folder / 'out.gif', '--png', folder / 'frames', program, *args)
    assert result.returncode == 0, result.stderr
    shown = pictures.animation_frames(folder / 'out.gif')
    drawn = [pictures.read(folder / 'frames' / ('frame-%05d.png' % k)) for k in range(1, frames + 1)]
    return result, shown, drawn


def test_gif_shows_the_frames_drawn(recorder, viewer, glut_probe, tmp_path):
    """Each frame the GIF shows, drawn over what the frames before it left,
    is the frame recorded: exactly, when it has 256 colours or fewer where it
    changes (the face); reduced to 256 by giflib's quantiser, and said so,
    when it has more."""
    (tmp_path / 'face').mkdir()
    result, shown, drawn = gif_and_frames(recorder, viewer, tmp_path / 'face', 40)
    # Frame 1, shown for 1 ms, is left out: the GIF starts at frame 2.
    assert len(shown) == 39
    mismatched = [k for k, picture in enumerate(shown, start=2) if picture != drawn[k - 1]]
    assert not mismatched, 'GIF frames differ from the frames drawn: %s' % mismatched
    assert 'quantiser' not in result.stderr
    # Negative control: shown one frame late, the same comparison fails.
    assert any(picture != drawn[k] for k, picture in enumerate(shown[:-1], start=2))

    (tmp_path / 'gradient').mkdir()
    result, shown, drawn = gif_and_frames(recorder, glut_probe, tmp_path / 'gradient', 12, '--', 20, 'gradient')
    assert len(shown) == 11
    assert 'the GIF shows those reduced to 256 by giflib' in result.stderr
    assert '11 of the GIF\'s 11 frames have more than 256 colours' in result.stderr
    for k, picture in enumerate(shown, start=2):
        assert mean_difference(picture, drawn[k - 1]) < 20, "frame %d" % k
    # Negative control: the grey alone is far from the gradient.
    grey = pictures.Picture.filled(drawn[2].width, drawn[2].height, drawn[2].pixel(0, 0))
    assert mean_difference(grey, drawn[2]) > 20
    # Frames are encoded several at once; the reduced ones too come out the
    # same every time.
    gif = (tmp_path / 'gradient' / 'out.gif').read_bytes()
    for attempt in range(3):
        again = tmp_path / ('again-%d.gif' % attempt)
        result = run(recorder, '--frames', 12, '--gif', again, glut_probe, '--', 20, 'gradient')
        assert result.returncode == 0, result.stderr
        assert again.read_bytes() == gif


@pytest.mark.parametrize('period', [20, 15, 33])
def test_gif_delays_carry_the_period(recorder, glut_probe, tmp_path, period):
    """Frame k (k >= 2) is drawn at 1 + (k - 2) x period ms and shown until the
    next; hundredths are carried so the GIF lasts as long as the scene."""
    gif = tmp_path / 'probe.gif'
    frames = 40
    result = run(recorder, '--frames', frames, '--gif', gif, glut_probe, '--', period)
    assert result.returncode == 0, result.stderr
    delays = pictures.frame_durations(gif)
    # Frame 1 is shown for 1 ms, under half a hundredth: left out.
    assert len(delays) == frames - 1
    assert set(delays) <= {10 * (period // 10), 10 * (period // 10 + 1)}
    last = 1 + (frames - 2) * period
    assert sum(delays) == 10 * ((last + period + 5) // 10 - (1 + 5) // 10)


# --- what goes wrong ------------------------------------------------------------------

BAD_SCRIPTS = [
    ('5 jump', "line 1: unknown event 'jump': expected key, keydown, keyup, move, press, release, wheel or time"),
    ('5 wheel 0', "line 1: 'wheel' needs its steps: a whole number from -10000 to 10000 other than 0, away from "
                  "you positive; then x and y, or neither, not '0'"),
    ('5 wheel 10001', "line 1: 'wheel' needs its steps: a whole number from -10000 to 10000 other than 0"),
    ('5 wheel', "line 1: 'wheel' needs its steps"),
    ('5 wheel 2 100', "line 1: 'wheel' needs x and y after its steps, or neither: whole numbers of window pixels "
                      "from -32768 to 32767 (column 14)"),
    ('5 wheel -1 100 y', "line 1: 'wheel' needs x and y after its steps, or neither: whole numbers of window "
                         "pixels from -32768 to 32767, not 'y' (column 16)"),
    ('5 wheel 1 1 1 1', "line 1: unexpected '1' after the event (a comment starts with #)"),
    ('x key a', "line 1: expected a frame number (1 or more) first, got 'x'"),
    ('0 key a', "line 1: expected a frame number (1 or more) first, got '0'"),
    ('# fine\n3 key', "line 2: 'key' needs a key: one printable character, or Left Right"),
    ('3 key Shift', "line 1: 'key' needs a key: one printable character, or Left Right"),
    ('3 move 10', "line 1: 'move' needs x and y: whole numbers of window pixels"),
    ('3 press up 1 2', "line 1: 'press' needs a button (left, middle or right), then x and y, not 'up'"),
    ('4 key a\n2 key b', 'line 2: frame 2 comes after frame 4: list the events in frame order'),
    ('2 release left 1 1', 'line 1: release left, but left is not pressed'),
    ('2 press left 1 1\n3 press left 2 2', 'line 2: press left, but left is already pressed (release it first)'),
    ('2 keyup a', 'line 1: keyup a, but a is not down (keydown first)'),
    ('2 key a extra', "line 1: unexpected 'extra' after the event (a comment starts with #)"),
    ('200 key a', 'line 1: frame 200 is beyond --frames 100'),
    ('3 time', "line 1: 'time' needs the clock's reading in the frame: a whole number of milliseconds from 0 to"),
    ('3 time 2147483648', "line 1: 'time' needs the clock's reading in the frame: a whole number of milliseconds "
                          "from 0 to 2147483647, not '2147483648'"),
    ('3 time 50\n3 time 60', 'line 2: a second time for frame 3: give each frame one'),
    ('3 time 50\n4 time 40', "line 2: frame 4's time 40 is before frame 3's 50: the clock never goes back"),
]


@pytest.mark.parametrize('text, message', BAD_SCRIPTS, ids=[m.split(': ', 1)[1][:30] for _, m in BAD_SCRIPTS])
def test_bad_input_script(recorder, viewer, tmp_path, text, message):
    script = tmp_path / 'bad.txt'
    script.write_text(text + '\n')
    gif = tmp_path / 'out.gif'
    result = run(recorder, '--input', script, '--gif', gif, viewer)
    assert result.returncode == 2
    assert 'quorvane-record: input script %s: %s' % (script, message) in result.stderr
    assert not gif.exists()
    assert os.listdir(tmp_path) == ['bad.txt']


def test_bad_command_lines(recorder, viewer, tmp_path):
    cases = [
        (['--frames', '0', viewer], '--frames needs a whole number of frames, 1 or more'),
        (['--shot', '101:%s' % (tmp_path / 'x.png'), viewer], 'frame 101 is beyond --frames 100'),
        (['--size', '640', viewer], '--size needs WIDTHxHEIGHT'),
        (['--input', tmp_path / 'missing.txt', viewer], 'cannot read the input script'),
        (['--gif', tmp_path / 'no' / 'such' / 'x.gif', viewer], 'its folder %s does not exist' % (tmp_path / 'no' / 'such')),
        (['--shot', '1:%s' % tmp_path, viewer], 'it is a folder'),
        ([tmp_path / 'nothing'], 'no such program'),
        ([viewer, 'extra'], "'extra' after PROGRAM: options go before it"),
    ]
    for args, message in cases:
        result = run(recorder, *args)
        assert result.returncode == 2, (args, result.stderr)
        assert message in result.stderr, (args, result.stderr)
    assert os.listdir(tmp_path) == []


def test_frames_folder_with_other_files_is_left_alone(recorder, viewer, tmp_path):
    folder = tmp_path / 'frames'
    folder.mkdir()
    (folder / 'notes.txt').write_text('mine')
    result = run(recorder, '--frames', 2, '--png', folder, viewer)
    assert result.returncode == 2
    assert 'it holds notes.txt, which no recording wrote' in result.stderr
    assert os.listdir(folder) == ['notes.txt']


FAILURES = [
    # (program args, extra recorder args, message)
    (['/bin/true'], [], '/bin/true is not a viewer program: it ended with status 0 without opening a GLUT window'),
    # The viewer's own report of a scene that threw, carried into the summary.
    (['SCENE', '--', 'throw', '5'], [],
     'exited with status 1 in frame 5: your scene threw std::runtime_error: the scene ran out of points'),
    # An exception the viewer never sees: the C++ runtime's report.
    (['SCENE', '--', 'terminate', '7'], [],
     'died of SIGABRT (Aborted) in frame 7: the scene threw std::out_of_range: no point 12'),
    (['SCENE', '--', 'hang', '3'], ['--timeout', '8'],
     'frame 3 did not finish within 8 s (--timeout): the scene never returned, so the program was stopped'),
    (['SCENE', '--', 'exit', '5'], [], 'ended after frame 4, before frame 100 (--frames)'),
    (['PROBE', '--', '20', 'static'], [],
     'after frame 1 the program waits with nothing to wake it (no timer, no idle callback, no redisplay), '
     'so frame 2 never comes'),
    (['PROBE', '--', '20', 'leave'], [], 'ended after frame 5, before frame 100 (--frames)'),
    (['PROBE', '--', '20', 'teapot'], [], 'the program calls glutSolidTeapot, which the off-screen GLUT does not provide'),
    (['PROBE', '--', '20', 'windows'], [], 'the program opens a second window; a recording has one window'),
]


@pytest.mark.parametrize('program, extra, message', FAILURES, ids=[' '.join(f[0]) for f in FAILURES])
def test_failed_recordings_write_nothing(recorder, scene_probe, glut_probe, tmp_path, program, extra, message):
    program = [{'SCENE': scene_probe, 'PROBE': glut_probe}.get(word, word) for word in program]
    earlier = tmp_path / 'earlier.gif'
    earlier.write_bytes(b'an earlier recording')
    result = run(recorder, '--gif', earlier, '--png', tmp_path / 'frames', '--shot', '1:%s' % (tmp_path / 'one.png'),
                 *(extra + program))
    assert result.returncode == 1, result.stderr
    assert message in result.stderr
    # Nothing half written, and the earlier file as it was.
    assert sorted(os.listdir(tmp_path)) == ['earlier.gif']
    assert earlier.read_bytes() == b'an earlier recording'


@pytest.mark.parametrize('program, extra, message', [f for f in FAILURES if f[0][0] == 'SCENE'],
                         ids=[' '.join(f[0]) for f in FAILURES if f[0][0] == 'SCENE'])
def test_failures_name_the_frame_when_no_frame_is_kept(recorder, scene_probe, program, extra, message):
    """Frames the recorder keeps nothing of are only counted, not sent: the
    messages still name the right frame."""
    result = run(recorder, *(extra + [scene_probe] + program[1:]))
    assert result.returncode == 1, result.stderr
    assert message in result.stderr


@pytest.mark.parametrize('keep', [False, True], ids=['counted', 'kept'])
def test_timeout_is_for_each_frame(recorder, scene_probe, tmp_path, keep):
    """Six frames of 300 ms each take longer than the 1 s timeout together,
    but no one frame does: the recording succeeds."""
    outputs = ['--png', tmp_path / 'frames'] if keep else []
    result = run(recorder, '--frames', 6, '--timeout', 1, *outputs, scene_probe, '--', 'slow', 300)
    assert result.returncode == 0, result.stderr
    if keep:
        assert sorted(os.listdir(tmp_path / 'frames')) == ['frame-%05d.png' % k for k in range(1, 7)]


def test_run_timeout_is_for_the_whole_run(recorder, scene_probe, tmp_path):
    """Frames of 300 ms each, none over --timeout, but together past
    --run-timeout 1: stopped in the frame the second ran out in, timed_out."""
    result_file = tmp_path / 'result.json'
    started = time.monotonic()
    result = run(recorder, '--frames', 20, '--timeout', 5, '--run-timeout', 1, '--result', result_file, scene_probe,
                 '--', 'slow', 300)
    assert time.monotonic() - started < 4
    assert result.returncode == 1
    assert "did not finish within the run's 1 s (--run-timeout)" in result.stderr, result.stderr
    outcome = json.loads(result_file.read_text())
    assert outcome['outcome'] == 'timed_out'
    assert 1 <= outcome['frame'] <= 5, outcome
    assert '%d did not finish' % outcome['frame'] in result.stderr


def test_modifiers_outside_an_input_callback(recorder, glut_probe):
    """As freeglut: a warning on stderr, and 0."""
    result = run(recorder, '--frames', 2, glut_probe, '--', 20, 'modifiers')
    assert result.returncode == 0, result.stderr
    assert '1 modifiers outside 0' in probe_log(result)
    assert 'glutGetModifiers() called outside an input callback' in result.stderr


def test_help(recorder):
    result = run(recorder, '--help')
    assert result.returncode == 0
    assert result.stdout.startswith('usage: quorvane-record [--frames N]')
