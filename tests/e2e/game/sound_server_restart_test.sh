#!/usr/bin/env bash
# sound_server_restart_test.sh -- the sound server goes away while the game
# plays (killed) and comes back (started again): meanwhile "Sound..." says
# that there is no output; afterwards the game's stream is back on the new
# server and a sound played is heard there.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/sound_server_lib.sh"
SOUND_PROBE=${SOUND_PROBE:?set SOUND_PROBE to the sound_probe tool}

start_x
start_pulse
export SDL_AUDIODRIVER=pulseaudio
start_game
wait_until 5 stream_open || fail "the game opened no stream on the sound server"
pass "stream open"

# Opens the Sound Effects dialog from the menu (its window in WIN); $1:
# whether the "no output" box comes first (box or nobox).
sound_command() {
  focus_game
  open_menu alt+o
  xdotool key s
  wait_until 5 eval 'window_titled "$GAME_PID" Pebblon || window_titled "$GAME_PID" "Sound Effects"' ||
    fail "'Sound...' showed nothing"
  if window_titled "$GAME_PID" Pebblon; then
    [ "$1" = box ] || fail "'Sound...' says there is no output, with the sound server running"
    key_in "$WIN" Return
    wait_until 5 window_titled "$GAME_PID" "Sound Effects" || fail "no dialog after the box"
  else
    [ "$1" = nobox ] || fail "'Sound...' shows no 'no output' box with the sound server gone"
  fi
  window_titled "$GAME_PID" "Sound Effects" || fail "no Sound Effects dialog"
}
# "Ok" (the dialog has no Cancel and ignores Escape).
close_dialog() {
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $(( X + 71 + 48 )) $(( Y + 272 + 12 )) click 1
  wait_until 5 eval '! window_titled "$GAME_PID" "Sound Effects"' || fail "the dialog did not close on Ok"
}

kill_pulse
pass "sound server killed"
# The game notices the lost output on its next request for samples.
said_so() { grep -qi 'sound' "$E2E_TMP/game.out"; }
wait_until 10 said_so || fail "nothing on standard error about the lost output"
sound_command box
close_dialog
pass "'Sound...' says there is no output while the server is gone: $(grep -i sound "$E2E_TMP/game.out" | head -n1)"

start_pulse
wait_until 15 stream_open || fail "no stream on the restarted sound server within 15 s"
pass "the game's stream is back on the restarted server"

# What the server plays, recorded from its null sink, while the phaser's
# Test button plays.
parec --device=null.monitor --raw --format=s16le --rate=44100 --channels=2 >"$E2E_TMP/rec.raw" 2>/dev/null &
REC_PID=$!
sleep 0.3
sound_command nobox
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $(( X + 176 + 25 )) $(( Y + 16 + 12 )) click 1
sleep 1
kill "$REC_PID" 2>/dev/null || true
wait "$REC_PID" 2>/dev/null || true
close_dialog
frames=$(( $(stat -c %s "$E2E_TMP/rec.raw") / 4 ))
peak=$("$SOUND_PROBE" "$E2E_TMP/rec.raw" peak 0 "$frames")
[ "$peak" -gt 1000 ] || fail "nothing heard on the restarted server (peak $peak in $frames frames)"
pass "the phaser heard on the restarted server (peak $peak)"

close_game
