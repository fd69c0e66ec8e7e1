#!/usr/bin/env bash
# sound_server_close_test.sh -- with a sound server (PulseAudio, playing into
# a null sink) as on a desktop, Game > Exit right after the start ends the
# process. A fresh stream can wait most of a second for the server's first
# request for samples; the close must not wait with it. The bound here (5 s)
# catches a hang; bench/game/exit_bench.sh (BENCH_AUDIODRIVER=pulseaudio)
# measures how soon it ends.
source "$(dirname "$0")/e2e_lib.sh"
command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/install-deps)"

start_x
# A private server in the test's own runtime folder; as root it warns, and
# runs all the same.
export PULSE_RUNTIME_PATH="$E2E_TMP/pulse" HOME="$E2E_TMP/home"
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
  --load=module-null-sink --load=module-native-protocol-unix >"$E2E_TMP/pulse.log" 2>&1 &
PULSE_PID=$!
trap 'kill "$PULSE_PID" 2>/dev/null || true; e2e_cleanup' EXIT
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
wait_until 10 test -S "$PULSE_RUNTIME_PATH/native" || fail "no sound server: $(head -c 300 "$E2E_TMP/pulse.log")"
export SDL_AUDIODRIVER=pulseaudio

# The game's stream is open on the server (it plays silence until a sound).
stream_open() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }

for start in 1 2 3; do
  start_game
  wait_until 10 stream_open || fail "start $start: the game opened no stream on the sound server"
  exit_by_menu "start $start"
  pass "start $start: ended $EXIT_MS ms after Game > Exit, with the sound server"
  GAME_PID=""
done
