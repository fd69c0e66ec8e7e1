#!/usr/bin/env bash
# menu_keys_test.sh -- after Esc closes a pulled-down menu during a game, the
# game keys reach the game again: Up thrusts the ship instead of pulling the
# Game menu down again and holding the game.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

windows() { xdotool search --onlyvisible --pid "$GAME_PID" '' 2>/dev/null | wc -l; }

start_x
start_game
xdotool key F2
wait_until 3 caption_is "Pebblon 2.11 - Round 1" || fail "no game after F2"
sleep 2.3  # the turn banner
wait_until 3 ship_still || fail "the ship's square never kept still"
base=$(windows)

open_menu alt+g
xdotool key Escape
wait_until 2 eval '[ "$(windows)" -eq "$base" ]' || fail "Esc did not close the Game menu"
hold Up 0.4
sleep 0.2
[ "$(windows)" -eq "$base" ] || fail "Up pulled a menu down again after Esc"
shot_field "$E2E_TMP/s3.png"
crop "$E2E_TMP/s3.png" 27x27+362+212 "$E2E_TMP/ship3.png"
moved=$(diff_count "$E2E_TMP/ship2.png" "$E2E_TMP/ship3.png")
[ "$moved" -gt 10 ] || fail "Up did not thrust the ship after the menu closed ($moved pixels changed)"
wait_until 2 field_changes || fail "the game stands still after the menu closed"
pass "after Esc, Up thrusts the ship ($moved pixels of its square changed) and no menu opens"
close_game
