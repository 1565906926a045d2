# Sourced by the scripts: start_xvfb starts a private X server on a free display
# and exports DISPLAY; stop_xvfb stops it again by its process id.
start_xvfb() {
  local fdfile number
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  number=$(tr -d '[:space:]' <"$fdfile")
  rm -f "$fdfile"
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
