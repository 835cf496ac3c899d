#!/usr/bin/env bash
# Runs a command on an X server (Xvfb) of its own, whose display number the server picks itself
# (-displayfd), so that window tests run side by side never meet on one display: xvfb-run -a
# looks for a free number first and starts the server after, and two runs starting together can
# pick the same number (the second then fails: "could not connect to display").
# Usage: with_xvfb.sh SCREEN COMMAND [ARGUMENT...]     SCREEN: WIDTHxHEIGHTxDEPTH
set -euo pipefail
screen=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/tecloria-xvfb.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1000); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.01
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
"$@"
