#!/usr/bin/env bash
# Runs the worked example under a private Xvfb and checks that it reads keys:
# the pinwheel turns, stands still after a space and turns again after another.
# Usage: keys_test.sh VIEWER
set -uo pipefail
viewer=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
. "$root/scripts/xvfb.sh"

cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
"$viewer" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Quorvane - Computer Science$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no viewer window"; exit 1; }

# Sets n to the pixels that changed since the previous screenshot, 0.2 s before.
shots=0
take() {
  sleep 0.2
  shots=$((shots + 1))
  import -window "$window" "$work/$shots.png" || return 1
  if [ "$shots" = 1 ]; then n=new; return 0; fi
  # compare exits with 1 when the pictures differ and 2 when it cannot compare.
  n=$(compare -metric AE "$work/$((shots - 1)).png" "$work/$shots.png" null: 2>&1)
  [ $? -le 1 ]
}

# Waits up to about 6 s for the picture to stand still (the same in four
# screenshots in a row, so a bounce that passes a height twice does not count)
# or to move.
expect() {
  local want=$1 still=0
  for _ in $(seq 30); do
    take || { echo "FAIL: no screenshot"; return 1; }
    if [ "$n" = 0 ]; then still=$((still + 1)); else still=0; fi
    if [ "$want" = still ] && [ "$still" -ge 3 ]; then return 0; fi
    if [ "$want" = moving ] && [ "$still" = 0 ] && [ "$n" != new ]; then return 0; fi
  done
  echo "FAIL: the picture does not stay $want (last: $n pixels changed in 0.2 s)"
  return 1
}

expect moving || exit 1
xdotool key --window "$window" space 2>/dev/null
expect still || exit 1
xdotool key --window "$window" space 2>/dev/null
expect moving || exit 1
echo "turns, stops on space, turns again on space"
