# sound_server_lib.sh -- a private PulseAudio server for the sound tests, as
# on a desktop: it plays into a null sink whose monitor can be recorded.
# Sourced after e2e_lib.sh, once start_x has run.

command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/install-deps)"

# As root the server warns, and runs all the same.
export PULSE_RUNTIME_PATH="$E2E_TMP/pulse" HOME="$E2E_TMP/home"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME"
PULSE_PID=""

# Starts the server (again) on the same socket and waits until it answers.
start_pulse() {
  rm -f "$PULSE_RUNTIME_PATH/native"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    --load=module-null-sink --load=module-native-protocol-unix >>"$E2E_TMP/pulse.log" 2>&1 &
  PULSE_PID=$!
  wait_until 10 eval 'test -S "$PULSE_RUNTIME_PATH/native" && pactl info >/dev/null 2>&1' ||
    fail "no sound server: $(tail -c 300 "$E2E_TMP/pulse.log")"
}

# Ends the server at once, as a crash does (a stopped one is woken first so
# that it can go).
kill_pulse() {
  [ -n "$PULSE_PID" ] || return 0
  kill -KILL "$PULSE_PID" 2>/dev/null || true
  kill -CONT "$PULSE_PID" 2>/dev/null || true
  wait "$PULSE_PID" 2>/dev/null || true
  PULSE_PID=""
}

trap 'kill_pulse; e2e_cleanup' EXIT

# The game's stream on the server (it plays silence until a sound starts).
stream_open() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
