"""The off-screen frame k against the real thing: the same program with
freeglut in Xvfb, stopped right after its kth swap and screenshot. Both are
Mesa's llvmpipe; only the path to the picture differs."""

import os
import subprocess
import sys
import time

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from xsession import TITLE, Xvfb, die_with_parent, pictures, stop  # noqa: E402

# The most any channel of any pixel may differ. Both draw into 8 bits a
# channel, so even lit_mesh's shading is rounded alike: none. (Drawn into a
# 10-bit surface and read back as 8, lit_mesh's frame 25 differed by 1 in
# 12902 of its 307200 pixels.)
TOLERANCE = 0


def xvfb_frame(program, frame, shim):
    with Xvfb() as x:
        env = x.env({'LD_PRELOAD': shim, 'STOP_AT_FRAME': str(frame)})
        process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=die_with_parent)
        try:
            deadline = time.monotonic() + 20
            while True:
                with open('/proc/%d/stat' % process.pid) as f:
                    if f.read().rsplit(')', 1)[1].split()[0] == 'T':
                        break
                assert process.poll() is None, 'the program ended before frame %d' % frame
                assert time.monotonic() < deadline, 'frame %d never came' % frame
                time.sleep(0.02)
            window = x.xdotool('search', '--name', '^%s$' % TITLE).split()[0]
            return x.shot(window)
        finally:
            process.kill()
            stop(process)


def headless_frame(recorder, program, frame, folder):
    path = os.path.join(folder, 'frame-%d.png' % frame)
    result = subprocess.run([recorder, '--frames', str(frame), '--shot', '%d:%s' % (frame, path), program],
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    return pictures.read(path)


def differences(a, b):
    """(pixels that differ, largest channel difference)."""
    assert (a.width, a.height) == (b.width, b.height)
    data = b.data
    count = largest = 0
    for i in range(0, len(data), 3):
        d = max(abs(a.data[i + c] - data[i + c]) for c in range(3))
        if d:
            count += 1
            largest = max(largest, d)
    return count, largest


@pytest.mark.parametrize('program, frame', [('viewer', 1), ('viewer', 2), ('viewer', 30), ('lit_mesh', 25)])
def test_headless_frame_is_the_xvfb_frame(recorder, viewer, lit_mesh, stop_shim, tmp_path, program, frame):
    """The face, and the example with lighting (the most rounding)."""
    program = {'viewer': viewer, 'lit_mesh': lit_mesh}[program]
    real = xvfb_frame(program, frame, stop_shim)
    count, largest = differences(real, headless_frame(recorder, program, frame, str(tmp_path)))
    print('frame %d: %d pixels differ, by at most %d' % (frame, count, largest))
    assert largest <= TOLERANCE, '%d pixels differ, by up to %d' % (count, largest)
    # Negative control: the next frame (the scene one step on) is not a match.
    count, largest = differences(real, headless_frame(recorder, program, frame + 1, str(tmp_path)))
    assert largest > TOLERANCE and count > 100
