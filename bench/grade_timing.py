#!/usr/bin/python3
"""quorvane-grade's time on the class of thirty (tests/grade/make_class.py:
19 correct, 11 with the bugs students make, one of them an endless loop)
beside its floor: the same work done one submission at a time by hand,
each compiled as the grader compiles it and recorded as the grader records
it (the same recorder, frames, input and limits, no sandbox), the sum
divided by the jobs. Goal: the grader at most 1.2 x the floor. Rounds are
interleaved; the grader also runs with Mesa's drawing threads left at their
default (a thread a core) and with none, beside the one it uses by default
with several jobs (LP_NUM_THREADS=1).

    grade_timing.py GRADE OUT.json [--jobs N] [--rounds R] [--timeout S]

GRADE is an installed quorvane-grade, with quorvane-record beside it.
"""
import argparse
import concurrent.futures
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = '30,60'
MEMORY = 2048


def pkg_flags(prefix):
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, 'lib', 'pkgconfig'))
    return subprocess.run(['pkg-config', '--cflags', '--libs', 'quorvane'], env=env, check=True,
                          capture_output=True, text=True).stdout.split()


def submissions(klass, hang):
    names = sorted(os.listdir(os.path.join(klass, 'submissions')))
    return [os.path.join('submissions', n) for n in names if hang or 'endless_loop' not in n]


def floor(klass, names, record, flags, timeout, work, parallel=1):
    """Compiles and records the reference and each submission one after the
    other, as the grader does (its input cut after the last frame, as the
    grader cuts it), or `parallel` at once, as xargs -P would; the seconds it
    took."""
    last = int(FRAMES.split(',')[-1])
    cut = os.path.join(work, 'input.txt')
    with open(os.path.join(klass, 'input.txt')) as f, open(cut, 'w') as out:
        for line in f:
            words = line.split()
            if not words or words[0].startswith('#') or int(words[0]) <= last:
                out.write(line)
    def one(i, name):
        source = os.path.join(klass, name)
        folder = os.path.join(work, 'floor-%02d' % i)
        os.makedirs(folder)
        program = os.path.join(folder, 'program')
        built = subprocess.run(['c++', '-std=c++17', '-O2', '-o', program, '-I', os.path.dirname(source), source]
                               + flags, capture_output=True)
        if built.returncode != 0:
            return
        shots = []
        for frame in FRAMES.split(','):
            shots += ['--shot', '%s:%s/frame-%s.png' % (frame, folder, frame)]
        subprocess.run([record, '--frames', str(last)] + shots +
                       ['--input', cut, '--timeout', str(timeout), '--run-timeout', str(timeout), '--memory',
                        str(MEMORY), '--result', folder + '/result.json', program], cwd=folder, capture_output=True)

    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=parallel) as pool:
        list(pool.map(one, range(len(names) + 1), ['reference.cpp'] + names))
    return time.monotonic() - started


def graded(grade, klass, names, jobs, timeout, work, threads):
    env = dict(os.environ)
    env.pop('LP_NUM_THREADS', None)
    if threads is not None:
        env['LP_NUM_THREADS'] = str(threads)
    out = os.path.join(work, 'grades')
    started = time.monotonic()
    result = subprocess.run([grade, '--reference', 'reference.cpp', '--input', 'input.txt', '--frames', FRAMES,
                             '--out', out, '--jobs', str(jobs), '--timeout', str(timeout)] + names,
                            cwd=klass, env=env, capture_output=True, text=True)
    took = time.monotonic() - started
    if result.returncode != 0:
        sys.exit('quorvane-grade failed: %s' % result.stderr)
    with open(os.path.join(out, 'grades.csv')) as f:
        verdicts = [row[1] for row in csv.reader(f)][1:]
    shutil.rmtree(out)
    return took, verdicts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('grade')
    parser.add_argument('out')
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--rounds', type=int, default=2)
    parser.add_argument('--timeout', type=float, default=10)
    args = parser.parse_args()
    grade = os.path.abspath(args.grade)
    record = os.path.join(os.path.dirname(grade), 'quorvane-record')
    flags = pkg_flags(os.path.dirname(os.path.dirname(grade)))
    work = tempfile.mkdtemp(prefix='quorvane-grade-bench-')
    try:
        klass = os.path.join(work, 'class')
        subprocess.run(['/usr/bin/python3', '-B', os.path.join(HERE, '..', 'tests', 'grade', 'make_class.py'), klass],
                       check=True, capture_output=True)
        cores = os.cpu_count()
        everyone, no_hang = submissions(klass, True), submissions(klass, False)
        # name: (submissions, LP_NUM_THREADS or None for the grader's own choice, or 'floor')
        rows = [('the 30, floor: compiled and recorded one by one, / %d jobs' % args.jobs, everyone, 'floor'),
                ('the 30, quorvane-grade', everyone, None),
                ('the 29 that end, floor', no_hang, 'floor'),
                ('the 29, by hand %d at once (xargs -P: no sandbox, no comparison)' % args.jobs, no_hang, 'parallel'),
                ('the 29, quorvane-grade (LP_NUM_THREADS=1, its default)', no_hang, None),
                ('the 29, quorvane-grade, Mesa threads at their default (%d)' % cores, no_hang, cores),
                ('the 29, quorvane-grade, LP_NUM_THREADS=0 (none)', no_hang, 0)]
        times = {name: [] for name, _, _ in rows}
        verdicts = None
        for r in range(args.rounds):
            for name, names, how in rows:
                if how in ('floor', 'parallel'):
                    rounds = os.path.join(work, 'round')
                    os.makedirs(rounds)
                    if how == 'floor':
                        times[name].append(floor(klass, names, record, flags, args.timeout, rounds) / args.jobs)
                    else:
                        times[name].append(floor(klass, names, record, flags, args.timeout, rounds, args.jobs))
                    shutil.rmtree(rounds)
                else:
                    took, got = graded(grade, klass, names, args.jobs, args.timeout, work, how)
                    times[name].append(took)
                    if names is everyone:
                        verdicts = got
            print('round %d: %s' % (r + 1, ', '.join('%.1f' % v[-1] for v in times.values())), file=sys.stderr)
        medians = {name: statistics.median(v) for name, v in times.items()}
        names = [name for name, _, _ in rows]
        ratio30 = medians[names[1]] / medians[names[0]]
        ratio29 = medians[names[4]] / medians[names[2]]
        by_hand = medians[names[4]] / medians[names[3]]
        result = {'jobs': args.jobs, 'timeout': args.timeout, 'cores': cores,
                  'load': open('/proc/loadavg').read().split()[:3], 'seconds': times, 'medians': medians,
                  'ratio_30': ratio30, 'ratio_29': ratio29, 'ratio_29_by_hand': by_hand, 'goal': 1.2,
                  'verdicts': {v: verdicts.count(v) for v in sorted(set(verdicts))}}
        with open(args.out, 'w') as f:
            json.dump(result, f, indent=1)
        print('quorvane-grade on the class of 30 (one an endless loop, stopped at --timeout %g), --jobs %d:'
              % (args.timeout, args.jobs))
        for name in names:
            print('  %-62s %6.1f s  (%s)' % (name, medians[name], ', '.join('%.1f' % t for t in times[name])))
        for label, ratio in (('the 30', ratio30), ('the 29 that end', ratio29)):
            print('  %s: grader / floor %.2f (goal 1.2)%s' % (label, ratio, '' if ratio <= 1.2 else ': MISSED'))
        print('  the 29: grader / the same by hand %d at once %.2f' % (args.jobs, by_hand))
        print('  the endless loop alone costs %g s: the 30 take at least that, whatever the jobs' % args.timeout)
        print('  verdicts of the 30: %s' % result['verdicts'])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
