#!/usr/bin/env bash
# first_start_test.sh -- with no settings at all the window opens at its
# designed size (playfield one to one), not maximised, and the first close
# writes exactly the 46 values with their defaults.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
[ ! -e "$XDG_CONFIG_HOME/Quillfen" ] || fail "the config folder is not fresh"
start_game
field_one_to_one || fail "the playfield is not shown one to one (window $(window_size))"
! "$X_HELPER" maximized "$WID" || fail "the first start asks to be maximised"
designed=$(window_size)
pass "first start: window $designed, playfield 750x450 one to one, not maximised"
close_game

expected="$E2E_TMP/expected.txt"
{
  echo "FormWidth=${designed%x*}"
  echo "FormHeight=${designed#*x}"
  echo "FormMaximized=0"
  for sound in Phaser Crash Thrust HyperSpace Bonus; do echo "${sound}Sounds=1"; done
  echo "SoundVolume=70"
  echo "Joystick1=0"
  echo "Joystick2=0"
  echo "FireKey=17"
  echo "ThrustKey=38"
  echo "LeftKey=37"
  echo "RightKey=39"
  echo "HyperSpaceKey=32"
  for n in 1 2 3 4 5 6 7 8 9 10; do echo "Score$n=0"; echo "Round$n=0"; echo "Name$n="; done
} | LC_ALL=C sort >"$expected"
[ "$(wc -l <"$expected")" -eq 46 ] || fail "the expected list does not hold 46 values"
# Every line but the section header is one value.
grep -v -x '\[General\]' "$(store_file)" | LC_ALL=C sort >"$E2E_TMP/stored.txt"
diff -u "$expected" "$E2E_TMP/stored.txt" >&2 || fail "the first close did not store exactly the 46 defaults"
[ "$(grep -c -x '\[General\]' "$(store_file)")" -le 1 ] || fail "more than one section header"
pass "first close stored exactly the 46 defaults"
