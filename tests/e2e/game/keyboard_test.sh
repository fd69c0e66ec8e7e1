#!/usr/bin/env bash
# keyboard_test.sh -- "Keypad 5" chosen for Fire in the Keyboard dialog fires
# in the next game (and Ctrl no longer does), is stored as FireKey=101 at
# the close, and fires again after a restart.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
KEYPAD_5=84  # the keycode: xdotool's KP_5 would toggle NumLock

start_x
start_game

open_menu alt+o
xdotool key k
dialog=""
find_dialog() { dialog=$(xdotool search --onlyvisible --name '^Keyboard Settings$' 2>/dev/null | head -n1); [ -n "$dialog" ]; }
wait_until 3 find_dialog || fail "Options > Keyboard... did not open the dialog"
# "Ok" has the focus; Tab wraps round to the Fire list. Typing "Keyp" picks
# "Keypad 0", five steps down is "Keypad 5".
xdotool key Tab
xdotool type --delay 30 Keyp
for _ in 1 2 3 4 5; do xdotool key Down; done
# "Ok" is 129x25 at 115,192 in the dialog.
xdotool mousemove --window "$dialog" 179 204 click 1
wait_until 3 eval '! xdotool search --onlyvisible --name "^Keyboard Settings$" >/dev/null 2>&1' ||
  fail "the dialog did not close on Ok"
focus_game
pass "Keypad 5 chosen for Fire"

# A missile is a few new yellow pixels on the field (or, when it hits a rock
# at once, points on the score panel).
start_play() {
  shot_field "$E2E_TMP/stars.png"
  xdotool key F2
  wait_until 3 caption_is "Pebblon 2.11 - Round 1" || fail "no game after F2"
  sleep 2.3  # the turn banner
  shot_status "$E2E_TMP/score0.png"
  crop "$E2E_TMP/score0.png" 112x31+105+1 "$E2E_TMP/score0c.png"
}
fires_with() {  # fires_with KEY: a missile or points within three tries
  for _ in 1 2 3; do
    hold "$1" 0.12
    wait_until 0.5 missile_seen && return 0
    score_changed && return 0
    hold Left 0.2  # aim elsewhere
  done
  return 1
}

start_play
# The old key first: Ctrl no longer fires (three tries, each watched for 0.5 s).
! fires_with Control_L || fail "Ctrl still fires after Keypad 5 was chosen"
fires_with "$KEYPAD_5" || fail "keypad 5 does not fire in the game after the dialog"
pass "keypad 5 fires, Ctrl does not"
close_game
[ "$(stored FireKey)" = 101 ] || fail "FireKey stored as '$(stored FireKey)', not 101"
pass "FireKey=101 stored at the close"

start_game
start_play
fires_with "$KEYPAD_5" || fail "keypad 5 does not fire after a restart"
close_game
pass "keypad 5 fires after a restart"
