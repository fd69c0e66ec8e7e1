#!/usr/bin/env bash
# with_pulse.sh -- runs a command beside a private PulseAudio server (a null
# sink, its own runtime folder and home), so that Wine finds a sound device
# on any machine, and ends the server afterwards.
# Usage: with_pulse.sh COMMAND [ARGS...]
set -euo pipefail
command -v pulseaudio >/dev/null || { echo "with_pulse: pulseaudio is not installed" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/pebblon-pulse.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" PULSE_RUNTIME_PATH="$dir/run/pulse"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load=module-null-sink --load=module-native-protocol-unix >"$dir/pulse.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "with_pulse: the server ended: $(tail -c 300 "$dir/pulse.log")" >&2; exit 1; }
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "with_pulse: the server does not answer" >&2; exit 1; }
"$@"
