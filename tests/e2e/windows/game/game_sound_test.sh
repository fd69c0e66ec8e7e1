#!/usr/bin/env bash
# game_sound_test.sh -- the game's sound under Wine. Without a sound device
# Options > Sound first says "No wave output devices available", then shows
# the Sound Effects dialog, and a game plays on in silence. With a private
# PulseAudio server (a null sink whose monitor is recorded) the Sound
# Effects dialog comes alone, nothing sounds while no key is held, and the
# fire key's phaser comes out of the sink.
# Usage: game_sound_test.sh WINDOW_TEXTS_EXE
here=$(dirname "$0")
source "$here/../wine_e2e_lib.sh"
source "$here/../dialogs/dialogs_lib.sh"
TEXTS=${1:?usage: game_sound_test.sh WINDOW_TEXTS_EXE}
command -v pulseaudio >/dev/null || fail "pulseaudio is not installed"
PULSE_PID=""
REC_PID=""
trap 'for p in $REC_PID $PULSE_PID; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; e2e_cleanup' EXIT

start_x

# --- No sound server and no other driver: Wine has no wave output device.
export PULSE_SERVER="unix:$E2E_TMP/no-server"
export WINEDLLOVERRIDES="winemenubuilder.exe,winealsa.drv,wineoss.drv=d"
start_game
menu_item o s
wait_dialog "Pebblon"
dialog_gone "Sound Effects" || fail "the Sound Effects dialog shows before the message box"
texts=$("$WINE" "$TEXTS" Pebblon 2>/dev/null | tr -d '\r') || true
case $texts in
  *"No wave output devices available"*) ;;
  *) fail "the box titled Pebblon says: '$texts'" ;;
esac
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/no_device_box.png" || true
pass "Options > Sound without a device: a box titled Pebblon says '$texts'"
keys Return
wait_dialog_gone "Pebblon"
wait_dialog "Sound Effects"
keys Return  # "Ok", which has the focus
wait_dialog_gone "Sound Effects"
pass "Enter closes the box, then the Sound Effects dialog shows"

new_game
wait_frames 10 || fail "the game does not play without a sound device"
# Firing plays the phaser, which has nowhere to go: the game goes on.
hold Control_L 0.1
wait_frames 10 || fail "the game stopped after firing without a sound device"
close_game
[ "$EXIT_RC" = 0 ] || fail "pebblon.exe ended with $EXIT_RC"
pass "without a device a game plays on in silence, firing included, and ends"

# --- A private server with a null sink whose monitor is recorded.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export PULSE_RUNTIME_PATH="$E2E_TMP/pulse" HOME="$E2E_TMP/home"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load=module-null-sink --load=module-native-protocol-unix >>"$E2E_TMP/pulse.log" 2>&1 &
PULSE_PID=$!
wait_until 20 eval 'pactl info >/dev/null 2>&1' || fail "no sound server: $(tail -c 300 "$E2E_TMP/pulse.log")"
monitor=$(pactl list short sources | awk '/monitor/ { print $2; exit }')
[ -n "$monitor" ] || fail "the null sink has no monitor"

# Only the sounds that keys start: a crash (a shot hitting a rock, a rock
# hitting the ship once the shot took the shield away) or the bonus round
# would sound without a key, and the phaser is what this test listens for.
reg_set CrashSounds 0
reg_set BonusSounds 0

HEARD="$E2E_TMP/heard.raw"
parec -d "$monitor" --raw --format=s16le --rate=44100 --channels=1 >"$HEARD" 2>"$E2E_TMP/parec.err" &
REC_PID=$!
wait_until 20 eval 'pactl list short source-outputs | grep -q .' || fail "parec does not record"

start_game
menu_item o s
wait_dialog "Sound Effects"
dialog_gone "Pebblon" || fail "a message box came with a sound device"
keys Return  # "Ok", which has the focus
wait_dialog_gone "Sound Effects"
pass "with a device Options > Sound shows the Sound Effects dialog alone"

# Samples of the recording from byte $1 on (16-bit mono): the peak and how
# many are loud. The phaser at the default volume 70 peaks near a sixth of
# full scale and has some 3800 samples above 1000 (the crash clip of the
# platform's sound test is louder: it counts those above 3000); silence
# stays at 0.
peak_from() { tail -c +"$(( $1 + 1 ))" "$HEARD" | od -An -v -t d2 -w2 | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
loud_from() { tail -c +"$(( $1 + 1 ))" "$HEARD" | od -An -v -t d2 -w2 | awk '{ v = $1 < 0 ? -$1 : $1; if (v > 1000) n++ } END { print n + 0 }'; }
# 10 ms (441 samples) of loud ones count: more than a click, and nothing
# at all when the mixer's output does not arrive, while a machine loaded
# far beyond its cores may lose parts of the clip on the way (Wine's
# PulseAudio driver skips what arrived late after an underrun).
heard_phaser() { [ "$(loud_from "$1")" -gt 441 ]; }

new_game
# A second of play with the shielded ship and no key held: silence.
wait_frames 25 || fail "the game does not play with a sound device"
firing_at=$(stat -c %s "$HEARD")
silent_peak=$(peak_from 0)
[ "$firing_at" -ge 44100 ] || fail "only $(( firing_at / 2 )) samples recorded before firing"
[ "$silent_peak" -le 300 ] || fail "the sink heard a peak of $silent_peak before any key was held"
pass "no key held: $(( firing_at / 2 )) samples near silence (peak $silent_peak)"

hold Control_L 0.1
wait_until 20 heard_phaser "$firing_at" ||
  fail "no phaser after firing: peak $(peak_from "$firing_at"), $(loud_from "$firing_at") loud samples"
pass "the fire key's phaser comes out of the sink (peak $(peak_from "$firing_at"), $(loud_from "$firing_at") loud samples)"
close_game
[ "$EXIT_RC" = 0 ] || fail "pebblon.exe ended with $EXIT_RC"
