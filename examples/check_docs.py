#!/usr/bin/python3
"""Keeps the toolkit guides true to the code.

    check_docs.py ROOT

- docs/toolkit.md names every type, constant and function the public draw/
  and geom/ headers declare, and shows every page in docs/gallery;
- the relative links and pictures of the guides and of the README's Toolkit
  section lead to files;
- a code block after <!-- file: PATH --> is that whole file, and one after
  <!-- from: PATH --> appears in it word for word (lines compared without
  their indentation);
- every shell block of docs/your-scene.md is marked from: a script the tests
  run, so each command the guide gives is one a test runs.
"""
import os
import re
import sys

GUIDES = ['docs/toolkit.md', 'docs/your-scene.md', 'docs/offscreen.md', 'docs/grading.md', 'docs/windows.md',
          'docs/live.md', 'docs/gallery/README.md',
          'examples/README.md', 'README.md']
# Guides whose shell commands must all be quoted from scripts the tests run.
RUN_GUIDES = ['docs/your-scene.md', 'docs/offscreen.md', 'docs/grading.md']
# The README's other sections belong to other topics; only its Toolkit section is checked.
README_SECTION = re.compile(r'^## Toolkit\n.*?(?=^## |\Z)', re.M | re.S)


def read_guide(root, guide):
    text = open(os.path.join(root, guide)).read()
    if guide == 'README.md':
        section = README_SECTION.search(text)
        return section.group(0) if section else ''
    return text

def public_headers(root):
    """The public headers of draw/ and geom/, from the list the build installs."""
    text = open(os.path.join(root, 'cmake/public_headers.cmake')).read()
    listed = re.search(r'set\(quorvane_public_headers(.*?)\)', text, re.S).group(1).split()
    return sorted(h for h in listed if h.split('/')[0] in ('draw', 'geom'))


def without_detail(text):
    """The header without its namespace detail blocks, which scenes never use."""
    return re.sub(r'^namespace detail \{\n.*?^\}  // namespace detail\n', '', text, flags=re.M | re.S)

DECLARATIONS = [
    re.compile(r'^(?:inline\s+)?[A-Za-z_][\w:]*[\s*&]+([A-Za-z_]\w*)\s*\(', re.M),  # functions
    re.compile(r'^constexpr\s+[\w\s*]+?\b([A-Za-z_]\w*)\s*=', re.M),  # constants
    re.compile(r'^struct\s+([A-Za-z_]\w*)', re.M),  # types
]


def public_names(root):
    names = {}
    for path in public_headers(root):
        text = without_detail(open(os.path.join(root, path)).read())
        for pattern in DECLARATIONS:
            for name in pattern.findall(text):
                names.setdefault(name, path)
    return names


def code_spans(text):
    return re.findall(r'`[^`\n]+`', text)


def check_names(root, problems):
    toolkit = open(os.path.join(root, 'docs/toolkit.md')).read()
    spans = ' '.join(code_spans(toolkit))
    names = public_names(root)
    if len(names) < 40:
        problems.append('found only %d names in the headers: the patterns are stale' % len(names))
    for name, header in sorted(names.items()):
        if not re.search(r'\b%s\b' % re.escape(name), spans):
            problems.append('docs/toolkit.md does not name %s (%s)' % (name, header))


def check_links(root, problems):
    for guide in GUIDES:
        text = read_guide(root, guide)
        if not text:
            problems.append('%s has no Toolkit section' % guide)
        targets = re.findall(r'\]\(([^)\s]+)\)', text) + re.findall(r'<img src="([^"]+)"', text)
        for target in targets:
            if re.match(r'[a-z]+:', target) or target.startswith('#'):
                continue
            path = os.path.normpath(os.path.join(root, os.path.dirname(guide), target.split('#')[0]))
            if not os.path.exists(path):
                problems.append('%s links to %s, which does not exist' % (guide, target))


def check_gallery_shown(root, problems):
    toolkit = open(os.path.join(root, 'docs/toolkit.md')).read()
    shown = set(re.findall(r'!\[[^\]]*\]\(gallery/([^)]+)\)', toolkit))
    shown |= set(re.findall(r'<img src="gallery/([^"]+)"', toolkit))
    for page in sorted(os.listdir(os.path.join(root, 'docs/gallery'))):
        if page.endswith('.png') and page not in shown:
            problems.append('docs/toolkit.md does not show gallery/%s' % page)


def dedent(text):
    return '\n'.join(line.strip() for line in text.split('\n'))


def check_commands_run(root, problems):
    for guide in RUN_GUIDES:
        text = read_guide(root, guide)
        for before in re.findall(r'(.*)\n```sh\n', text):
            if not re.match(r'<!-- from: \S+ -->$', before):
                problems.append('%s: a shell block is not marked from: the script that runs it' % guide)


def check_code_blocks(root, problems):
    for guide in GUIDES:
        text = read_guide(root, guide)
        for kind, path, block in re.findall(r'<!-- (file|from): (\S+) -->\n```[a-z]*\n(.*?)```', text, re.S):
            source = open(os.path.join(root, path)).read()
            if kind == 'file' and block != source:
                problems.append('%s: the block marked file: %s is not that file' % (guide, path))
            if kind == 'from' and dedent(block) not in dedent(source):
                problems.append('%s: the block marked from: %s is not in that file' % (guide, path))
        marked = len(re.findall(r'<!-- (?:file|from): ', text))
        blocks = len(re.findall(r'<!-- (file|from): (\S+) -->\n```', text))
        if marked != blocks:
            problems.append('%s: %d marked blocks, %d found after their marks' % (guide, marked, blocks))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root, problems = argv[1], []
    check_names(root, problems)
    check_links(root, problems)
    check_gallery_shown(root, problems)
    check_code_blocks(root, problems)
    check_commands_run(root, problems)
    for p in problems:
        print('FAIL', p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
