#!/usr/bin/env bash
# bad_size_test.sh WIDTH HEIGHT JOYNAME -- a hand-written store with a size of
# 0 or less opens at the designed size and writes it back; a joystick choice
# under a name in another case is read and written back once, as "Joystick1".
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
width=${1:?width}
height=${2:?height}
joyname=${3:?joystick value name}

start_x
mkdir -p "$XDG_CONFIG_HOME/Quillfen"
printf '[General]\nFormWidth=%s\nFormHeight=%s\n%s=2\n' "$width" "$height" "$joyname" >"$(store_file)"
start_game
field_one_to_one || fail "FormWidth=$width FormHeight=$height: not the designed size (window $(window_size))"
designed=$(window_size)
close_game
[ "$(stored FormWidth)x$(stored FormHeight)" = "$designed" ] ||
  fail "stored $(stored FormWidth)x$(stored FormHeight), not the designed $designed"
[ "$(grep -ic '^joystick1=' "$(store_file)")" -eq 1 ] ||
  { cat "$(store_file)" >&2; fail "player 1's joystick is stored more than once"; }
[ "$(stored Joystick1)" = 2 ] || fail "$joyname=2 came back as Joystick1='$(stored Joystick1)'"
pass "FormWidth=$width FormHeight=$height opened and saved $designed; $joyname=2 saved once as Joystick1=2"
