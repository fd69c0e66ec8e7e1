#!/usr/bin/env bash
# play_test.sh -- a short game as a player sees it: start, F2, the round
# banner, rocks moving, the ship turning, F4 "Pause", the ship firing, Ctrl+Q
# "Game Over", then "E&xit" from the menu by its access letters.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game
caption_is "$CAPTION" || fail "caption at start: '$(caption)'"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" -eq "$FIELD_W" ] || fail "window width $WIDTH, not the playfield's $FIELD_W"
pass "window shown, caption '$(caption)', ${WIDTH}x${HEIGHT}"

# The status bar: names navy, scores purple, spare ships maroon.
shot_status "$E2E_TMP/status.png"
colour_in() {  # colour_in IMAGE GEOMETRY COLOUR -> pixels of that colour
  convert "$1" -crop "$2" +repage -fuzz 8% -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}
[ "$(colour_in "$E2E_TMP/status.png" 104x31+1+1 'rgb(0,0,128)')" -gt 20 ] || fail "P1Panel is not navy"
[ "$(colour_in "$E2E_TMP/status.png" 112x31+105+1 'rgb(128,0,128)')" -gt 10 ] || fail "P1Score is not purple"
[ "$(colour_in "$E2E_TMP/status.png" 316x31+217+1 'rgb(128,0,0)')" -gt 20 ] || fail "ShipPanel is not maroon"
[ "$(colour_in "$E2E_TMP/status.png" 104x31+645+1 'rgb(0,0,128)')" -gt 20 ] || fail "P2Panel is not navy"
pass "status panels in their colours"

shot_field "$E2E_TMP/stars.png"

# F2: the two-line banner in the middle, and the caption.
xdotool key F2
banner_in() {
  new_yellow "$1" "$E2E_TMP/stars.png" "$E2E_TMP/banner_y.png"
  read -r bw bh bx by < <(white_box "$E2E_TMP/banner_y.png")
  # Two lines of 27-pixel text, centred: about 60 high, around x = 375.
  [ "$bh" -ge 40 ] && [ "$bh" -le 80 ] && [ "$bw" -ge 50 ] && [ "$bw" -le 200 ] &&
    [ $(( bx + bw / 2 - 375 )) -le 6 ] && [ $(( 375 - bx - bw / 2 )) -le 6 ] &&
    [ "$by" -lt 225 ] && [ $(( by + bh )) -gt 225 ]
}
# The banner stays up for 2 s, until the first frame. Looks are taken from
# F2 on until then; the last one taken wholly before that frame shows the
# banner, however slowly the looks came.
# (x_helper counts the frames as it takes each look: one program a look.)
deadline=$(( $(now_ms) + 15000 ))
looked=""
while [ "$("$X_HELPER" grab "$WID" 0 $(( -STATUS_H - FIELD_H )) "$FIELD_W" "$FIELD_H" \
          "$E2E_TMP/look.png" "$FRAME_LOG")" -eq 0 ]; do
  mv "$E2E_TMP/look.png" "$E2E_TMP/banner.png"
  looked=1
  [ "$(now_ms)" -lt "$deadline" ] || fail "no frame played 15 s after F2"
done
[ -n "$looked" ] || fail "no look at the field before the first frame"
banner_in "$E2E_TMP/banner.png" || fail "no centred two-line banner after F2 (box: $bw x $bh at $bx,$by)"
wait_until 10 caption_is "$CAPTION - Round 1" || fail "caption after F2: '$(caption)'"
pass "round banner ${bw}x${bh} at $bx,$by; caption '$(caption)'"

no_new_yellow() {
  shot_field "$E2E_TMP/play.png"
  new_yellow "$E2E_TMP/play.png" "$E2E_TMP/stars.png" "$E2E_TMP/play_y.png"
  [ "$(white_count "$E2E_TMP/play_y.png")" -eq 0 ]
}
wait_until 10 no_new_yellow || fail "the banner did not go away"

# Rocks move: the field changes between two looks 8 frames (0.3 s) apart.
shot_field "$E2E_TMP/move1.png"; wait_frames 8 || fail "the game stopped"; shot_field "$E2E_TMP/move2.png"
moved=$(diff_count "$E2E_TMP/move1.png" "$E2E_TMP/move2.png")
[ "$moved" -gt 100 ] || fail "nothing moved on the field ($moved pixels changed)"
pass "rocks moving ($moved pixels changed in 8 frames)"

# The ship sits at rest in the middle; holding Left turns it. A rock may pass
# by: the ship's square must be still between two looks before the turn.
wait_until 10 ship_still || fail "the ship's square never kept still"
# Eight frames of Left, shown by the frames after.
hold_frames Left 8 && wait_frames 2 || fail "the game stopped"
shot_field "$E2E_TMP/s3.png"
crop "$E2E_TMP/s3.png" 27x27+362+212 "$E2E_TMP/ship3.png"
turned=$(diff_count "$E2E_TMP/ship2.png" "$E2E_TMP/ship3.png")
[ "$turned" -gt 10 ] || fail "the ship did not turn ($turned pixels changed)"
pass "ship turned ($turned pixels of its square changed)"

# F4: "Pause", one line above the middle, and the field stands still. Before
# the first shot: the ship's shield (250 frames) keeps it from a crash and
# the next turn banner, which would wipe the "Pause" as it ends.
xdotool key F4
wait_until 10 one_line 40 100 || fail "no 'Pause' after F4 (box $lw x $lh at $lx,$ly)"
field_still || fail "the field moved while paused"
pass "paused: 'Pause' ${lw}x${lh} at $lx,$ly, field still"

# F4 again goes on.
xdotool key F4
wait_until 10 field_changes || fail "the game did not go on after the second F4"
pass "resumed"

# Fire: a small yellow missile appears (or, if it hit a rock at once, the
# score panel shows the points).
shot_status "$E2E_TMP/score0.png"
crop "$E2E_TMP/score0.png" 112x31+105+1 "$E2E_TMP/score0c.png"
fires_with Control_L || fail "no missile and no score after three shots looked at in time"
pass "$FIRED"

# Ctrl+Q: "Game Over", the caption back to $CAPTION.
xdotool key ctrl+q
wait_until 10 caption_is "$CAPTION" || fail "caption after Ctrl+Q: '$(caption)'"
# A shot that hit a rock left points, which earn a row of the empty table:
# the name prompt then covers the middle of the field; cancel it.
if score_changed; then
  wait_until 10 window_titled "$GAME_PID" "High Score!" || fail "points, but no name prompt"
  key_in "$WIN" Escape
  wait_until 10 eval '! window_titled "$GAME_PID" "High Score!"' || fail "Escape did not cancel the prompt"
  focus_game
fi
wait_until 10 one_line 101 220 || fail "no 'Game Over' after Ctrl+Q (box $lw x $lh at $lx,$ly)"
pass "'Game Over' ${lw}x${lh} at $lx,$ly; caption '$(caption)'"
cp "$E2E_TMP/line.png" "${E2E_SHOTS:-$E2E_TMP}/game_over.png" 2>/dev/null || true

# Exit through the menu's access letters: Alt+G, then X.
exit_by_menu
pass "Game > Exit ended the program (exit code 0)"
