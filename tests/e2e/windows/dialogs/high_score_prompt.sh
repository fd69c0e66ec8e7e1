#!/usr/bin/env bash
# A game that ends with a score that beats a row asks "High Score!"; the
# name typed is in the registry after the close.
set -euo pipefail
here=$(dirname "$0")
source "$here/../wine_e2e_lib.sh"
source "$here/dialogs_lib.sh"

start_x
# A table of very low scores (an edited store): the score a game quit at
# once ends with (0, under the shield) beats row 1.
for row in 1 2 3 4 5 6 7 8 9 10; do
  reg_set "Score$row" -100000
  reg_set "Round$row" 1
  reg_set "Name$row" "low$row"
done
start_game
new_game
keys ctrl+q
wait_dialog "High Score!"
# The prompt's field holds the carried name, all selected: typing replaces it.
xdotool type --delay 100 "Tester"
keys Return
wait_dialog_gone "High Score!"
# Then the table, closed with "Ok" (Enter).
wait_dialog "High Scores"
keys Return
wait_dialog_gone "High Scores"
close_game
[ "$(reg_query Name1)" = Tester ] || fail "Name1 after the close: '$(reg_query Name1)', wanted Tester"
[ "$(reg_query Name2)" = low1 ] || fail "the old row 1 did not move to row 2: '$(reg_query Name2)'"
pass
