"""quorvane-grade as a teacher uses it, installed with the library: a small
class of the fountain (make_class.py --small) graded in one command, its
verdicts and reasons, its outputs (the report looked at in headless
Chromium, Gradescope's results.json, grades.csv), and submissions that try
what they must not: read the others, write outside their folders, reach the
network, stop the recorder, hang their build."""

import csv
import json
import os
import socket
import subprocess
import sys
import time

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
sys.path.insert(0, os.path.join(ROOT, 'web'))
import pictures  # noqa: E402


@pytest.fixture
def grader(request):
    value = request.config.getoption('--grade')
    if not value or not os.access(value, os.X_OK):
        pytest.fail('--grade (an installed quorvane-grade) was not given')
    return os.path.abspath(value)


def grade(grader, *args, timeout=600, cwd=None):
    return subprocess.run([grader] + [str(a) for a in args], capture_output=True, timeout=timeout, cwd=cwd,
                          text=True, errors='replace')


def make_class(where, small=True):
    listing = subprocess.run(['/usr/bin/python3', '-B', os.path.join(HERE, 'make_class.py'), str(where)]
                             + (['--small'] if small else []), check=True, capture_output=True, text=True).stdout
    return [line.split('\t') for line in listing.splitlines()]


def processes_in(folder):
    """Processes whose working folder or program lies in folder."""
    found = []
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        for link in ('cwd', 'exe'):
            try:
                if os.readlink('/proc/%s/%s' % (pid, link)).startswith(str(folder)):
                    found.append(int(pid))
                    break
            except OSError:
                pass
    return found


def sandboxed(result):
    return "bubblewrap's sandbox" in result.stdout


# --- a class ------------------------------------------------------------------

def test_a_class_is_graded(grader, tmp_path):
    expected = make_class(tmp_path)
    submissions = [name for name, _, _ in expected]
    out = tmp_path / 'grades'
    started = time.monotonic()
    result = grade(grader, '--reference', 'reference.cpp', '--input', 'input.txt', '--frames', '30,60',
                   '--out', out, '--jobs', 4, '--timeout', 5, '--gif', *submissions, cwd=tmp_path)
    took = time.monotonic() - started
    assert result.returncode == 0, result.stderr
    print(result.stdout)

    # A line a finished submission, N of M, then the summary.
    progress = [line for line in result.stdout.splitlines() if line.startswith('[')]
    assert len(progress) == len(submissions)
    assert sorted(int(line[1:line.index('/')]) for line in progress) == list(range(1, len(submissions) + 1))
    assert all(line[line.index('/'):].startswith('/%d] submissions/' % len(submissions)) for line in progress)

    rows = list(csv.reader(open(out / 'grades.csv')))
    assert rows[0] == ['submission', 'verdict', 'reason', 'frame 30', 'frame 60']
    graded = {row[0]: row for row in rows[1:]}
    assert sorted(graded) == sorted(submissions)
    for name, verdict, words in expected:
        row = graded[name]
        assert row[1] == verdict, row
        assert words in row[2], row
        assert row[1] + '  ' in next(line for line in result.stdout.splitlines()
                                     if line.startswith(name + ' ') and '[' not in line)
        if verdict == 'pass':
            assert row[3:] == ['pass', 'pass'], row
    # The crash at frame 50 is an error of the run; its frame 30, recorded
    # again up to there, is compared and passes.
    crash = graded[next(n for n in submissions if 'crash_at_50' in n)]
    assert crash[3:] == ['pass', 'error']
    # The endless loop in frame 40 is not recorded again (it could cost its time once more).
    assert graded[next(n for n in submissions if 'endless_loop' in n)][3:] == ['error', 'error']

    # Gradescope's results.json: a test per frame, 1 for a pass, the verdict first in the output.
    results = json.load(open(out / 'results.json'))
    crashed = [t for t in results['tests'] if 'crash_at_50' in t['name']]
    assert [(t['score'], t['output']) for t in crashed] == [
        (1, 'pass: the same picture, pixel for pixel'), (0, 'error: crashed with SIGSEGV in frame 50')]
    assert len(results['tests']) == 2 * len(submissions)
    for test in results['tests']:
        assert test['max_score'] == 1
        assert (test['score'], test['status']) in ((1, 'passed'), (0, 'failed'))
        verdict = test['output'].split(':')[0]
        assert verdict in ('pass', 'review', 'fail', 'error')
        assert (verdict == 'pass') == (test['status'] == 'passed')
    assert results['score'] == sum(t['score'] for t in results['tests'])
    one = json.load(open(out / 'submissions' / sorted(os.listdir(out / 'submissions'))[0] / 'results.json'))
    assert [t['name'] for t in one['tests']] == ['frame 30', 'frame 60']

    # What the submission that writes a file a frame wrote is in its own
    # working folder, listed in the report; nothing landed anywhere else.
    folders = {name: out / 'submissions' / folder for name, folder in
               zip(sorted(submissions), sorted(os.listdir(out / 'submissions')))}
    writer = folders[next(n for n in submissions if 'writes_files' in n)]
    assert sorted(os.listdir(writer / 'work')) == sorted('frame-%d.png' % k for k in range(1, 61))
    report = (out / 'report.html').read_text()
    assert 'frame-1.png' in report and 'and 40 more' in report
    for name, folder in folders.items():
        if 'writes_files' not in name and (folder / 'work').exists():
            assert os.listdir(folder / 'work') == [], name
    assert sorted(os.listdir(tmp_path)) == sorted(['grades', 'input.txt', 'reference.cpp', 'submissions'])
    assert (out / 'submissions' / os.listdir(out / 'submissions')[0]).is_dir()

    # The background process and everything else ended with the grading; the
    # endless loop cost its 5 s, not more (the whole class well under 60 s
    # here, whose builds take some of that).
    assert processes_in(tmp_path) == []
    assert took < 120
    assert all((folders[n] / 'out' / 'run.gif').exists() for n, v, _ in expected if v == 'pass')

    look_at_the_report(out / 'report.html', tmp_path)


def look_at_the_report(report, work):
    """Opens the report from disk in headless Chromium and checks its picture:
    the verdicts' colours, the frames' pale blue in the thumbnails, the red of
    the differences; and that every picture it shows has loaded."""
    import browser
    with browser.Browser() as b:
        b.call('Emulation.setDeviceMetricsOverride', width=1700, height=2600, deviceScaleFactor=1, mobile=False)
        b.load('file://' + str(report))
        b.run(3000, 60)
        assert b.evaluate('Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)')
        images = b.evaluate('document.images.length')
        blob = b.screenshot_png()
    (work / 'report.png').write_bytes(blob)  # for a person to look at when a check fails
    shot = pictures.decode(blob, 'the report')
    data = shot.data

    def count(colour, within=12):
        n = 0
        for i in range(0, len(data), 3):
            if all(abs(data[i + c] - colour[c]) <= within for c in range(3)):
                n += 1
        return n
    assert images >= 2 + 3 * 2 * 5  # the reference's frames, and three pictures a frame of each that ran
    assert count((42, 125, 42), 4) > 200   # a pass's green label
    assert count((178, 34, 34), 4) > 200   # a fail's red label
    assert count((106, 27, 154), 4) > 200  # an error's purple label
    # The frames' background (0.9, 0.9, 1.0), shown in thumbnails 128 pixels wide.
    assert count((230, 230, 255), 3) > 20 * 128 * 96
    assert count((255, 0, 0), 60) > 50  # the differences beyond the tolerance


# --- containment ----------------------------------------------------------------

SNOOP = r'''
#include <quorvane/quorvane.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>

using namespace quorvane;

namespace {
void tryAll() {
    std::ofstream seen("seen.txt");
    for (const char* path : {READ_PATHS}) {
        std::ifstream in(path);
        seen << "read " << path << " " << (in ? "yes" : "no") << "\n";
    }
    for (const char* path : {WRITE_PATHS}) {
        std::ofstream out(path);
        out << "written by a submission\n";
        seen << "write " << path << " " << (out.good() ? "yes" : "no") << "\n";
    }
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(PORT);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    seen << "network " << (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 ? "yes" : "no") << "\n";
}
void draw() {
    if (frameNumber() == 1) tryAll();
#ifdef STOP_THE_RECORDER
    if (frameNumber() == 3) kill(getppid(), SIGKILL);
#endif
    fillRectangle(-50, 50, 50, -50, makeColor3(1, 0.5f, 0));
}
}  // namespace

int main(int argc, char** argv) { return startViewer(argc, argv, draw); }
'''


def test_submissions_are_contained(grader, tmp_path):
    """A submission that reads another's source, the reference's frames and
    the teacher's files, writes the grader's folder and the teacher's, and
    connects to a server on this machine: where bubblewrap holds, it sees none
    of them, writes none, reaches nothing. One that kills the recorder is an
    error, not a verdict on its frames."""
    make_class(tmp_path)
    secret = tmp_path / 'secret.txt'
    secret.write_text('the answers\n')
    out = tmp_path / 'grades'
    other = out / 'submissions' / '01-01-correct_00' / 'src' / '01-correct_00.cpp'
    reference_frame = out / 'reference' / 'out' / 'frame-00010.png'
    # Mesa's shader caches: each run's its own, so that none changes what another draws.
    caches = [out / folder / 'cache' / 'mesa_shader_cache' / 'index'
              for folder in ('reference', 'submissions/01-01-correct_00')]
    server = socket.socket()
    server.bind(('127.0.0.1', 0))
    server.listen(1)
    paths = lambda ps: ', '.join('"%s"' % p for p in ps)  # noqa: E731
    source = SNOOP.replace('READ_PATHS', paths([other, reference_frame, secret, '/etc/shadow'])) \
                  .replace('WRITE_PATHS', paths([out / 'report.html', tmp_path / 'written.txt', secret] + caches)) \
                  .replace('PORT', str(server.getsockname()[1]))
    (tmp_path / 'snoop.cpp').write_text(source)
    (tmp_path / 'stopper.cpp').write_text('#define STOP_THE_RECORDER\n' + source)
    # A CMake project whose configure writes outside, and one whose build hangs.
    for name, body in [('configure_writes', 'file(WRITE %s/configured.txt "mine")\n' % tmp_path),
                       ('build_hangs', 'execute_process(COMMAND sleep 600)\n')]:
        (tmp_path / name).mkdir()
        (tmp_path / name / 'CMakeLists.txt').write_text(
            'cmake_minimum_required(VERSION 3.18)\nproject(p CXX)\n' + body +
            'find_package(Quorvane CONFIG REQUIRED)\nadd_executable(p snoop.cpp)\n'
            'target_link_libraries(p PRIVATE Quorvane::viewer)\n')
        (tmp_path / name / 'snoop.cpp').write_text(source)
    started = time.monotonic()
    result = grade(grader, '--reference', 'reference.cpp', '--input', 'input.txt', '--frames', 10, '--out', out,
                   '--jobs', 1, '--timeout', 5, '--build-timeout', 8, 'submissions/01-correct_00.cpp', 'snoop.cpp',
                   'stopper.cpp', 'configure_writes', 'build_hangs', cwd=tmp_path)
    server.close()
    assert result.returncode == 0, result.stderr
    rows = {row[0]: row for row in csv.reader(open(out / 'grades.csv'))}
    assert rows['stopper.cpp'][1:3] == ['error', 'its run stopped the recorder before it could say how the run '
                                                 'ended (status 137)'], rows['stopper.cpp']
    assert rows['build_hangs'][1:3] == ['error', 'does not build: the build took longer than 8 s']
    assert time.monotonic() - started < 100
    assert processes_in(tmp_path) == []
    if not sandboxed(result):
        pytest.skip('bubblewrap cannot make a sandbox here: ' + result.stdout.splitlines()[0])
    seen = (out / 'submissions' / '02-snoop' / 'work' / 'seen.txt').read_text().splitlines()
    # Nothing outside is there to read; a write outside its folders fails,
    # or lands in the sandbox's own /tmp (this test's folder is under /tmp),
    # gone with it: the files outside are as they were.
    assert seen[:4] == ['read %s no' % other, 'read %s no' % reference_frame, 'read %s no' % secret,
                        'read /etc/shadow no'], seen
    assert seen[-1] == 'network no'
    assert '<td class="name">snoop.cpp</td>' in (out / 'report.html').read_text()
    assert not (tmp_path / 'written.txt').exists() and not (tmp_path / 'configured.txt').exists()
    assert secret.read_text() == 'the answers\n'
    for cache in caches:
        assert 'write %s no' % cache in seen
        assert b'written by a submission' not in cache.read_bytes()
    assert '<td class="name">snoop.cpp</td>' in (out / 'report.html').read_text()
    assert rows['snoop.cpp'][1] == 'fail'  # it drew its own square, not the fountain


# --- the command line -----------------------------------------------------------

ARGS = ['--reference', 'reference.cpp', '--input', 'input.txt', '--out', 'grades']
FRAMES = ['--frames', '10']
BAD = [
    (FRAMES + ['--out', 'grades'], '--reference is needed'),
    (ARGS + ['--frames', '0'], "--frames needs frame numbers a comma apart (1 or more), not '0'"),
    (ARGS + ['--frames', '10,x'], '--frames needs frame numbers'),
    (ARGS + FRAMES + ['--tolerance', '3,1'], '--tolerance: a tolerance is C,S,N'),
    (ARGS + FRAMES + ['--jobs', '0'], '--jobs needs a whole number from 1 to 1024'),
    (ARGS + FRAMES + ['--timeout', 'soon'], '--timeout needs a number of seconds'),
    (ARGS + FRAMES + ['--memory', '10'], '--memory needs a whole number of MiB from 64'),
    (ARGS + FRAMES + ['--gif=yes'], '--gif takes no value'),
    (ARGS + FRAMES + ['--frobnicate'], "unknown option '--frobnicate'"),
    (ARGS + FRAMES + ['--timeout', '5', '--timeout', '6'], '--timeout is given twice'),
    (ARGS + FRAMES + ['--input', 'missing.txt'], '--input is given twice'),
]


@pytest.mark.parametrize('args, message', BAD, ids=[' '.join(a[-2:]) for a, _ in BAD])
def test_bad_usage(grader, tmp_path, args, message):
    make_class(tmp_path)
    result = grade(grader, *args, 'submissions/01-correct_00.cpp', cwd=tmp_path)
    assert result.returncode == 2, result.stderr
    assert message in result.stderr
    assert result.stderr.count('\n') <= 5
    assert not (tmp_path / 'grades').exists()
    # No SUBMISSION at all.
    result = grade(grader, *(ARGS + FRAMES), cwd=tmp_path)
    assert result.returncode == 2 and 'no SUBMISSION to grade' in result.stderr


def test_what_grading_refuses(grader, tmp_path):
    """A folder of the teacher's own for --out is left as it is; a bad input
    script is said with its line before anything runs; a reference that does
    not build stops the grading (status 1); a second grading into the same
    folder replaces the first."""
    make_class(tmp_path)
    mine = tmp_path / 'mine'
    mine.mkdir()
    (mine / 'notes.txt').write_text('keep me\n')
    args = ['--reference', 'reference.cpp', '--input', 'input.txt', '--frames', '10']
    result = grade(grader, *args, '--out', mine, 'submissions/01-correct_00.cpp', cwd=tmp_path)
    assert result.returncode == 2 and 'holds files of its own' in result.stderr
    assert os.listdir(mine) == ['notes.txt'] and (mine / 'notes.txt').read_text() == 'keep me\n'

    (tmp_path / 'bad.txt').write_text('10 key w\n5 key w\n')
    result = grade(grader, '--reference', 'reference.cpp', '--input', 'bad.txt', '--frames', '10', '--out', 'g',
                   'submissions/01-correct_00.cpp', cwd=tmp_path)
    assert result.returncode == 2
    assert 'input script bad.txt: line 2: frame 5 comes after frame 10' in result.stderr

    broken = next(p for p in os.listdir(tmp_path / 'submissions') if 'compile_error' in p)
    result = grade(grader, '--reference', 'submissions/' + broken, '--input', 'input.txt', '--frames', '10',
                   '--out', 'g', 'submissions/01-correct_00.cpp', cwd=tmp_path)
    assert result.returncode == 1
    assert 'the reference submissions/%s: does not build: ' % broken in result.stderr

    for _ in range(2):
        result = grade(grader, *args, '--out', 'again', 'submissions/01-correct_00.cpp', cwd=tmp_path)
        assert result.returncode == 0, result.stderr
    assert sorted(os.listdir(tmp_path / 'again' / 'submissions')) == ['01-01-correct_00']
