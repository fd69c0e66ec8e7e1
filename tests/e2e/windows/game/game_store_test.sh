#!/usr/bin/env bash
# game_store_test.sh -- the game's settings in the registry under Wine. A
# first start writes its 46 values at the close, every one a string, with
# the defaults; a stored window size comes back at the next start and is
# stored again; damaged values fall back to their defaults, at the start
# (the window's designed size) and in what the close writes.
source "$(dirname "$0")/../wine_e2e_lib.sh"

# Every value the registry holds as NAME TYPE, one a line (reg_dump lists
# the strings only).
reg_types() {
  local raw
  raw=$(reg_raw) || exit 1
  sed -n 's/^    \([^ ].*\)    \(REG_[A-Z_]*\)\(    .*\)\?$/\1 \2/p' <<<"$raw"
}
# The X window's size as WIDTHxHEIGHT (Wine's X window holds the menu bar
# and the client area; there is no window manager to add a frame).
x_size() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  echo "${WIDTH}x${HEIGHT}"
}
# Fails unless each NAME=VALUE given is in the registry.
expect_values() {
  local pair name want got
  for pair in "$@"; do
    name=${pair%%=*}
    want=${pair#*=}
    got=$(reg_query "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', wanted '$want'"
  done
}

# What a first start stores besides the window's size.
defaults=(FormMaximized=0 PhaserSounds=1 CrashSounds=1 ThrustSounds=1 HyperSpaceSounds=1
  BonusSounds=1 SoundVolume=70 Joystick1=0 Joystick2=0
  FireKey=17 ThrustKey=38 LeftKey=37 RightKey=39 HyperSpaceKey=32)
for row in 1 2 3 4 5 6 7 8 9 10; do defaults+=("Score$row=0" "Round$row=0" "Name$row="); done

start_x

# --- A first start and Game > Exit: the 46 values, all strings.
[ -z "$(reg_types)" ] || fail "the new prefix already holds settings: $(reg_types | head -n 3)"
start_game
first_x=$(x_size)
close_game
[ "$EXIT_RC" = 0 ] || fail "pebblon.exe ended with $EXIT_RC"
reg_types >"$E2E_TMP/types.txt"
{ echo FormWidth; echo FormHeight; printf '%s\n' "${defaults[@]%%=*}"; } | sort >"$E2E_TMP/want_names.txt"
cut -d' ' -f1 "$E2E_TMP/types.txt" | sort >"$E2E_TMP/names.txt"
[ "$(wc -l <"$E2E_TMP/want_names.txt")" = 46 ] || fail "the test's own list of names is not 46 long"
diff "$E2E_TMP/want_names.txt" "$E2E_TMP/names.txt" >"$E2E_TMP/names.diff" ||
  fail "the values stored differ from the 46 names (< wanted, > stored): $(tr '\n' ' ' <"$E2E_TMP/names.diff")"
grep -v ' REG_SZ$' "$E2E_TMP/types.txt" >"$E2E_TMP/not_sz.txt" &&
  fail "values not stored as strings: $(tr '\n' ' ' <"$E2E_TMP/not_sz.txt")"
expect_values "${defaults[@]}"
first_width=$(reg_query FormWidth)
first_height=$(reg_query FormHeight)
[ "${first_width:-0}" -gt 750 ] && [ "${first_height:-0}" -gt 483 ] ||
  fail "the first start stored the window as ${first_width} x ${first_height}"
pass "a first start stores the 46 values as strings, the window ${first_width} x ${first_height} (X window $first_x)"

# What the frame and caption take from the stored (outer) size: the X
# window is that much smaller.
frame_w=$(( first_width - ${first_x%x*} ))
frame_h=$(( first_height - ${first_x#*x} ))

# --- A stored size comes back and is stored again.
reg_set FormWidth 900
reg_set FormHeight 620
start_game
sized_x=$(x_size)
[ "$sized_x" = "$(( 900 - frame_w ))x$(( 620 - frame_h ))" ] ||
  fail "stored 900 x 620: the X window is $sized_x, wanted $(( 900 - frame_w ))x$(( 620 - frame_h ))"
close_game
expect_values FormWidth=900 FormHeight=620 FormMaximized=0
pass "a stored 900 x 620 comes back (X window $sized_x) and is stored again"

# --- Damaged values: each falls back to its default, in play and in what
# the close writes. NAME=DAMAGED=DEFAULT; the window's sides default to the
# first start's.
damaged=("FormWidth=abc=$first_width" "FormHeight=-5=$first_height" FireKey=xyz=17
  SoundVolume=loud=70 PhaserSounds=yes=1 Score1=lots=0 Round1=1.5=0 ThrustKey==38)
for case in "${damaged[@]}"; do
  IFS='=' read -r name bad _ <<<"$case"
  reg_set "$name" "$bad"
done
start_game
[ "$(x_size)" = "$first_x" ] || fail "with a damaged size the X window is $(x_size), not the first start's $first_x"
close_game
for case in "${damaged[@]}"; do
  IFS='=' read -r name bad want <<<"$case"
  expect_values "$name=$want"
done
pass "damaged values come back as their defaults: ${damaged[*]}"
