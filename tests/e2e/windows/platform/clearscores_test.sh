#!/usr/bin/env bash
# clearscores_test.sh -- clearscores.exe under Wine against the registry:
# while a window titled "Pebblon" exists it only refuses (even OK clears
# nothing); otherwise Cancel changes nothing, OK resets exactly the thirty
# high-score values and keeps the rest, and a missing key is created.
# Usage: clearscores_test.sh GAME_WINDOW_EXE (a stand-in for the running game)
source "$(dirname "$0")/../wine_e2e_lib.sh"
GAME_WINDOW_EXE=${1:?usage: clearscores_test.sh GAME_WINDOW_EXE}
CLEARSCORES_EXE=${CLEARSCORES_EXE:?set CLEARSCORES_EXE to clearscores.exe}
CS_PID=""
STAND_IN_PID=""
trap 'for p in $CS_PID $STAND_IN_PID; do kill -KILL "$p" 2>/dev/null || true; done; e2e_cleanup' EXIT

# The values of the key, one "name=value" a line, sorted.
values() { reg_dump | sort; }

# Starts clearscores and waits for its box (the only shown window titled
# "Pebblon": the stand-in's window is hidden, as the game's is).
start_clearscores() {
  "$WINE" "$CLEARSCORES_EXE" >"$E2E_TMP/cs.out" 2>&1 &
  CS_PID=$!
  wait_until 60 eval 'BOX=$(xdotool search --onlyvisible --name "^Pebblon\$" 2>/dev/null | head -n1); [ -n "$BOX" ] || ! running "$CS_PID"' ||
    fail "no box from clearscores"
  running "$CS_PID" || fail "clearscores ended without a box: $(cat "$E2E_TMP/cs.out")"
}
# Answers the box with a key; waits for clearscores to end (EXIT_RC).
answer_and_end() {
  xdotool windowfocus --sync "$BOX" >/dev/null 2>&1 || xdotool windowfocus "$BOX"
  xdotool key "$1"
  wait_exit "$CS_PID" 30 || fail "clearscores still runs 30 s after $1 (a second box?)"
  CS_PID=""
}

start_x
# What a player's registry holds: every value of the game's, the table full.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillfen\\Pebblon]\r\n'
  printf '"FormWidth"="800"\r\n"FormHeight"="560"\r\n"SoundVolume"="30"\r\n"CrashSounds"="0"\r\n'
  printf '"FireKey"="65"\r\n"ThrustKey"="87"\r\n"JoyStick1"="2"\r\n'
  for n in 1 2 3 4 5 6 7 8 9 10; do
    printf '"Score%d"="%d"\r\n"Round%d"="%d"\r\n"name%d"="Player %d"\r\n' \
      "$n" $(( 5000 - 100 * n )) "$n" $(( 11 - n )) "$n" "$n"
  done
} | iconv -f UTF-8 -t UTF-16 >"$E2E_TMP/seed.reg"
"$WINE" reg import "$(win_path "$E2E_TMP/seed.reg")" >/dev/null 2>&1 || fail "the registry could not be seeded"
values >"$E2E_TMP/before"
[ "$(wc -l <"$E2E_TMP/before")" -eq 37 ] || fail "seeded $(wc -l <"$E2E_TMP/before") values, not 37"
grep -v -E '^(Score|Round|Name|name)([1-9]|10)=' "$E2E_TMP/before" >"$E2E_TMP/others"

# --- A game runs: only the refusal; Return (OK) on it clears nothing.
"$WINE" "$GAME_WINDOW_EXE" >"$E2E_TMP/game.out" 2>&1 &
STAND_IN_PID=$!
wait_until 60 grep -q ready "$E2E_TMP/game.out" || fail "the stand-in game window did not come up"
start_clearscores
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after the refusal"
values | cmp -s - "$E2E_TMP/before" || fail "the registry changed while a game ran: $(values | diff "$E2E_TMP/before" - || true)"
pass "refused while a window titled Pebblon exists; registry unchanged"
kill "$STAND_IN_PID" 2>/dev/null || true
wait_exit "$STAND_IN_PID" 30 || fail "the stand-in game window does not end"
STAND_IN_PID=""

# --- No game: Cancel (Escape) changes nothing.
start_clearscores
answer_and_end Escape
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after Cancel"
values | cmp -s - "$E2E_TMP/before" || fail "Cancel changed the registry"
pass "Cancel leaves the registry alone"

# --- OK: the thirty values reset (any spelling of their names), the rest kept.
start_clearscores
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after OK"
values >"$E2E_TMP/after"
for n in 1 2 3 4 5 6 7 8 9 10; do
  for v in "Score$n=0" "Round$n=0" "Name$n="; do
    grep -qixF "$v" "$E2E_TMP/after" || fail "no $v after clearing: $(cat "$E2E_TMP/after")"
  done
done
grep -v -i -E '^(Score|Round|Name)([1-9]|10)=' "$E2E_TMP/after" | cmp -s - "$E2E_TMP/others" ||
  fail "other values changed: $(grep -v -i -E '^(Score|Round|Name)([1-9]|10)=' "$E2E_TMP/after" | diff "$E2E_TMP/others" - || true)"
[ "$(wc -l <"$E2E_TMP/after")" -eq 37 ] || fail "$(wc -l <"$E2E_TMP/after") values after clearing, not 37"
pass "OK resets the thirty high-score values and keeps the other seven"

# --- No key at all: OK creates it with exactly the thirty values.
"$WINE" reg delete 'HKCU\Software\Quillfen' /f >/dev/null 2>&1 || fail "could not delete the key"
start_clearscores
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after OK on a missing key"
values >"$E2E_TMP/fresh"
[ "$(wc -l <"$E2E_TMP/fresh")" -eq 30 ] || fail "$(wc -l <"$E2E_TMP/fresh") values on a fresh key, not 30: $(cat "$E2E_TMP/fresh")"
[ "$(grep -c -E '^(Score|Round)([1-9]|10)=0$' "$E2E_TMP/fresh")" -eq 20 ] || fail "scores and rounds not all 0"
[ "$(grep -c -E '^Name([1-9]|10)=$' "$E2E_TMP/fresh")" -eq 10 ] || fail "names not all empty"
pass "a missing key is created with the thirty values"
