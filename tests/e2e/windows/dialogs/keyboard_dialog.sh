#!/usr/bin/env bash
# Options > Keyboard: a new fire key taken with "Ok" is in the registry
# after the close, and the next start shows it in the dialog again.
set -euo pipefail
here=$(dirname "$0")
source "$here/../wine_e2e_lib.sh"
source "$here/dialogs_lib.sh"

start_x
start_game
menu_item o k
wait_dialog "Keyboard Settings"
# The focus starts on "Ok"; Tab wraps to the fire key's list, where "K"
# picks the key K (code 75); Enter is "Ok".
keys Tab k Return
wait_dialog_gone "Keyboard Settings"
close_game
[ "$(reg_query FireKey)" = 75 ] || fail "FireKey after the close: '$(reg_query FireKey)', wanted 75"
[ "$(reg_query ThrustKey)" = 38 ] || fail "ThrustKey changed: '$(reg_query ThrustKey)'"

# Next start: the dialog shows K for fire, so "Ok" at once keeps 75 (a
# dialog that showed the default would store 17).
start_game
menu_item o k
wait_dialog "Keyboard Settings"
keys Return
wait_dialog_gone "Keyboard Settings"
close_game
[ "$(reg_query FireKey)" = 75 ] || fail "FireKey after the restart: '$(reg_query FireKey)', wanted 75"
pass
