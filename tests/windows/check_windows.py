#!/usr/bin/python3
"""The Windows build checked from what it draws and prints, under wine in
Xvfb (tests/windows/test.sh runs it with the folders it built):

    check_windows.py --source SOURCE --zip PACKAGE --linux DIR --windows DIR --work DIR
                     [--jobs N] [--consumer EXE]... --checks-debug EXE --checks-release EXE

- the zip: its folders and files, programs that import only Windows' own
  DLLs, a README whose links lead to files in it;
- tests/windows/programs built for Linux (DIR given by --linux) and for
  Windows (--windows), stopped at the same frames on the same clock: the
  PNGs saveScreenshot writes are the same bytes on both, and the frames the
  examples' pictures show are those pictures exactly; same_bits prints the
  same bits on both;
- the zip's own programs on screen: shapes and point_lists show their
  pictures exactly, a left drag turns the viewer's camera, and turns shapes'
  camera exactly as the same drag does on Linux, keys reach keys_and_pace;
- scene programs built outside the tree against the zip (--consumer) show
  their scene; a Debug build reports a scene's mistake, naming the page of the
  installed guide, and a Release build does not.
Where a comparison could pass on nothing, a negative control shows it
rejecting a wrong result (frames that differ, a wrong picture, a DLL Windows
lacks). Checks without input run side by side, those with input alone (see
POINTER_AWAY). Every failure is listed, then the exit status is 1.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
for folder in ('examples', 'tests/e2e', 'tests', 'scripts'):
    sys.path.insert(0, os.path.join(ROOT, folder))
import check_examples as ex  # noqa: E402
import harness as h  # noqa: E402
import pictures  # noqa: E402
from test_drag import steady_view  # noqa: E402
import xsession  # noqa: E402
from xsession import die_with_parent, stop  # noqa: E402

# Windows' own DLLs, which every Windows has: all a program may import.
SYSTEM_DLLS = {'advapi32.dll', 'gdi32.dll', 'glu32.dll', 'kernel32.dll', 'msvcrt.dll', 'opengl32.dll',
               'user32.dll', 'winmm.dll'}

# The frames compared between the two builds of each program. Drawn with the
# same calls and rounded alike by the same Mesa, they must be the same bytes.
FRAMES = {
    'viewer': [2, 29, 30, 68], 'shapes': [2], 'point_lists': [2], 'lit_mesh': [25, 102], 'scoreboard': [97],
    'keys_and_pace': [103], 'your_scene': [86], 'solar_system': [5, 112], 'function_plot': [5, 65],
    'catch_game': [5, 60], 'robot_arm': [5, 112], 'fountain': [5, 112], 'my_scene': [30],
    'globe': [5, 112], 'lit_model': [5, 112],
}
# Programs that load files (a picture, a model) run where those lie, as the
# run command runs them: there a model is drawn from its vertex buffer, whose
# calls Windows' OpenGL gives only through wglGetProcAddress.
IN_EXAMPLES = {'globe', 'lit_model'}
# The frames the committed pictures show (the others' were recorded with input).
PICTURES = {
    ('viewer', 29): 'docs/screenshot.png', ('shapes', 2): 'examples/pictures/shapes.png',
    ('point_lists', 2): 'examples/pictures/point_lists.png', ('lit_mesh', 102): 'examples/pictures/lit_mesh.png',
    ('scoreboard', 97): 'examples/pictures/scoreboard.png',
    ('keys_and_pace', 103): 'examples/pictures/keys_and_pace.png',
    ('your_scene', 86): 'examples/pictures/your_scene.png',
}
# Where no program looks: the pointer waits here, off every window. wine
# keeps one pointer and one set of buttons and keys for all its programs,
# whatever X server shows them: a pointer over one program's window would
# reach the others (catch_game draws a cross where it is), and a drag or a key
# in one would reach them all, so programs that get input run alone.
POINTER_AWAY = (1020, 760)


def exe(folder, name):
    return os.path.join(folder, name + '.exe')


def differing_pixels(a, b):
    if (a.width, a.height) != (b.width, b.height):
        return a.width * a.height
    return sum(a.data[i:i + 3] != b.data[i:i + 3] for i in range(0, len(a.data), 3))


class WineViewer(h.Viewer):
    """A Windows program under wine in an X server of its own. The pointer
    starts off the window (see POINTER_AWAY). wine makes a window before it
    shows it: the window counts once it is visible."""

    def __init__(self, program, args=()):
        super().__init__('wine', [program] + list(args))

    def __enter__(self):
        try:
            self.x.__enter__()
            self.x.xdotool('mousemove', *POINTER_AWAY)
            xsession.Viewer.__enter__(self)
            self.find_window()
            self.wait_drawn()
        except BaseException:
            self.__exit__()
            raise
        return self

    def find_window(self, timeout=30):
        timeout = max(timeout, 30)  # wine may take a while to start on a busy machine
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            h.check(self.alive(), 'the program ended before its window appeared: %s' % self.output())
            found = self.x.run('xdotool', 'search', '--onlyvisible', '--name', '^%s$' % self.title,
                               check_rc=False).stdout.split()
            if found:
                h.check(len(found) == 1, 'expected one window titled %r, found %r' % (self.title, found))
                self.window = int(found[0])
                return self.window
            time.sleep(0.1)
        raise h.CheckFailed('no window titled %r within %d s' % (self.title, timeout))


# --- the zip ---------------------------------------------------------------------

def imported_dlls(program):
    out = subprocess.run(['x86_64-w64-mingw32-objdump', '-p', program], capture_output=True, text=True,
                         check=True).stdout
    return {name.lower() for name in re.findall(r'DLL Name: (\S+)', out)}


def check_imports(program, dlls):
    h.check('opengl32.dll' in dlls, '%s: its imports were not read (%s)' % (program, sorted(dlls)))
    others = sorted(dlls - SYSTEM_DLLS)
    h.check(not others, '%s needs DLLs Windows does not have: %s' % (os.path.basename(program), others))


def check_zip(args):
    package = args.zip
    for path in ['README.md', 'bin/quorvane.exe', 'include/quorvane/quorvane.h', 'include/GL/glut.h', 'include/png.h',
                 'include/zlib.h', 'include/jpeglib.h', 'lib/libquorvane_shell.a', 'lib/libquorvane_shell_checks.a',
                 'lib/libglut.a', 'lib/libpng16.a', 'lib/libjpeg.a', 'lib/libz.a', 'lib/cmake/Quorvane/QuorvaneConfig.cmake',
                 'lib/pkgconfig/quorvane.pc', 'share/doc/quorvane/windows.md', 'share/doc/quorvane/toolkit.md',
                 'share/doc/quorvane/third-party/freeglut-copyright.txt',
                 'share/doc/quorvane/third-party/libjpeg-turbo-copyright.txt',
                 # the files the examples load, beside them
                 'bin/earth.jpg', 'bin/rocket.obj', 'bin/rocket.mtl']:
        h.check(os.path.isfile(os.path.join(package, path)), 'the zip has no %s' % path)
    examples = sorted(name[:-4] for name in os.listdir(os.path.join(args.source, 'examples'))
                      if name.endswith('.cpp')) + ['your_scene']
    for name in examples + ['quorvane']:
        program = exe(os.path.join(package, 'bin'), name)
        h.check(os.path.isfile(program), 'the zip has no bin/%s.exe' % name)
        check_imports(program, imported_dlls(program))
    # Negative control: a program that needs GCC's runtime DLL is refused.
    h.expect_failure(check_imports, 'a program', {'kernel32.dll', 'opengl32.dll', 'libstdc++-6.dll'})
    readme = open(os.path.join(package, 'README.md')).read()
    links = [link.split('#')[0] for link in re.findall(r'\]\(([^)\s]+)\)', readme) if '://' not in link]
    h.check(links, "the zip's README links to nothing")
    for link in links:
        h.check(os.path.exists(os.path.join(package, link)), "the zip's README links to %s, which it lacks" % link)
    return 'the zip: its files, programs importing only %s, the README\'s %d links' % (
        ', '.join(sorted(SYSTEM_DLLS)), len(links))


# --- the same programs built for Linux and for Windows ------------------------------

def run(command, env=None, timeout=120, cwd=None):
    """(exit status, standard output, standard error) of the command. Its
    output goes through files, not pipes: a process wine starts on the way
    (its desktop, say) could hold a pipe open long after the program ends."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                   preexec_fn=die_with_parent, cwd=cwd)
        try:
            status = process.wait(timeout)
        except subprocess.TimeoutExpired:
            stop(process)
            raise h.CheckFailed('%s did not end within %d s' % (' '.join(command), timeout)) from None
        out.seek(0)
        err.seek(0)
        return (status, out.read().decode(errors='replace').replace('\r\n', '\n'),
                err.read().decode(errors='replace').replace('\r\n', '\n'))


def frames_of(x, command, name, frames, folder):
    """{frame: PNG bytes} of the program stopped at those frames (frame_stop.cpp)."""
    os.makedirs(folder, exist_ok=True)
    env = x.env({'QUORVANE_FRAMES': ','.join(map(str, frames)), 'QUORVANE_FRAME_DIR': folder})
    status, _, err = run(command, env, cwd=os.path.join(ROOT, 'examples') if name.split()[0] in IN_EXAMPLES else None)
    h.check(status == 0, '%s ended with status %d: %s' % (name, status, err[-500:]))
    # Frames of a program whose files were not found would match on nothing drawn.
    h.check('could not load' not in err, '%s: %s' % (name, err[-500:]))
    found = {}
    for frame in frames:
        path = os.path.join(folder, 'frame-%d.png' % frame)
        h.check(os.path.isfile(path), '%s saved no frame %d' % (name, frame))
        found[frame] = open(path, 'rb').read()
    return found


def compare_program(args, name):
    frames = FRAMES[name]
    with h.Xvfb() as x:
        x.xdotool('mousemove', *POINTER_AWAY)
        linux = frames_of(x, [os.path.join(args.linux, name)], name + ' (Linux)', frames,
                          os.path.join(args.work, 'linux', name))
        windows = frames_of(x, ['wine', exe(args.windows, name)], name + ' (Windows)', frames,
                            os.path.join(args.work, 'windows', name))
    for frame in frames:
        if windows[frame] != linux[frame]:
            try:
                count = differing_pixels(pictures.decode(linux[frame]), pictures.decode(windows[frame]))
                why = '%d pixels differ' % count if count else 'the same pixels, other bytes'
            except pictures.PictureError as error:
                why = str(error)
            raise h.CheckFailed('%s frame %d: the Windows PNG is not the Linux one (%s)' % (name, frame, why))
    shown = [(frame, path) for (program, frame), path in sorted(PICTURES.items()) if program == name]
    for frame, path in shown:
        count = differing_pixels(pictures.read(os.path.join(args.source, path)), pictures.decode(windows[frame]))
        h.check(count == 0, '%s frame %d is not %s: %d pixels differ' % (name, frame, path, count))
    return '%s: frames %s the same bytes on Windows as on Linux%s' % (
        name, ', '.join(map(str, frames)), ''.join('; frame %d is %s' % shown_one for shown_one in shown))


def check_frames_tell_apart(args):
    """The comparisons can fail: frames of one program differ from each other."""
    viewer = os.path.join(args.work, 'linux', 'viewer')
    a, b = (open(os.path.join(viewer, 'frame-%d.png' % k), 'rb').read() for k in (29, 30))
    h.check(a != b, "the face's frames 29 and 30 are the same bytes: the comparison tells nothing apart")
    picture = pictures.read(os.path.join(args.source, 'examples/pictures/lit_mesh.png'))
    other = pictures.read(os.path.join(args.work, 'linux', 'lit_mesh', 'frame-25.png'))
    h.check(differing_pixels(picture, other) > 1000, "lit_mesh's frame 25 passes for its picture of frame 102")
    return 'negative controls: frames 29 and 30 of the face differ, lit_mesh frame 25 is not its picture'


def check_same_bits(args):
    def lines_of(command):
        status, out, err = run(command)
        h.check(status == 0, '%s failed: %s' % (command[-1], err))
        return out.splitlines()

    linux = lines_of([os.path.join(args.linux, 'same_bits')])
    windows = lines_of(['wine', exe(args.windows, 'same_bits')])
    h.check(len(linux) == len(windows) and len(linux) > 100000,
            'same_bits printed %d lines on Linux, %d on Windows' % (len(linux), len(windows)))
    kinds, examples = {}, {}
    for a, b in zip(linux, windows):
        if a != b:
            kind = a.split()[0]
            kinds[kind] = kinds.get(kind, 0) + 1
            examples.setdefault(kind, []).append('%s on Linux, %s on Windows' % (a, ' '.join(b.split()[2:])))
    totals = {}
    for line in linux:
        totals[line.split()[0]] = totals.get(line.split()[0], 0) + 1
    h.check(not kinds, 'the math gives other bits on Windows than on Linux: ' + '; '.join(
        '%s: %d of %d values, e.g. %s' % (kind, n, totals[kind], ', '.join(examples[kind][:2]))
        for kind, n in sorted(kinds.items())))
    return 'same_bits: %d values the same bits on Windows as on Linux (%s)' % (
        len(linux), ', '.join('%s %d' % kv for kv in sorted(totals.items())))


# --- the zip's own programs on screen ------------------------------------------

def shot_equal_to(viewer, picture, what, timeout=10):
    try:
        return viewer.wait_for(lambda shot: shot == picture, timeout, what)
    except h.CheckFailed:
        raise h.CheckFailed('%s: %d pixels differ' % (what, differing_pixels(picture, viewer.shot()))) from None


def steady_shot(viewer, timeout=5):
    """A shot once two in a row are the same: the camera has stopped moving."""
    shots = []

    def steady(shot):
        shots.append(shot)
        return len(shots) > 1 and shots[-1] == shots[-2]
    return viewer.wait_for(steady, timeout, 'a steady picture')


def drag(viewer, start, end):
    """A left drag from start to end, window pixels, as a hand makes it."""
    viewer.move(*start)
    viewer.xdotool('mousedown', 1)
    for i in range(1, 11):
        viewer.move(start[0] + (end[0] - start[0]) * i // 10, start[1] + (end[1] - start[1]) * i // 10)
        time.sleep(0.02)
    viewer.xdotool('mouseup', 1)


SHAPES_DRAG = ((420, 300), (300, 220))


def check_static_examples(args):
    """shapes and point_lists as shipped: their pictures exactly, as soon as
    they are drawn; shapes after a drag exactly as on Linux."""
    bin_dir = os.path.join(args.zip, 'bin')
    point_lists = pictures.read(os.path.join(args.source, 'examples/pictures/point_lists.png'))
    with WineViewer(exe(bin_dir, 'point_lists')) as viewer:
        shot_equal_to(viewer, point_lists, 'point_lists.exe on screen is not its picture')
    shapes = pictures.read(os.path.join(args.source, 'examples/pictures/shapes.png'))
    h.check(differing_pixels(shapes, point_lists) > 1000, 'the two pictures cannot be told apart')
    with WineViewer(exe(bin_dir, 'shapes')) as viewer:
        shot_equal_to(viewer, shapes, 'shapes.exe on screen is not its picture')
        drag(viewer, *SHAPES_DRAG)
        windows = steady_shot(viewer)
    # The same drag on Linux: the camera's angles depend on where the drag
    # went, so the picture is the same exactly. (Its frame_stop keeps no frame
    # it reaches in this time.)
    linux_shapes = h.Viewer(os.path.join(args.linux, 'shapes'))
    linux_shapes.extra_env = {'QUORVANE_FRAMES': '100000000', 'QUORVANE_FRAME_DIR': args.work}
    with linux_shapes as viewer:
        drag(viewer, *SHAPES_DRAG)
        linux = steady_shot(viewer)
    h.check(differing_pixels(linux, shapes) > 1000, 'the drag did not turn the camera on Linux')
    count = differing_pixels(linux, windows)
    h.check(count == 0, 'shapes.exe after a drag is not what Linux shows after it: %d pixels differ' % count)
    return 'point_lists.exe and shapes.exe on screen are their pictures; shapes.exe after a drag is Linux\'s picture'


def check_viewer_drag(args):
    """The viewer as shipped: the face head-on, turned by a left drag (the
    end-to-end drag test's readings)."""
    with WineViewer(exe(os.path.join(args.zip, 'bin'), 'quorvane')) as viewer:
        before = viewer.shot()
        h.check_head_on(before)
        h.expect_failure(h.check_turned_right_side_near, before)
        drag(viewer, (440, 239), (240, 239))
        turned = steady_view(viewer)
        h.check_turned_right_side_near(turned)
        h.expect_failure(h.check_head_on, turned)
    return 'quorvane.exe: the face head-on, turned by a drag to the left'


def check_keys(args):
    """keys_and_pace as shipped: typed keys move its square and slow its frames
    (the examples' own check of them). Typed as a keyboard types, to the window
    under the pointer: wine takes no keys sent to a window."""
    with WineViewer(exe(os.path.join(args.zip, 'bin'), 'keys_and_pace')) as viewer:
        first = viewer.shot()
        ex.check_keys_start(first)
        ex.rejects_wrong_pictures(ex.check_keys_start, ex.wrong_keys, first)
        viewer.move(600, 40)
        for key in ['d'] * 5 + ['plus'] * 3:
            viewer.xdotool('key', key)
            time.sleep(0.15)  # one key a frame: the scene reads only the last
        viewer.wait_for(lambda image: h.passes(ex.check_keys_after, image), 5, 'the keys to act')
        h.expect_failure(ex.check_keys_after, first)
    return 'keys_and_pace.exe: d moves the square, + slows the frames'


# --- scene programs of a reader's, built against the zip -------------------------------

def check_consumer(args, program):
    check, wrong = ex.SCENES['consumer'][:2]
    with WineViewer(program) as viewer:
        first = viewer.shot()
        check(first)
        ex.rejects_wrong_pictures(check, wrong, first)
    return '%s: its scene and the axes' % os.path.relpath(program, os.path.dirname(args.work))


def check_friendly_checks(args):
    """A Debug build of a scene that hands drawFlatMesh no mesh says so and
    names the page of the guide in the zip's documentation where it is
    unpacked; a Release build says nothing."""
    def stderr_of(program):
        with h.Xvfb() as x:
            x.xdotool('mousemove', *POINTER_AWAY)
            status, _, err = run(['wine', program], x.env(), 60)
        h.check(status == 0, '%s ended with status %d' % (program, status))
        lines = err.splitlines()
        # freeglut asks Windows for a screen device wine does not give it.
        return [line for line in lines if 'CreateDC failed' not in line and "bad '-display'" not in line]

    debug = stderr_of(args.checks_debug)
    page = 'C:/%s/share/doc/quorvane/toolkit.md#a-null-mesh' % os.path.basename(args.zip)
    h.check(debug and 'drawFlatMesh was given a null mesh pointer' in debug[0] and debug[0].endswith(page),
            'the Debug build did not report the mistake with the page %s: %s' % (page, debug))
    release = stderr_of(args.checks_release)
    h.check(not release, 'the Release build printed: %s' % release)
    return 'friendly checks: a Debug build reports a null mesh naming %s, a Release build is silent' % page


def main():
    parser = argparse.ArgumentParser()
    for option in ('--source', '--zip', '--linux', '--windows', '--work', '--checks-debug', '--checks-release'):
        parser.add_argument(option, required=True)
    parser.add_argument('--consumer', action='append', default=[])
    parser.add_argument('--jobs', type=int, default=4)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    os.makedirs(args.work, exist_ok=True)

    # Checks without input side by side, then those with input one at a time.
    alongside = [(check_zip, args), (check_same_bits, args), (check_friendly_checks, args)]
    alongside += [(compare_program, args, name) for name in FRAMES]
    alongside += [(check_consumer, args, program) for program in args.consumer]
    alone = [(check_frames_tell_apart, args), (check_static_examples, args), (check_viewer_drag, args),
             (check_keys, args)]
    failures = []

    def report(check, outcome):
        try:
            print('ok   %s' % outcome(), flush=True)
        except Exception as error:  # a check that failed or could not run
            name = check[0].__name__ + ''.join(' %s' % os.path.basename(str(a)) for a in check[2:])
            failures.append('%s: %s' % (name, error))
            print('FAIL %s: %s' % (name, error), flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = {pool.submit(*check): check for check in alongside}
        for future in concurrent.futures.as_completed(running):
            report(running[future], future.result)
    for check in alone:
        report(check, lambda: check[0](*check[1:]))
    print('%d of the Windows checks failed' % len(failures) if failures else 'all Windows checks passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
