#!/usr/bin/env bash
# instance_test.sh -- a second start raises the running game's window above
# whatever covers it, and exits at once writing nothing; the first goes on.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game
first_pid=$GAME_PID
first_wid=$WID

# Cover the game with another client's window (there is no window manager:
# the newest window is on top).
xmessage -geometry 1200x1000+0+0 "cover" >/dev/null 2>&1 &
cover_pid=$!
cover_on_top() {
  cover=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1) || return 1
  [ -n "$cover" ] && "$X_HELPER" above "$cover" "$first_wid"
}
wait_until 10 cover_on_top || fail "the cover window did not come up above the game"

before=$(find "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" -printf '%p %s %T@\n' | sort)
"$PEBBLON" >"$E2E_TMP/second.out" 2>&1 &
second_pid=$!
wait_exit "$second_pid" 10 || fail "the second start did not exit"
[ "$EXIT_RC" -eq 0 ] || fail "the second start exited with $EXIT_RC"
second_ms=$EXIT_MS
wait_until 10 "$X_HELPER" above "$first_wid" "$cover" ||
  fail "the first window was not raised (game $first_wid, cover $cover):
$(xwininfo -root -children | grep -E '^ +0x')"
running "$first_pid" || fail "the first game ended"
after=$(find "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the second start changed files: $(diff <(echo "$before") <(echo "$after"))"
[ ! -s "$E2E_TMP/second.out" ] || fail "the second start wrote: $(cat "$E2E_TMP/second.out")"
pass "second start exited (code 0) after $second_ms ms, first window raised above the cover"
kill "$cover_pid" 2>/dev/null || true

# The first one still plays.
focus_game
xdotool key F2
wait_until 10 caption_is "$CAPTION - Round 1" || fail "the first game no longer answers"
kill -TERM "$first_pid"
wait_exit "$first_pid" 5 || fail "the first game did not end"
pass "the first game went on and closed normally"

# A lock left by a killed game does not block the next start.
start_game
kill -KILL "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true
start_game
pass "a start after a killed game shows its window"
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 5 || fail "the game did not end"
