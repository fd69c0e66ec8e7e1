#!/usr/bin/env bash
# menu_keys_test.sh -- after Esc closes a pulled-down menu during a game, the
# game keys reach the game again: Up thrusts the ship instead of pulling the
# Game menu down again and holding the game.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

windows() { xdotool search --onlyvisible --pid "$GAME_PID" '' 2>/dev/null | wc -l; }

start_x
start_game
new_game
wait_until 10 ship_still || fail "the ship's square never kept still"
base=$(windows)

open_menu alt+g
xdotool key Escape
wait_until 10 eval '[ "$(windows)" -eq "$base" ]' || fail "Esc did not close the Game menu"
# Ten frames of thrust (a menu held open would hold the game: no frames).
hold_frames Up 10 || fail "no frame played while Up was held after Esc ($(windows) windows of the game, $base before)"
# The ship moved on the frames since; a menu pulled down shows by then.
wait_frames 2 || fail "the game stopped after the thrust"
[ "$(windows)" -eq "$base" ] || fail "Up pulled a menu down again after Esc"
shot_field "$E2E_TMP/s3.png"
crop "$E2E_TMP/s3.png" 27x27+362+212 "$E2E_TMP/ship3.png"
moved=$(diff_count "$E2E_TMP/ship2.png" "$E2E_TMP/ship3.png")
[ "$moved" -gt 10 ] || fail "Up did not thrust the ship after the menu closed ($moved pixels changed)"
wait_until 10 field_changes || fail "the game stands still after the menu closed"
pass "after Esc, Up thrusts the ship ($moved pixels of its square changed) and no menu opens"
close_game
