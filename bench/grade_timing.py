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


def floor(klass, record, flags, timeout, work):
    """Compiles and records each submission (and the reference) one after the
    other, as the grader would; the seconds it took."""
    started = time.monotonic()
    sources = [os.path.join(klass, 'reference.cpp')] + sorted(
        os.path.join(klass, 'submissions', s) for s in os.listdir(os.path.join(klass, 'submissions')))
    for i, source in enumerate(sources):
        folder = os.path.join(work, 'floor-%02d' % i)
        os.makedirs(folder)
        program = os.path.join(folder, 'program')
        built = subprocess.run(['c++', '-std=c++17', '-O2', '-o', program, '-I', os.path.dirname(source), source]
                               + flags, capture_output=True)
        if built.returncode != 0:
            continue
        shots = []
        for frame in FRAMES.split(','):
            shots += ['--shot', '%s:%s/frame-%s.png' % (frame, folder, frame)]
        subprocess.run([record, '--frames', FRAMES.split(',')[-1]] + shots +
                       ['--input', os.path.join(klass, 'input.txt'), '--timeout', str(timeout),
                        '--run-timeout', str(timeout), '--memory', str(MEMORY), '--result', folder + '/result.json',
                        program], cwd=folder, capture_output=True)
    return time.monotonic() - started


def graded(grade, klass, jobs, timeout, work, threads):
    env = dict(os.environ)
    env.pop('LP_NUM_THREADS', None)
    if threads is not None:
        env['LP_NUM_THREADS'] = str(threads)
    out = os.path.join(work, 'grades')
    started = time.monotonic()
    result = subprocess.run([grade, '--reference', 'reference.cpp', '--input', 'input.txt', '--frames', FRAMES,
                             '--out', out, '--jobs', str(jobs), '--timeout', str(timeout)] +
                            sorted(os.path.join('submissions', s) for s in os.listdir(os.path.join(klass, 'submissions'))),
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
        variants = [('grader (LP_NUM_THREADS=1, its default with --jobs > 1)', None),
                    ('grader, Mesa threads at their default (%d)' % cores, cores),
                    ('grader, LP_NUM_THREADS=0 (no drawing threads)', 0)]
        times = {'floor': []}
        times.update({name: [] for name, _ in variants})
        verdicts = None
        for r in range(args.rounds):
            for name, threads in variants:
                took, verdicts = graded(grade, klass, args.jobs, args.timeout, work, threads)
                times[name].append(took)
            rounds = os.path.join(work, 'round')
            os.makedirs(rounds)
            times['floor'].append(floor(klass, record, flags, args.timeout, rounds) / args.jobs)
            shutil.rmtree(rounds)
            print('round %d: %s' % (r + 1, ', '.join('%s %.1f s' % (k, v[-1]) for k, v in times.items())),
                  file=sys.stderr)
        medians = {name: statistics.median(v) for name, v in times.items()}
        result = {'jobs': args.jobs, 'timeout': args.timeout, 'submissions': len(verdicts), 'cores': cores,
                  'load': open('/proc/loadavg').read().split()[:3], 'seconds': times, 'medians': medians,
                  'ratio': medians[variants[0][0]] / medians['floor'], 'goal': 1.2,
                  'verdicts': {v: verdicts.count(v) for v in sorted(set(verdicts))}}
        with open(args.out, 'w') as f:
            json.dump(result, f, indent=1)
        print('quorvane-grade on %d submissions, --jobs %d, --timeout %g (the endless loop costs it):'
              % (len(verdicts), args.jobs, args.timeout))
        for name, median in medians.items():
            print('  %-60s %6.1f s  (%s)' % (name if name != 'floor' else
                                              'floor: compiled and recorded one by one, / %d jobs' % args.jobs,
                                              median, ', '.join('%.1f' % t for t in times[name])))
        print('  grader / floor: %.2f (goal 1.2)%s' % (result['ratio'], '' if result['ratio'] <= 1.2 else ': MISSED'))
        print('  verdicts: %s' % result['verdicts'])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
