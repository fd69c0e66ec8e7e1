#!/usr/bin/env bash
# instance_test.sh -- the running game is found by its application window
# titled "Pebblon": a second start of pebblon.exe ends at once and leaves
# the first running (and still findable), and clearscores refuses to clear
# while the game runs.
source "$(dirname "$0")/../wine_e2e_lib.sh"
CLEARSCORES_EXE=${CLEARSCORES_EXE:?set CLEARSCORES_EXE}

start_x
reg_set Score1 1234
reg_set Name1 Ann
start_game

# A second start: it hands over to the first and ends, with exit code 0.
"$WINE" "$PEBBLON_EXE" >"$E2E_TMP/second.out" 2>&1 &
second=$!
wait_exit "$second" 30 || fail "the second start did not end"
[ "$EXIT_RC" = 0 ] || fail "the second start ended with $EXIT_RC"
game_running || fail "the first game ended with the second start"
caption_is "$CAPTION" || fail "the first game's caption is now '$(caption)'"
pass "a second start ended (exit code 0, ${EXIT_MS} ms); the first runs on"

# clearscores finds the game (through its application window, which the
# second start must have left titled) and only refuses: OK on its box
# clears nothing.
"$WINE" "$CLEARSCORES_EXE" >"$E2E_TMP/clearscores.out" 2>&1 &
tool=$!
wait_until 60 eval 'BOX=$(xdotool search --onlyvisible --name "^Pebblon\$" 2>/dev/null | head -n1); [ -n "$BOX" ] || ! running "$tool"' ||
  fail "clearscores showed no box"
[ -n "$BOX" ] || fail "clearscores ended without a box"
xdotool windowfocus "$BOX" 2>/dev/null || true
xdotool mousemove --window "$BOX" 10 10 click 1
xdotool key --window "$BOX" Return
wait_exit "$tool" 30 || fail "clearscores did not end after OK"
[ "$(reg_query Score1)" = 1234 ] && [ "$(reg_query Name1)" = Ann ] ||
  fail "clearscores cleared the table while the game ran (Score1 '$(reg_query Score1)')"
pass "clearscores refused while the game ran"

focus_game
xdotool mousemove --window "$WID" 375 200 click 1
close_game 20
pass "the game ended (exit code $EXIT_RC)"
