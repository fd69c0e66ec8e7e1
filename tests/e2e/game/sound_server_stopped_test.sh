#!/usr/bin/env bash
# sound_server_stopped_test.sh -- a sound server that does not answer (a
# PulseAudio server stopped by SIGSTOP) holds neither the start nor the
# close: the window appears as it does without sound, one line on standard
# error says that sound is off, "Sound..." says that there is no output, and
# the game closes at once.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/sound_server_lib.sh"

start_x
start_pulse
export SDL_AUDIODRIVER=pulseaudio
kill -STOP "$PULSE_PID"

started=$(now_ms)
"$PEBBLON" >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
WID=""
wait_until 40 eval 'find_window "$GAME_PID" || ! running "$GAME_PID"' || fail "no window within 40 s"
shown=$(( $(now_ms) - started ))
running "$GAME_PID" || fail "the game ended: $(head -c 300 "$E2E_TMP/game.err")"
# Without sound the window shows within a few hundred ms (seconds on a busy
# machine); the bound only catches the wait for the server (30 s).
[ "$shown" -lt 8000 ] || fail "the window appeared $shown ms after the start"
pass "window $shown ms after the start, with the sound server stopped"
focus_game

# One line on standard error once the output is given up for now.
said_so() { grep -qi 'sound' "$E2E_TMP/game.err"; }
wait_until 10 said_so || fail "nothing on standard error about the sound: $(head -c 300 "$E2E_TMP/game.err")"
sleep 0.5
lines=$(grep -c . "$E2E_TMP/game.err" || true)
[ "$lines" -eq 1 ] || fail "$lines lines on standard error: $(cat "$E2E_TMP/game.err")"
pass "one line on standard error: $(cat "$E2E_TMP/game.err")"

# "Sound..." says that there is no output, then shows the dialog.
open_menu alt+o
xdotool key s
wait_until 5 window_titled "$GAME_PID" Pebblon || fail "no information box from '&Sound...'"
box=$WIN
key_in "$box" Return
wait_until 5 window_titled "$GAME_PID" "Sound Effects" || fail "no Sound Effects dialog after the box"
# "Ok" (the dialog has no Cancel and ignores Escape).
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $(( X + 71 + 48 )) $(( Y + 272 + 12 )) click 1
wait_until 5 eval '! window_titled "$GAME_PID" "Sound Effects"' || fail "the dialog did not close on Ok"
pass "'Sound...' said there is no output"

focus_game
exit_by_menu
pass "ended $EXIT_MS ms after Game > Exit, the sound server still stopped"
GAME_PID=""
