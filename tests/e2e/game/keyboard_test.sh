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
wait_until 10 find_dialog || fail "Options > Keyboard... did not open the dialog"
# "Ok" has the focus; Tab wraps round to the Fire list. Typing "Keyp" picks
# "Keypad 0", five steps down is "Keypad 5".
xdotool key Tab
xdotool type --delay 30 Keyp
for _ in 1 2 3 4 5; do xdotool key Down; done
# "Ok" is 129x25 at 115,192 in the dialog.
xdotool mousemove --window "$dialog" 179 204 click 1
wait_until 10 eval '! xdotool search --onlyvisible --name "^Keyboard Settings$" >/dev/null 2>&1' ||
  fail "the dialog did not close on Ok"
focus_game
pass "Keypad 5 chosen for Fire"

# A missile is a few new yellow pixels on the field (or, when it hits a rock
# at once, points on the score panel): fires_with shoots and looks for it.
start_play() {
  shot_field "$E2E_TMP/stars.png"
  new_game
  shot_status "$E2E_TMP/score0.png"
  crop "$E2E_TMP/score0.png" 112x31+105+1 "$E2E_TMP/score0c.png"
}

start_play
# The old key first: Ctrl no longer fires (three shots, each looked at while
# its missile would still fly).
rc=0; fires_with Control_L || rc=$?
[ "$rc" -ne 0 ] || fail "Ctrl still fires after Keypad 5 was chosen ($FIRED)"
[ "$rc" -eq 1 ] || fail "could not look at three shots with Ctrl in time"
fires_with "$KEYPAD_5" || fail "keypad 5 does not fire in the game after the dialog"
pass "keypad 5 fires ($FIRED), Ctrl does not"
close_game
[ "$(stored FireKey)" = 101 ] || fail "FireKey stored as '$(stored FireKey)', not 101"
pass "FireKey=101 stored at the close"

start_game
start_play
fires_with "$KEYPAD_5" || fail "keypad 5 does not fire after a restart"
close_game
pass "keypad 5 fires after a restart ($FIRED)"
