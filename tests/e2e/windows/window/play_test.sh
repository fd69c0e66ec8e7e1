#!/usr/bin/env bash
# play_test.sh -- pebblon.exe under Wine: the window "Pebblon <version>",
# with the program icon, shows the star field one to one; F2 starts a game
# whose rocks, shielded ship and status bar are on screen in the game's own
# colours; switching to another program pauses it ("Pause" on a picture
# that stands still) and switching back does not resume it; F4 resumes and
# pauses again; the keys turn, thrust and fire until the score changes;
# Game > Exit ends the program.
# Usage: play_test.sh ASSETS_PICTURES_FOLDER
source "$(dirname "$0")/../wine_e2e_lib.sh"
PICTURES=${1:?give the folder of the pictures}

# The colours (#RRGGBB, black left out) a picture file uses.
colours_of() {
  local file
  for file in "$@"; do convert "$file" -format %c histogram:info:- ; done |
    grep -o '#[0-9A-F]\{6\}' | grep -v -x '#000000' | sort -u
}
# How many pixels of an image have one of the colours listed in a file.
count_in() {
  convert "$1" -format %c histogram:info:- | grep -o '^ *[0-9]*:.*#[0-9A-F]\{6\}' |
    sed 's/^ *\([0-9]*\):.*\(#[0-9A-F]\{6\}\)$/\2 \1/' |
    awk 'NR == FNR { want[$1] = 1; next } ($1 in want) { n += $2 } END { print n + 0 }' "$2" -
}
# How many pixels of an image have exactly this colour (#RRGGBB).
count_colour() { echo "$2" >"$E2E_TMP/one.txt"; count_in "$1" "$E2E_TMP/one.txt"; }

colours_of "$PICTURES"/irockbig.bmp "$PICTURES"/irockmedium.bmp "$PICTURES"/irocksmall.bmp >"$E2E_TMP/rocks.txt"
colours_of "$PICTURES"/iship.bmp >"$E2E_TMP/ship.txt"
# The shield's ring: colours of the shielded ship that the plain one lacks.
colours_of "$PICTURES"/ishield.bmp | grep -v -x -f "$E2E_TMP/ship.txt" >"$E2E_TMP/shield.txt"
[ -s "$E2E_TMP/rocks.txt" ] && [ -s "$E2E_TMP/shield.txt" ] ||
  fail "cannot read the game's colours from $PICTURES"
convert "$PICTURES/playfield.bmp" "$E2E_TMP/playfield.png"

start_x
start_game
caption_is "$CAPTION" || fail "caption '$(caption)', not '$CAPTION'"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 750 ] || fail "the window is $WIDTH pixels wide, not the playfield's 750"
# Wine hands the window's icons to X: the program icon, 32 x 32, and its small form.
xprop -id "$WID" _NET_WM_ICON >"$E2E_TMP/icon.txt" 2>&1 || true
grep -q 'Icon (32 x 32)' "$E2E_TMP/icon.txt" || fail "no 32 x 32 icon on the window: $(head -c 200 "$E2E_TMP/icon.txt")"
# The playfield: the 750 x 450 pixels above the 33-pixel status bar at the
# bottom of the client area (the first start has the one-to-one size).
shot_field() { shot_window "$1" 0 -483 750 450; }
shot_bar() { shot_window "$1" 0 -33 0 33; }
shot_field "$E2E_TMP/idle.png"
differ=$(compare -metric AE "$E2E_TMP/idle.png" "$E2E_TMP/playfield.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "the playfield before a game is not the star field one to one ($differ pixels differ)"
pass "window '$(caption)' shows the star field one to one"

new_game
# Let the round's banner go and the rocks come in.
wait_frames 30 || fail "the game stopped playing"
shot_field "$E2E_TMP/game.png"
shot_bar "$E2E_TMP/bar.png"
rock_pixels=$(count_in "$E2E_TMP/game.png" "$E2E_TMP/rocks.txt")
shield_pixels=$(count_in "$E2E_TMP/game.png" "$E2E_TMP/shield.txt")
# Everything else is the star field as it was: only the sprites and the
# last of the round's banner differ from it.
changed=$(compare -metric AE "$E2E_TMP/game.png" "$E2E_TMP/playfield.png" null: 2>&1) || true
# A big rock covers some 500 pixels, the shield's ring 38 or so.
[ "$rock_pixels" -ge 300 ] || fail "rocks: $rock_pixels pixels in rock colours"
[ "$shield_pixels" -ge 25 ] || fail "the shielded ship: $shield_pixels pixels in shield colours"
[ "$changed" -ge 300 ] && [ "$changed" -le 20000 ] ||
  fail "$changed of the star field's 337500 pixels changed in play"
pass "in play: $rock_pixels rock pixels, $shield_pixels shield pixels on the star field ($changed pixels changed)"

# The status bar: "Player 1" navy, its score purple, "^^" maroon, player 2's
# panels gray (a one-player game), on the button face.
navy=$(count_colour "$E2E_TMP/bar.png" '#000080')
purple=$(count_colour "$E2E_TMP/bar.png" '#800080')
maroon=$(count_colour "$E2E_TMP/bar.png" '#800000')
gray=$(count_colour "$E2E_TMP/bar.png" '#808080')
[ "$navy" -ge 20 ] && [ "$purple" -ge 10 ] && [ "$maroon" -ge 20 ] && [ "$gray" -ge 20 ] ||
  fail "status bar colours: navy $navy, purple $purple, maroon $maroon, gray $gray"
pass "status bar: navy $navy, purple $purple, maroon $maroon, gray $gray pixels"

# Yellow pixels on the field now: "Pause" (or a missile or two).
yellow_now() { shot_field "$E2E_TMP/now.png"; count_colour "$E2E_TMP/now.png" '#FFFF00'; }
paused_shown() { [ "$(yellow_now)" -ge 50 ]; }
# Whether the field stands still for a second.
stands_still() {
  shot_field "$E2E_TMP/still1.png"
  sleep 1
  shot_field "$E2E_TMP/still2.png"
  [ "$(compare -metric AE "$E2E_TMP/still1.png" "$E2E_TMP/still2.png" null: 2>&1)" = 0 ]
}

# Another program takes the focus: the game pauses itself.
xmessage -geometry +0+0 "another program" 2>/dev/null &
other=$!
wait_until 20 eval 'xdotool search --name "^xmessage\$" >/dev/null 2>&1' || fail "the other program's window did not appear"
xdotool windowfocus "$(xdotool search --name '^xmessage$' | head -n1)"
wait_until 10 paused_shown || fail "switching to another program did not pause the game"
stands_still || fail "the field still changes after switching away"
pass "switching to another program pauses the game"
kill "$other"
wait "$other" 2>/dev/null || true
# Back to the game. Without a window manager Wine takes the focus back only
# from a click (it waits for the manager's WM_TAKE_FOCUS otherwise); the
# click lands on the playfield, where it does nothing.
focus_game
xdotool mousemove --window "$WID" 375 200 click 1
sleep 1
paused_shown && stands_still || fail "switching back resumed the game"
pass "switching back keeps the game paused"

# F4 resumes (the field is restored and moves) and pauses again.
xdotool key F4
wait_until 10 eval '! paused_shown' || fail "F4 did not resume the game"
wait_frames 5 || fail "the game does not play after F4"
xdotool key F4
wait_until 10 paused_shown || fail "F4 did not pause the game"
stands_still || fail "the field still changes after F4"
pass "F4 resumes and pauses: $(yellow_now) yellow pixels on a field that stands still"

# The keys steer and fire: fans of shots (Ctrl held, then Left), with the
# thrust (Up) between them, until a shot hits a rock and player 1's score
# panel leaves its "0". Each key is held until the game has read it; a game
# lost meanwhile (three ships, no points) is started again. 120 s only
# catches a hang: the first hit of round 1 comes after a dozen shots as a rule.
xdotool key F4
wait_until 10 eval '! paused_shown' || fail "F4 did not resume the game"
shot_score() { shot_window "$1" 105 -32 112 31; }
shot_score "$E2E_TMP/score0.png"
score_changed() {
  shot_score "$E2E_TMP/score.png"
  [ "$(compare -metric AE "$E2E_TMP/score0.png" "$E2E_TMP/score.png" null: 2>&1)" != 0 ]
}
deadline=$(( $(now_ms) + 120000 ))
until score_changed; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no points after 120 s of turning, thrusting and firing"
  if caption_is "$CAPTION"; then new_game; fi
  hold Control_L 0.1
  hold Left 0.15
  hold Up 0.1
done
pass "turning, thrusting and firing: the score panel changed"

close_game 20
[ "$EXIT_RC" = 0 ] || fail "pebblon.exe ended with $EXIT_RC"
pass "Game > Exit ended the game (exit code 0, ${EXIT_MS} ms)"
# The close stored the window as it was: the one-to-one client area with
# its frame and menu bar around it, not maximised.
width=$(reg_query FormWidth)
height=$(reg_query FormHeight)
[ "$(reg_query FormMaximized)" = 0 ] && [ "${width:-0}" -ge 750 ] && [ "${height:-0}" -ge 483 ] ||
  fail "stored window: FormWidth '$width', FormHeight '$height', FormMaximized '$(reg_query FormMaximized)'"
pass "the close stored the window's size ${width} x ${height}, not maximised"
