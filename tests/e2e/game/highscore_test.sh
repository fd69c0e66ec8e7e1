#!/usr/bin/env bash
# highscore_test.sh -- the high-score table as a player meets it: "High
# scores..." during a game holds the game; a game ended with points asks
# "High Score!", the typed name lands in row 1 of the High Scores dialog and
# is still there after a restart.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
SHOTS=${E2E_SHOTS:-$E2E_TMP}
NAME="Ann Lee-7"

# The name cell of row $2 in the High Scores dialog $1, cut out into $3.
name_cell() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "129x21+$(( X + 177 ))+$(( Y + 21 * $2 ))" +repage "$3"
}
# Pixels of the navy name text in a cut-out cell.
navy_count() {
  convert "$1" -crop 125x17+2+2 +repage -fuzz 25% -fill black +opaque 'rgb(0,0,128)' \
    -fill white -opaque 'rgb(0,0,128)' -format '%[fx:round(mean*w*h)]' info:
}

start_x
start_game
shot_field "$E2E_TMP/stars.png"

# During a game: the dialog holds the game until "Ok", then the game goes on.
new_game
open_menu alt+g
xdotool key h
wait_until 10 window_titled "$GAME_PID" "High Scores" || fail "no High Scores dialog from the menu"
TABLE=$WIN
played=$(frames_played)
shot_field "$E2E_TMP/h1.png"; sleep 0.4; shot_field "$E2E_TMP/h2.png"
[ "$(diff_count "$E2E_TMP/h1.png" "$E2E_TMP/h2.png")" -eq 0 ] || fail "the game ran on behind the dialog"
[ "$(frames_played)" -eq "$played" ] || fail "the game played frames behind the dialog"
key_in "$TABLE" Return
wait_until 10 eval '! window_titled "$GAME_PID" "High Scores"' || fail "Ok did not close the dialog"
focus_game
field_moves() {
  shot_field "$E2E_TMP/m1.png"; sleep 0.2; shot_field "$E2E_TMP/m2.png"
  [ "$(diff_count "$E2E_TMP/m1.png" "$E2E_TMP/m2.png")" -gt 0 ]
}
wait_until 10 field_moves || fail "the game did not go on after the dialog"
pass "High scores... during a game: the game waited, then went on"

# Points, then Ctrl+Q: Game Over and the name prompt.
score_points || fail "no rock hit in 120 s of fire"
xdotool key ctrl+q
wait_until 10 window_titled "$GAME_PID" "High Score!" || fail "no name prompt after a game with points"
PROMPT=$WIN
import -window root "$SHOTS/highscore_prompt.png"
# Typed into the prompt, whether or not it has taken the focus yet.
xdotool windowfocus --sync "$PROMPT" 2>/dev/null || xdotool windowfocus "$PROMPT"
xdotool type --delay 20 "$NAME"
key_in "$PROMPT" Return
wait_until 10 window_titled "$GAME_PID" "High Scores" || fail "no High Scores dialog after the name"
TABLE=$WIN
import -window root "$SHOTS/highscore_table.png"
name_cell "$TABLE" 1 "$E2E_TMP/name1.png"
name_cell "$TABLE" 2 "$E2E_TMP/name2.png"
[ "$(navy_count "$E2E_TMP/name1.png")" -gt 20 ] || fail "row 1 shows no name"
[ "$(navy_count "$E2E_TMP/name2.png")" -eq 0 ] || fail "row 2 shows a name"
key_in "$TABLE" Return
wait_until 10 eval '! window_titled "$GAME_PID" "High Scores"' || fail "Ok did not close the dialog"
pass "prompt answered, row 1 shows the name"

focus_game
close_game
[ "$(stored Name1)" = "$NAME" ] || fail "Name1 stored as '$(stored Name1)'"
[ "$(stored Score1)" -gt 0 ] || fail "Score1 stored as '$(stored Score1)'"
[ "$(stored Round1)" = 1 ] || fail "Round1 stored as '$(stored Round1)'"
[ "$(stored Name2)" = "" ] && [ "$(stored Score2)" = 0 ] || fail "row 2 is not empty"
pass "stored: row 1 = $(stored Score1), $(stored Round1), '$(stored Name1)'"

# After a restart the menu shows the same row, pixel for pixel.
start_game
open_menu alt+g
xdotool key h
wait_until 10 window_titled "$GAME_PID" "High Scores" || fail "no High Scores dialog after the restart"
TABLE=$WIN
name_cell "$TABLE" 1 "$E2E_TMP/again1.png"
[ "$(diff_count "$E2E_TMP/name1.png" "$E2E_TMP/again1.png")" -eq 0 ] || fail "row 1 looks different after the restart"
key_in "$TABLE" Return
focus_game
close_game
[ "$(stored Name1)" = "$NAME" ] || fail "Name1 lost at the second close"
pass "row 1 still there after a restart"
