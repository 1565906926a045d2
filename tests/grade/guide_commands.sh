#!/usr/bin/env bash
# The commands of docs/grading.md, as a teacher runs them (the guide quotes
# them from here), with an installed Quorvane's programs on PATH: the
# reference of the fountain's class played once in a real viewer under Xvfb
# with its input recorded (the wind key pressed with xdotool), then a small
# class graded with that input.
#   guide_commands.sh SOURCE PREFIX WORK
set -euo pipefail
source_dir=$(cd "$1" && pwd)
prefix=$(cd "$2" && pwd)
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
export PATH="$prefix/bin:$PATH"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

/usr/bin/python3 -B "$source_dir/tests/grade/make_class.py" class --small >/dev/null
cd class
rm input.txt
mkdir chosen
mv submissions/01-correct_00.cpp submissions/02-correct_01.cpp submissions/03-wrong_colour.cpp chosen/
rm -r submissions && mv chosen submissions
g++ -O2 reference.cpp $(pkg-config --cflags --libs quorvane) -o reference

# Play the reference once: the wind on after a moment, then the window closed.
. "$source_dir/scripts/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
play() {
  QUORVANE_RECORD_INPUT=input.txt ./reference
}
play &
player=$!
xdotool search --sync --name '^Quorvane - Computer Science$' >/dev/null
sleep 0.5
xdotool search --name '^Quorvane - Computer Science$' key w
for _ in $(seq 300); do
  grep -q '^70 time ' input.txt 2>/dev/null && break
  sleep 0.05
done
# The window closed: the reference (the player's child, by its id) ends.
for child in $(cat /proc/"$player"/task/*/children 2>/dev/null); do kill "$child"; done
wait "$player" 2>/dev/null || true
grep -q '^70 time ' input.txt || fail "the session drew no 70 frames"
grep -Eq '^[0-9]+ keydown w$' input.txt || fail "the key w was not recorded: $(grep -v time input.txt)"

quorvane-grade --reference reference.cpp --input input.txt --frames 30,60 --out grades submissions/*
test -s grades/report.html
expected='"submissions/01-correct_00.cpp","pass"
"submissions/02-correct_01.cpp","pass"
"submissions/03-wrong_colour.cpp","fail"'
[ "$(cut -d, -f1,2 grades/grades.csv | tail -n +2)" = "$expected" ] || fail "grades: $(cat grades/grades.csv)"
# The wind the key turned on is in the reference's frame 60: the same
# reference graded with the input that has no key is another picture.
grep -v 'keydown w\|keyup w' input.txt >no_wind.txt
quorvane-grade --reference reference.cpp --input no_wind.txt --frames 60 --out no_wind reference.cpp >/dev/null
cmp -s grades/reference/out/frame-00060.png no_wind/reference/out/frame-00060.png && fail "the recorded key changed nothing"
echo "guide_commands: the reference played and recorded, the class graded with its input"
