#!/usr/bin/env bash
# no_sound_test.sh DRIVER -- the game without an audio output: SDL_AUDIODRIVER
# names a driver SDL does not have ("none") or the disk driver with a file
# that cannot be created ("disk"). The game starts without a word, plays
# silently, and "&Sound..." shows "No wave output devices available" before
# the dialog, whose Test buttons then do nothing.
source "$(dirname "$0")/e2e_lib.sh"

start_x
case "${1:?driver: none or disk}" in
  none) export SDL_AUDIODRIVER=no-such-driver ;;
  disk) export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/missing/out.raw" ;;
esac
start_game
# The box has the application's title.
box_id() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Pebblon$' 2>/dev/null | sed -n 1p; }
box_shown() { [ -n "$(box_id)" ]; }
dialog_shown() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Sound Effects$' >/dev/null 2>&1; }

field_moves() {
  shot_field "$E2E_TMP/m1.png"; sleep 0.3; shot_field "$E2E_TMP/m2.png"
  [ "$(diff_count "$E2E_TMP/m1.png" "$E2E_TMP/m2.png")" -gt 100 ]
}
# Well after the start (the window painted, a game begun and playing), no box
# has come.
new_game
box_shown && fail "a message box at start"
pass "started without a message box"

# Each key held until the game has read it: thrust, then a shot (which lets
# the shield go, so that the jump may follow).
hold_frames Up 8 && hold_frames Control_L 2 && hold_frames space 2 ||
  fail "the game stopped playing frames during thrust, a shot and a jump"
wait_until 10 field_moves || fail "the game stopped after thrust, a shot and a jump"
running "$GAME_PID" || fail "the game ended"
pass "plays silently: thrust, a shot and a jump, the field still moving"

open_menu alt+o
xdotool key s
wait_until 10 box_shown || fail "no information box from '&Sound...'"
dialog_shown && fail "the dialog showed together with the box"
box=$(box_id)
eval "$(xdotool getwindowgeometry --shell "$box")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/no_output_box.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_until 10 dialog_shown || fail "no Sound Effects dialog after the box"
box_shown && fail "the box is still there"
pass "the box first, then the dialog"

dialog=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Sound Effects$' | sed -n 1p)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/sound_dialog.png"
for row in 0 1 2 3 4; do
  xdotool mousemove $(( X + 176 + 25 )) $(( Y + 16 + row * 32 + 12 )) click 1
done
running "$GAME_PID" && dialog_shown || fail "the Test buttons ended the game or the dialog"
# Then "Ok". The game handles the clicks in order: by the time Ok has closed
# the dialog, the Test buttons have done all they do (a box of theirs would
# have kept the dialog from Ok).
xdotool mousemove $(( X + 71 + 48 )) $(( Y + 272 + 12 )) click 1
wait_until 10 eval '! dialog_shown || ! running "$GAME_PID"' ||
  fail "the dialog did not close on Ok$(box_shown && echo ': a Test button opened a message box')"
running "$GAME_PID" || fail "the Test buttons ended the game"
box_shown && fail "a Test button opened a message box"
focus_game
wait_until 10 field_moves || fail "the game did not go on after the dialog"
pass "Test buttons silent, the game goes on"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_TMP"/no_output_box.png "$E2E_TMP"/sound_dialog.png "$E2E_SHOTS"/

close_game
[ ! -e "$E2E_TMP/missing" ] || fail "something was written for the output"
pass "closed cleanly, nothing written"
