#!/usr/bin/env bash
# with_private_pulse.sh DIR COMMAND...: runs COMMAND against a PulseAudio server of its own, kept in
# DIR (emptied first), with one null sink, "tecloria_test", whose monitor COMMAND may record. The
# server is stopped afterwards whatever happens. COMMAND finds the server through PULSE_SERVER, the
# sink's name in TECLORIA_TEST_SINK and the server's process in TECLORIA_PULSE_PID.
#
# PulseAudio warns when it runs as root outside its system mode (CI runs as root) but works: the
# server here is a user-mode one in every case, with its runtime, state and home folders in DIR.
set -euo pipefail
dir=$1
shift
rm -rf "$dir"
mkdir -p "$dir/runtime" "$dir/state" "$dir/home"
chmod 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export PULSE_STATE_PATH="$dir/state" HOME="$dir/home"
export PULSE_SERVER="unix:$dir/runtime/native"
printf 'autospawn = no\n' >"$dir/client.conf"
export PULSE_CLIENTCONFIG="$dir/client.conf"

pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --realtime=no \
    --high-priority=no --disallow-module-loading=no \
    --load="module-null-sink sink_name=tecloria_test rate=48000 channels=1" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" \
    --log-target=file:"$dir/pulseaudio.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

for _ in $(seq 200); do
    if pactl info >/dev/null 2>&1; then break; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
    echo "the private PulseAudio server did not start:" >&2
    cat "$dir/pulseaudio.log" >&2 || true
    exit 1
fi

export TECLORIA_TEST_SINK=tecloria_test TECLORIA_PULSE_PID=$pid
status=0
"$@" || status=$?
exit "$status"
