"""quorvane-record and saveScreenshot under programs and paths that would do
harm: outputs that are not the user's files, one path given twice, input from
pipes and FIFOs, a scene's children, text written to the recorder's channel,
malformed scripts and options, memory limits, signals, and the outcome of
every run as JSON (--result)."""

import json
import os
import random
import resource
import signal
import stat
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import pictures  # noqa: E402


def run(recorder, *args, timeout=120, **kwargs):
    words = [a if isinstance(a, bytes) else str(a) for a in args]
    return subprocess.run([recorder] + words, capture_output=True, timeout=timeout, **kwargs)


def err(result):
    return result.stderr.decode('utf-8', 'replace')


def alive(pid):
    """Whether pid is a process that has not ended (a zombie has)."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


# --- outputs: all or nothing, nothing that is not a recording replaced ---------

def make_device(path):
    os.mknod(str(path), 0o666 | stat.S_IFCHR, os.makedev(1, 3))  # a copy of /dev/null


NOT_REPLACED = [
    # (what is at the path, how it is made, part of the message)
    ('device', make_device, 'it is not a regular file'),
    ('fifo', lambda p: os.mkfifo(str(p)), 'it is not a regular file'),
    ('read-only file', lambda p: (p.write_bytes(b'mine'), p.chmod(0o444)), 'it is read-only'),
    ('link to a file', lambda p: (p.with_name('target').write_bytes(b'mine'), p.symlink_to('target')),
     'it is a symbolic link'),
    ('link loop', lambda p: p.symlink_to(p.name), 'it is a symbolic link'),
    ('folder', lambda p: p.mkdir(), 'it is a folder'),
]


@pytest.mark.parametrize('kind, make, message', NOT_REPLACED, ids=[c[0] for c in NOT_REPLACED])
@pytest.mark.parametrize('option', ['--gif', '--shot', '--result'])
def test_a_path_that_is_not_the_users_file_is_left_alone(recorder, scene_probe, tmp_path, kind, make, message,
                                                         option):
    path = tmp_path / 'out'
    try:
        make(path)
    except PermissionError:
        pytest.skip('making a device needs root outside a user namespace')
    before = {p.name: (os.lstat(str(p)).st_mode, os.lstat(str(p)).st_rdev) for p in tmp_path.iterdir()}
    args = [option, '1:%s' % path if option == '--shot' else path]
    if option != '--gif':
        args += ['--gif', tmp_path / 'good.gif']
    result = run(recorder, '--frames', 2, *args, scene_probe, timeout=30)
    assert result.returncode == 2, err(result)
    assert message in err(result)
    after = {p.name: (os.lstat(str(p)).st_mode, os.lstat(str(p)).st_rdev) for p in tmp_path.iterdir()}
    # The thing is as it was, and nothing else was written (no GIF either).
    assert after == before


def test_one_failing_output_writes_none(recorder, scene_probe, tmp_path):
    """A symbolic-link loop for --png and a good GIF: refused before anything
    runs, the GIF not written."""
    (tmp_path / 'loop').symlink_to('loop')
    result = run(recorder, '--frames', 2, '--gif', tmp_path / 'ok.gif', '--png', tmp_path / 'loop', scene_probe)
    assert result.returncode == 2, err(result)
    assert sorted(os.listdir(tmp_path)) == ['loop']


def test_a_path_the_program_takes_during_the_run_fails_the_run_and_keeps_the_rest(recorder, scene_probe, tmp_path):
    """The scene makes a folder where the GIF goes: the recording fails, the
    earlier shot keeps its old bytes and no new file appears."""
    shot = tmp_path / 'a.png'
    shot.write_bytes(b'an earlier shot')
    gif = tmp_path / 'b.gif'
    result = run(recorder, '--frames', 3, '--shot', '1:%s' % shot, '--gif', gif, scene_probe, '--', 'mkdir', gif)
    assert result.returncode == 1, err(result)
    assert 'cannot write the GIF %s: it is a folder' % gif in err(result)
    assert shot.read_bytes() == b'an earlier shot'
    assert sorted(os.listdir(tmp_path)) == ['a.png', 'b.gif']
    assert os.listdir(gif) == []


SAME_PATH = [
    ('two shots', lambda d: ['--shot', '1:%s' % (d / 'x.png'), '--shot', '2:%s' % (d / 'x.png')]),
    ('shot and GIF', lambda d: ['--shot', '1:%s' % (d / 'x'), '--gif', d / 'x']),
    ('written two ways', lambda d: ['--shot', '1:%s' % (d / 'sub' / '..' / 'x.png'), '--shot', '2:%s' % (d / 'x.png')]),
    ('shot in the frames folder', lambda d: ['--png', d / 'frames', '--shot', '1:%s' % (d / 'frames' / 'a.png')]),
    ('output over the input', lambda d: ['--input', d / 'input.txt', '--gif', d / 'input.txt']),
    ('result over an output', lambda d: ['--gif', d / 'x.gif', '--result', d / 'x.gif']),
]


@pytest.mark.parametrize('case, args', SAME_PATH, ids=[c[0] for c in SAME_PATH])
def test_one_path_for_two_outputs_is_refused(recorder, scene_probe, tmp_path, case, args):
    (tmp_path / 'sub').mkdir()
    (tmp_path / 'frames').mkdir()
    (tmp_path / 'input.txt').write_text('2 key a\n')
    before = sorted(p.name for p in tmp_path.rglob('*'))
    result = run(recorder, '--frames', 2, *args(tmp_path), scene_probe)
    assert result.returncode == 2, err(result)
    assert 'give each its own' in err(result) or 'which the recording replaces whole' in err(result)
    assert sorted(p.name for p in tmp_path.rglob('*')) == before
    assert (tmp_path / 'input.txt').read_text() == '2 key a\n'


# --- saveScreenshot: the old picture or the new one, whole ------------------------

def test_save_screenshot_on_a_full_disk_keeps_the_old_picture(recorder, scene_probe, tmp_path):
    """A file-size limit stands in for a full disk: the write fails, the
    earlier picture stays byte for byte and nothing else is left."""
    path = tmp_path / 'shot.png'
    first = run(recorder, '--frames', 3, '--size', '500x400', scene_probe, '--', 'screenshot', path)
    assert first.returncode == 0, err(first)
    good = path.read_bytes()
    assert len(good) > 1024

    def small_disk():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

    result = run(recorder, '--frames', 3, '--size', '500x400', scene_probe, '--', 'screenshot', path,
                 preexec_fn=small_disk)
    assert 'saveScreenshot could not write %s: File too large' % path in err(result)
    assert path.read_bytes() == good
    assert os.listdir(tmp_path) == ['shot.png']


def test_save_screenshot_killed_while_writing_leaves_a_whole_picture(recorder, scene_probe, tmp_path):
    """A viewer that saves every frame, killed at random moments: the path
    always holds a picture that decodes whole, and nothing else is left but,
    where a kill fell between naming the finished picture and moving it over
    the old one, that hidden name (one for the path, taken over by the next
    save)."""
    path = tmp_path / 'shot.png'
    rng = random.Random(29)
    for attempt in range(15):
        recording = subprocess.Popen([recorder, '--frames', '100000', '--size', '1200x900', scene_probe, '--',
                                      'screenshots', str(path)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.time() + 30
            while not path.exists() and time.time() < deadline:
                time.sleep(0.01)
            time.sleep(rng.uniform(0.05, 0.6))
            children = open('/proc/%d/task/%d/children' % (recording.pid, recording.pid)).read().split()
            for child in children:
                os.kill(int(child), signal.SIGKILL)
        finally:
            recording.wait(timeout=30)
            recording.stderr.close()
        picture = pictures.read(path)  # raises if the file is cut short
        assert (picture.width, picture.height) == (1200, 900), attempt
        assert set(os.listdir(tmp_path)) <= {'shot.png', '.shot.png.saving'}, attempt


# --- the input script: read once, from anything readable -------------------------------

DRAG = '3 press left 300 200\n3 move 400 200\n5 release left 400 200\n'
TURNED = 'frame 4 azimuth be99999a'


def test_input_from_a_pipe_or_process_substitution(recorder, scene_probe, tmp_path):
    piped = subprocess.run([recorder, '--frames', '5', '--input', '/dev/stdin', scene_probe, '--', 'angles'],
                           input=DRAG.encode(), capture_output=True, timeout=60)
    assert piped.returncode == 0, err(piped)
    assert TURNED in piped.stdout.decode()
    substituted = subprocess.run(['bash', '-c', '"$0" --frames 5 --input <(printf "$1") "$2" -- angles',
                                  recorder, DRAG, scene_probe], capture_output=True, timeout=60)
    assert substituted.returncode == 0, err(substituted)
    assert TURNED in substituted.stdout.decode()
    # Negative control: without the drag the camera stays.
    still = run(recorder, '--frames', 5, scene_probe, '--', 'angles')
    assert TURNED not in still.stdout.decode()


def test_input_that_is_a_folder_or_a_fifo_nobody_writes(recorder, scene_probe, tmp_path):
    result = run(recorder, '--input', tmp_path, scene_probe, timeout=30)
    assert result.returncode == 2
    assert 'cannot read the input script %s: it is a folder' % tmp_path in err(result)
    fifo = tmp_path / 'fifo'
    os.mkfifo(str(fifo))
    started = time.monotonic()
    result = run(recorder, '--timeout', 1, '--input', fifo, scene_probe, timeout=30)
    assert time.monotonic() - started < 10
    assert result.returncode == 2
    assert 'nothing came within 1 s (--timeout): no program writes to it' in err(result)


# --- the process tree -----------------------------------------------------------------

def test_a_scenes_children_neither_stall_the_run_nor_outlive_it(recorder, scene_probe, tmp_path):
    """A background job, a forked child and a daemon of its own session, all
    still running when the frames are done: the run ends at once with the
    frames' verdict, and none of them is left."""
    started = time.monotonic()
    result = run(recorder, '--frames', 5, '--gif', tmp_path / 'spawn.gif', scene_probe, '--', 'spawn', timeout=60)
    took = time.monotonic() - started
    assert result.returncode == 0, err(result)
    assert took < 20, took
    pids = {line.split()[0]: int(line.split()[1]) for line in result.stdout.decode().splitlines()
            if line.split()[0] in ('background', 'forked', 'daemon')}
    assert set(pids) == {'background', 'forked', 'daemon'}, result.stdout
    still = [name for name, pid in pids.items() if alive(pid)]
    assert not still, 'left running: %s' % still
    assert (tmp_path / 'spawn.gif').exists()


def test_text_on_the_recorders_channel_is_an_error_of_the_run(recorder, scene_probe, tmp_path):
    """A scene that writes a line to every descriptor it may have: the run
    fails with a message (the channel is found among them), never a crash of
    the recorder, and nothing is left."""
    result = run(recorder, '--frames', 5, '--gif', tmp_path / 'x.gif', '--png', tmp_path / 'frames', scene_probe,
                 '--', 'scribble', timeout=60)
    assert result.returncode == 1, err(result)
    assert "the recorder's channel carried" in err(result)
    assert 'terminate called' not in err(result)
    assert os.listdir(tmp_path) == []


# --- messages -------------------------------------------------------------------------

def one_line(text):
    lines = [line for line in text.splitlines() if line.startswith('quorvane-record:')]
    assert len(lines) == 1, text
    return lines[0]


BAD_TEXT = [
    # (script bytes, what the message says)
    (b'3 key ' + b'w' * (10 << 20) + b'\n', "'key' needs a key"),
    (b'3 key \x1b[31mred\n', 'a control character \\x1b: a script is plain text (column 7)'),
    (b'1\x00zzz key a\n', 'line 1: a control character \\x00: a script is plain text (column 2)'),
    (b'2 key a\r3 key b\r', 'line 1: a carriage return (\\r) that ends no line'),
    (b'2 move 99999999999 3\n', "from -32768 to 32767, not '99999999999' (column 8)"),
    (b'2 move 10 -40000\n', "from -32768 to 32767, not '-40000' (column 11)"),
    (b'99999999999999999999999 key a\n', "frame '99999999999999999999999' is too large (column 1)"),
    (b'2 jump \xc3\xa9\n', "unknown event 'jump'"),
    (b'2 key \xc3\xa9\n', "not '\\xc3\\xa9' (column 7)"),
]


@pytest.mark.parametrize('text, message', BAD_TEXT, ids=[m[:24] for _, m in BAD_TEXT])
def test_bad_script_text_is_said_in_a_line(recorder, scene_probe, tmp_path, text, message):
    script = tmp_path / 'bad.txt'
    script.write_bytes(text)
    result = run(recorder, '--frames', 5, '--input', script, scene_probe)
    assert result.returncode == 2
    line = one_line(err(result))
    assert message in line
    assert len(line) < 400, len(line)
    assert all(32 <= ord(c) < 127 for c in line), repr(line)


@pytest.mark.parametrize('text', [b'\xef\xbb\xbf3 press left 300 200\r\n3 move 400 200\r\n5 release left 400 200\r\n'],
                         ids=['byte-order mark and CR LF'])
def test_scripts_from_other_editors_are_read(recorder, scene_probe, tmp_path, text):
    script = tmp_path / 'windows.txt'
    script.write_bytes(text)
    result = run(recorder, '--frames', 5, '--input', script, scene_probe, '--', 'angles')
    assert result.returncode == 0, err(result)
    assert TURNED in result.stdout.decode()


BAD_OPTIONS = [
    (['--timeout', '1e10'], "--timeout needs a number of seconds from 0.001 to 86400 (a day), not '1e10'"),
    (['--timeout', 'nan'], "not 'nan'"),
    (['--timeout', '0'], "not '0'"),
    (['--run-timeout', '0'], "--run-timeout needs a number of seconds from 0.001 to 86400 (a day), not '0'"),
    (['--frames', '99999999999999999999'], "--frames needs a whole number of frames, 1 or more (at most 100000000)"),
    (['--frames', '100000001'], 'at most 100000000'),
    (['--memory', '0'], "--memory needs a whole number of MiB from 1 to 1048576, not '0'"),
    (['--memory', '1e3'], "not '1e3'"),
    (['--size', '16385x2'], "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each)"),
    (['--shot', '99999999999999999999:x.png'], '--shot needs FRAME:FILE'),
    (['--gif', 'a.gif', '--gif', 'b.gif'], '--gif is given twice'),
    (['--\x1b[2J'], "unknown option '--\\x1b[2J'"),
    (['--frames', 'x' * 100000], "..."),
]


@pytest.mark.parametrize('args, message', BAD_OPTIONS, ids=[' '.join(a)[:24] for a, _ in BAD_OPTIONS])
def test_every_option_has_its_range(recorder, scene_probe, tmp_path, args, message):
    result = run(recorder, *args, scene_probe, cwd=str(tmp_path))
    assert result.returncode == 2
    line = one_line(err(result))
    assert message in line
    assert len(line) < 300
    assert all(32 <= ord(c) < 127 for c in line), repr(line)
    assert os.listdir(tmp_path) == []


# --- memory -----------------------------------------------------------------------------

def test_a_memory_limit_is_reported_as_out_of_memory(recorder, scene_probe, viewer, tmp_path):
    """A scene that leaks 64 MiB a frame under --memory 600: out of memory in
    the frame it ran out in, not "your scene threw std::bad_alloc"; a limit
    too small for Mesa itself says so too, not "is Mesa's EGL installed?"."""
    # Mesa's memory grows with its drawing threads, one a core: two, on any machine.
    env = dict(os.environ, LP_NUM_THREADS='2')
    result_file = tmp_path / 'result.json'
    result = run(recorder, '--memory', 600, '--result', result_file, scene_probe, '--', 'leak', 64, timeout=60,
                 env=env)
    assert result.returncode == 1, err(result)
    line = one_line(err(result))
    assert 'ran out of memory in frame' in line and 'it needed more than --memory 600 MiB' in line, line
    outcome = json.loads(result_file.read_text())
    assert outcome['outcome'] == 'out_of_memory'
    assert 2 <= outcome['frame'] <= 12, outcome
    # The same scene without the leak runs within the limit.
    ok = run(recorder, '--memory', 600, '--frames', 20, scene_probe, timeout=60, env=env)
    assert ok.returncode == 0, err(ok)

    small = run(recorder, '--memory', 20, '--result', result_file, viewer, timeout=60, env=env)
    assert small.returncode == 1
    assert 'ran out of memory in frame 1' in one_line(err(small)), err(small)
    assert json.loads(result_file.read_text())['outcome'] == 'out_of_memory'


# --- signals ----------------------------------------------------------------------------

@pytest.mark.parametrize('sig', [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT],
                         ids=['SIGINT', 'SIGTERM', 'SIGHUP', 'SIGQUIT'])
def test_a_signal_leaves_nothing_behind(recorder, scene_probe, tmp_path, sig):
    out = tmp_path / 'out'
    out.mkdir()
    recording = subprocess.Popen([recorder, '--frames', '1000', '--gif', out / 'x.gif', '--png', out / 'frames',
                                  '--shot', '5:%s' % (out / 'five.png'), scene_probe, '--', 'slow', '20'],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = time.time() + 30
        # Until the frames' folder is being filled.
        while time.time() < deadline and not any(
                len(os.listdir(out / d)) > 3 for d in os.listdir(out) if (out / d).is_dir()):
            time.sleep(0.02)
        program = int(open('/proc/%d/task/%d/children' % (recording.pid, recording.pid)).read().split()[0])
        recording.send_signal(sig)
        status = recording.wait(timeout=30)
    finally:
        if recording.poll() is None:
            recording.kill()
            recording.wait()
    said = recording.stderr.read().decode()
    recording.stderr.close()
    assert status == -sig, said
    assert 'stopped by SIG' in said
    assert os.listdir(out) == []
    assert not alive(program)


# --- the outcome as JSON ----------------------------------------------------------------------

RESULTS = [
    # (recorder args before the program, program args, outcome, frame, more fields)
    ([], ['plain'], 'ok', None, {}),
    ([], ['throw', '5'], 'threw', 5,
     {'exception': {'type': 'std::runtime_error', 'message': 'the scene ran out of points'}}),
    ([], ['segv', '4'], 'crashed', 4, {'signal': 'SIGSEGV'}),
    ([], ['exit', '5'], 'ended_early', 4, {}),
    (['--timeout', '2'], ['hang', '3'], 'timed_out', 3, {}),
    (['--frames', '0'], ['plain'], 'bad_usage', None, {}),
]


@pytest.mark.parametrize('before, args, outcome, frame, more', RESULTS, ids=[r[2] for r in RESULTS])
def test_result_says_how_the_run_ended(recorder, scene_probe, tmp_path, before, args, outcome, frame, more):
    result_file = tmp_path / 'result.json'
    result_file.write_text('an earlier result')
    shot = tmp_path / 'one.png'
    result = run(recorder, '--result', result_file, '--shot', '1:%s' % shot, *before, scene_probe, '--', *args,
                 timeout=60)
    got = json.loads(result_file.read_text())
    assert got['outcome'] == outcome, got
    assert got['frame'] == frame, got
    assert got['status'] == result.returncode
    for key, value in more.items():
        assert got[key] == value, got
    if outcome == 'ok':
        assert got['files'] == [str(shot)] and got['message'] is None
    else:
        assert got['files'] == [] and got['message'] in err(result)
    assert sorted(os.listdir(tmp_path)) == (['one.png', 'result.json'] if outcome == 'ok' else ['result.json'])


def test_result_names_files_whatever_their_names(recorder, scene_probe, tmp_path):
    """UTF-8 names as they are; a byte that is no UTF-8 as U+FFFD, so the
    result still parses (paths on Linux may hold any byte)."""
    result_file = tmp_path / 'result.json'
    good = tmp_path / 'frame \u00e9\u6f22.png'
    odd = os.path.join(str(tmp_path).encode(), b'odd\xff.png')
    result = run(recorder, '--result', result_file, '--frames', 2, '--shot', '1:%s' % good,
                 '--shot', b'2:' + odd, scene_probe)
    assert result.returncode == 0, err(result)
    got = json.loads(result_file.read_bytes().decode('utf-8'))
    assert got['files'] == [str(good), str(tmp_path / 'odd\ufffd.png')]


def test_result_of_programs_that_are_not_viewers(recorder, tmp_path):
    result_file = tmp_path / 'result.json'
    for program, outcome in (('/bin/true', 'not_a_viewer'), (tmp_path / 'nothing', 'does_not_start')):
        result = run(recorder, '--result', result_file, program)
        got = json.loads(result_file.read_text())
        assert got['outcome'] == outcome, got
        assert got['status'] == result.returncode != 0
