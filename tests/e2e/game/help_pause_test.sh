#!/usr/bin/env bash
# help_pause_test.sh -- F1 during a game opens the help over it and holds the
# game, as switching to another program does: "Pause" shows, the field stands
# still while the arrow keys go to the help, and F4 goes on once the player is
# back in the game's window.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game
shot_field "$E2E_TMP/stars.png"
new_game
wait_until 10 field_changes || fail "the game does not run"

xdotool key F1
help=""
find_help() { help=$(xdotool search --onlyvisible --name '^Pebblon Help$' 2>/dev/null | head -n1); [ -n "$help" ]; }
wait_until 10 find_help || fail "F1 did not open the help"
# Out of the way of the field, keeping the focus it took.
xdotool windowmove "$help" 1020 0
hold Left 0.3  # typed into the help
wait_until 10 one_line 40 100 || fail "no 'Pause' while the help is open (box $lw x $lh at $lx,$ly)"
field_still || fail "the game went on behind the help"
pass "the help holds the game: 'Pause' ${lw}x${lh} at $lx,$ly, field still"

focus_game
xdotool key F4
wait_until 10 field_changes || fail "F4 did not go on after the help"
pass "F4 goes on in the game's window"
close_game
