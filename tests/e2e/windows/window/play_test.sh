#!/usr/bin/env bash
# play_test.sh -- pebblon.exe under Wine: the window "Pebblon <version>"
# shows the star field one to one; F2 starts a game whose rocks, shielded
# ship and status bar are on screen in the game's own colours; F4 pauses it
# (the picture stands still, "Pause" written on it); Game > Exit ends it.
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

# F4: the game holds; "Pause" in yellow on the field, and nothing moves.
xdotool key F4
sleep 1
shot_field "$E2E_TMP/pause1.png"
sleep 1
shot_field "$E2E_TMP/pause2.png"
yellow=$(count_colour "$E2E_TMP/pause1.png" '#FFFF00')
[ "$yellow" -ge 50 ] || fail "no 'Pause' on the field after F4 ($yellow yellow pixels)"
moved=$(compare -metric AE "$E2E_TMP/pause1.png" "$E2E_TMP/pause2.png" null: 2>&1) || true
[ "$moved" = 0 ] || fail "the field still changes while paused ($moved pixels)"
pass "F4 pauses: $yellow yellow pixels, the field stands still"

close_game 20
[ "$EXIT_RC" = 0 ] || fail "pebblon.exe ended with $EXIT_RC"
pass "Game > Exit ended the game (exit code 0, ${EXIT_MS} ms)"
