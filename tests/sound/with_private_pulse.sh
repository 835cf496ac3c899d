#!/usr/bin/env bash
# with_private_pulse.sh DIR COMMAND...: runs COMMAND against a PulseAudio server of its own, kept in
# DIR (emptied first), with one null sink, "tecloria_test", whose monitor COMMAND may record. The
# server is stopped afterwards whatever happens. COMMAND finds the server through PULSE_SERVER and
# the sink's name in TECLORIA_TEST_SINK.
#
# COMMAND may stop the server and start it again, as a desktop restarts its sound server, with
#   "$TECLORIA_PULSE_SCRIPT" --stop "$TECLORIA_PULSE_DIR"    (returns once the server has ended)
#   "$TECLORIA_PULSE_SCRIPT" --start "$TECLORIA_PULSE_DIR"   (returns once it answers)
# The server started again listens on the same socket, with the same sink.
#
# PulseAudio warns when it runs as root outside its system mode (CI runs as root) but works: the
# server here is a user-mode one in every case, with its runtime, state and home folders in DIR.
set -euo pipefail

mode=run
case ${1:-} in
  --start) mode=start; shift ;;
  --stop) mode=stop; shift ;;
esac
dir=$(realpath -m "$1")
shift

export XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export PULSE_STATE_PATH="$dir/state" HOME="$dir/home"
export PULSE_SERVER="unix:$dir/runtime/native"
export PULSE_CLIENTCONFIG="$dir/client.conf"

stop_server() {
  local pid
  pid=$(cat "$dir/pid" 2>/dev/null) || return 0
  rm -f "$dir/pid"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
}

start_server() {
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --realtime=no \
      --high-priority=no --disallow-module-loading=no \
      --load="module-null-sink sink_name=tecloria_test rate=48000 channels=1" \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" \
      --log-target=file:"$dir/pulseaudio.log" </dev/null >/dev/null 2>&1 &
  local pid=$!
  echo "$pid" >"$dir/pid"
  for _ in $(seq 200); do
    if pactl info >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  echo "the private PulseAudio server did not start:" >&2
  cat "$dir/pulseaudio.log" >&2 || true
  return 1
}

case $mode in
  start) start_server; exit ;;
  stop) stop_server; exit ;;
esac

rm -rf "$dir"
mkdir -p "$dir/runtime" "$dir/state" "$dir/home"
chmod 700 "$dir/runtime"
printf 'autospawn = no\n' >"$dir/client.conf"
trap stop_server EXIT
start_server

export TECLORIA_TEST_SINK=tecloria_test
TECLORIA_PULSE_SCRIPT=$(realpath "$0")
export TECLORIA_PULSE_SCRIPT TECLORIA_PULSE_DIR=$dir
status=0
"$@" || status=$?
exit "$status"
