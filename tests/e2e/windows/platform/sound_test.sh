#!/usr/bin/env bash
# sound_test.sh -- TWaveMix heard: with a private PulseAudio server Wine has
# a device, and the crash clip played through the mixer comes out of the
# null sink's monitor; the stream is opened again after the server went
# away and came back; without a server the factory gives no mixer and the
# program ends at once instead of hanging.
# Usage: sound_test.sh WAVE_PROBE_EXE
source "$(dirname "$0")/../wine_e2e_lib.sh"
PROBE=${1:?usage: sound_test.sh WAVE_PROBE_EXE}
command -v pulseaudio >/dev/null || fail "pulseaudio is not installed"
PULSE_PID=""
REC_PID=""
trap 'for p in $REC_PID $PULSE_PID; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; e2e_cleanup' EXIT

start_x

# --- No sound server (and no other driver): no device, no mixer, no hang.
out=$(PULSE_SERVER="unix:$E2E_TMP/no-server" \
  WINEDLLOVERRIDES="winemenubuilder.exe,winealsa.drv,wineoss.drv=d" \
  timeout 120 "$WINE" "$PROBE" 2>"$E2E_TMP/probe.err") || fail "the probe failed without a server: $out $(cat "$E2E_TMP/probe.err")"
[ "$(echo "$out" | tr -d '\r')" = "no sound device" ] || fail "without a server the probe said: $out"
pass "without a sound server the factory is empty and nothing hangs"

# --- A private server with a null sink whose monitor is recorded.
export PULSE_RUNTIME_PATH="$E2E_TMP/pulse" HOME="$E2E_TMP/home"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME"
start_pulse() {
  rm -f "$PULSE_RUNTIME_PATH/native"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load=module-null-sink --load=module-native-protocol-unix >>"$E2E_TMP/pulse.log" 2>&1 &
  PULSE_PID=$!
  wait_until 20 eval 'pactl info >/dev/null 2>&1' || fail "no sound server: $(tail -c 300 "$E2E_TMP/pulse.log")"
}
start_pulse
monitor=$(pactl list short sources | awk '/monitor/ { print $2; exit }')
[ -n "$monitor" ] || fail "the null sink has no monitor"
parec -d "$monitor" --raw --format=s16le --rate=44100 --channels=1 >"$E2E_TMP/heard.raw" 2>"$E2E_TMP/parec.err" &
REC_PID=$!
wait_until 20 eval 'pactl list short source-outputs | grep -q .' || fail "parec does not record"

out=$(timeout 120 "$WINE" "$PROBE" 2>"$E2E_TMP/probe.err") || fail "the probe failed with a server: $out $(cat "$E2E_TMP/probe.err")"
[ "$(echo "$out" | tr -d '\r')" = "played" ] || fail "with a server the probe said: $out"
sleep 0.5  # what the server still held
kill "$REC_PID"; wait "$REC_PID" 2>/dev/null || true; REC_PID=""

# The clip's loud part is well above a tenth of full scale; silence (or a
# stream that never got the samples) stays at 0.
peak=$(od -An -v -t d2 -w2 "$E2E_TMP/heard.raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
loud=$(od -An -v -t d2 -w2 "$E2E_TMP/heard.raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > 3000) n++ } END { print n + 0 }')
[ "$peak" -gt 3000 ] || fail "the monitor heard nothing (peak $peak of $(( $(stat -c %s "$E2E_TMP/heard.raw") / 2 )) samples)"
# The whole clip has about 10800 loud samples. On a machine loaded far
# beyond its cores parts of it go missing on the way (Wine's PulseAudio
# driver skips what arrived late after an underrun, to keep its clock), so
# 10 ms of it is what counts: more than a click, and nothing at all when the
# mixer's output does not arrive.
[ "$loud" -gt 441 ] || fail "only $loud loud samples on the monitor"
pass "the crash clip played through TWaveMix comes out of the sink (peak $peak, $loud loud samples)"

# --- The server goes away (killed, as a crash) and comes back: the mixer
# says its output is lost, and opens it again on its own.
"$WINE" "$PROBE" reopen >"$E2E_TMP/reopen.out" 2>&1 &
REOPEN_PID=$!
wait_until 60 grep -q '^open' "$E2E_TMP/reopen.out" || fail "the stream did not open: $(cat "$E2E_TMP/reopen.out")"
kill -KILL "$PULSE_PID"; wait "$PULSE_PID" 2>/dev/null || true; PULSE_PID=""
wait_until 60 grep -q '^lost' "$E2E_TMP/reopen.out" || fail "the loss was not noticed: $(cat "$E2E_TMP/reopen.out")"
start_pulse
wait_exit "$REOPEN_PID" 90 || fail "the probe still runs: $(cat "$E2E_TMP/reopen.out")"
[ "$EXIT_RC" -eq 0 ] && grep -q '^open again' "$E2E_TMP/reopen.out" ||
  fail "not opened again (exit $EXIT_RC): $(cat "$E2E_TMP/reopen.out")"
pass "a lost stream is opened again once the server is back"
