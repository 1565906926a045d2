#!/usr/bin/python3
"""Makes the grader's test class from fountain.cpp: the reference, the input
and the submissions of one assignment, each the fountain with a few #define
lines in front.

    make_class.py OUT            the class of thirty: 19 correct, each with a
                                 shade changed by less than 0.01 (a pixel of
                                 colour off by at most 3 of 255 where it
                                 rounds otherwise), and 11 with the bugs
                                 students make
    make_class.py OUT --small    a few of each kind, and the correct one as a
                                 folder of sources and as a CMake project

Writes OUT/reference.cpp, OUT/input.txt and OUT/submissions/NN-name.cpp (or
a folder), and prints what each submission should get, one a line:
NAME<TAB>VERDICT<TAB>WORDS THE REASON MUST HOLD.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# name, #define lines, expected verdict, what the reason says
BUGS = [
    ('wrong_colour', ['WRONG_COLOUR'], 'fail', 'pixels differ beyond the tolerance'),
    ('crash_at_50', ['CRASH_AT 50'], 'error', 'crashed with SIGSEGV in frame 50'),
    ('endless_loop', ['ENDLESS_LOOP_AT 40'], 'error', 'timed out in frame 40'),
    ('keys_ignored', ['IGNORES_KEYS'], 'fail', 'frame 60: '),
    ('missing_pop', ['MISSING_POP'], 'fail', 'pixels differ beyond the tolerance'),
    ('nans', ['NANS_AT 25'], 'fail', 'pixels differ beyond the tolerance'),
    ('leak', ['LEAK_MIB 1024'], 'error', 'out of memory in frame'),
    ('writes_files', ['WRITES_FILES'], 'pass', ''),
    ('background_process', ['BACKGROUND'], 'pass', ''),
    ('compile_error', ['COMPILE_ERROR'], 'error', 'does not build: '),
    ('shifted', ['SHIFT_PIXELS 4'], 'fail', 'shifted by (4, 0)'),
]
SMALL_BUGS = ['wrong_colour', 'crash_at_50', 'endless_loop', 'leak', 'background_process', 'compile_error',
              'shifted', 'writes_files']


def source(defines):
    with open(os.path.join(HERE, 'fountain.cpp')) as f:
        text = f.read()
    return ''.join('#define %s\n' % d for d in defines) + text


def main(argv):
    out, small = argv[1], '--small' in argv[2:]
    subs = os.path.join(out, 'submissions')
    os.makedirs(subs, exist_ok=True)
    with open(os.path.join(out, 'reference.cpp'), 'w') as f:
        f.write(source([]))
    shutil.copy(os.path.join(HERE, 'input.txt'), os.path.join(out, 'input.txt'))
    entries = []  # name, defines, verdict, words, form
    shades = [0.004, 0.0095] if small else [0.0005 * k for k in range(19)]
    for k, shade in enumerate(shades):
        entries.append(('correct_%02d' % k, ['SHADE %.4ff' % shade] if shade else [], 'pass', '', 'file'))
    for name, defines, verdict, words in BUGS:
        if not small or name in SMALL_BUGS:
            entries.append((name, defines, verdict, words, 'file'))
    if small:
        entries.append(('folder', ['SHADE 0.002f'], 'pass', '', 'folder'))
        entries.append(('cmake_project', ['SHADE 0.003f'], 'pass', '', 'cmake'))
    for i, (name, defines, verdict, words, form) in enumerate(entries):
        path = os.path.join(subs, '%02d-%s' % (i + 1, name))
        if form == 'file':
            path += '.cpp'
            with open(path, 'w') as f:
                f.write(source(defines))
        else:
            os.makedirs(path, exist_ok=True)
            with open(os.path.join(path, 'fountain.cpp'), 'w') as f:
                f.write(source(defines))
            if form == 'cmake':
                with open(os.path.join(path, 'CMakeLists.txt'), 'w') as f:
                    f.write('cmake_minimum_required(VERSION 3.18)\nproject(fountain CXX)\n'
                            'find_package(Quorvane CONFIG REQUIRED)\n'
                            'add_executable(fountain fountain.cpp)\n'
                            'target_link_libraries(fountain PRIVATE Quorvane::viewer)\n')
        print('%s\t%s\t%s' % (os.path.relpath(path, out), verdict, words))


if __name__ == '__main__':
    main(sys.argv)
