#!/usr/bin/env bash
# The one way this project starts a private X server.
#
# Run as a program (xvfb.sh [SCREEN]), it becomes Xvfb: -displayfd 1 makes the
# server write its display number and a newline to standard output once it
# accepts clients, -noreset keeps it from resetting when its last client
# leaves, -nolisten tcp keeps it local. Its process id is the server's, so a
# caller stops it by that id. SCREEN defaults to 1024x768x24. The Python tests
# (tests/xsession.py) start it this way.
#
# Sourced by a shell script, it defines start_xvfb, which starts the server
# as above and exports DISPLAY and XVFB_PID, and stop_xvfb, which stops it by
# that id.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  exec Xvfb -displayfd 1 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 2>/dev/null
fi

_xvfb_launcher=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xvfb.sh

start_xvfb() {
  local out number
  out=$(mktemp)
  "$_xvfb_launcher" >"$out" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$out" ] && break
    sleep 0.05
  done
  number=$(tr -d '[:space:]' <"$out")
  rm -f "$out"
  if [ -z "$number" ]; then
    echo "Xvfb reported no display within 5 s" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  XVFB_PID=""
}
