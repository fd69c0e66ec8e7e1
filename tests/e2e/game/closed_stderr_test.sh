#!/usr/bin/env bash
# closed_stderr_test.sh -- standard error is a pipe nobody reads any more (a
# closed terminal, a log reader that ended): the game and clearscores lose
# the message they write there and go on, instead of dying by SIGPIPE.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
CLEARSCORES=${CLEARSCORES:?set CLEARSCORES to the clearscores binary}
CS_PID=""
trap 'if [ -n "$CS_PID" ]; then kill -KILL "$CS_PID" 2>/dev/null || true; fi; e2e_cleanup' EXIT

# Runs $@ in the background with standard error the write end of a pipe
# whose read end is already closed, and SIGPIPE at its default (the harness
# may have it ignored, which would hide the fault); its PID in BG_PID.
with_closed_stderr() {
  perl -e '$SIG{PIPE} = "DEFAULT"; pipe(my $r, my $w) or die "pipe: $!"; close $r;
           open(STDERR, ">&", $w) or die "dup: $!"; exec @ARGV or die "exec: $!"' "$@" \
    >"$E2E_TMP/stdout" &
  BG_PID=$!
}

start_x
STORE=$(store_file)
mkdir -p "$(dirname "$STORE")"

# --- The game: a damaged store is set aside and said so on stderr.
printf '\x00\x01 not a store \xff' >"$STORE"
start=$(now_ms)
with_closed_stderr "$PEBBLON"
GAME_PID=$BG_PID
wait_until 10 eval 'find_window "$GAME_PID" || ! running "$GAME_PID"' || fail "no window within 10 s"
if ! running "$GAME_PID"; then
  rc=0; wait "$GAME_PID" || rc=$?
  fail "the game ended with status $rc before its window (signal $(( rc - 128 )) if above 128)"
fi
window_ms=$(( $(now_ms) - start ))
[ -f "$STORE.bad" ] || fail "the damaged store was not set aside"
focus_game
# Beyond the start: still alive a while later, and it closes cleanly, saving.
sleep 1
running "$GAME_PID" || fail "the game died after its window came"
close_game
pass "game: window after $window_ms ms with stderr a closed pipe, damaged store set aside, closed with exit 0"

# --- clearscores: a folder where the store should be; its error goes to stderr too.
rm -f "$STORE" "$STORE.bad"
mkdir "$STORE"
with_closed_stderr "$CLEARSCORES"
CS_PID=$BG_PID
wait_until 10 eval 'window_titled "$CS_PID" Pebblon || ! running "$CS_PID"' || fail "no box from clearscores"
running "$CS_PID" || fail "clearscores ended before its question"
QUESTION=$WIN
key_in "$QUESTION" Return
wait_until 5 eval 'window_titled "$CS_PID" Pebblon && [ "$WIN" != "$QUESTION" ] || ! running "$CS_PID"' ||
  fail "no error box after OK"
if ! running "$CS_PID"; then
  rc=0; wait "$CS_PID" || rc=$?
  fail "clearscores ended with status $rc instead of showing its error box"
fi
key_in "$WIN" Return
wait_exit "$CS_PID" 5 || fail "clearscores did not end after its error box"
CS_PID=""
[ "$EXIT_RC" -eq 2 ] || fail "clearscores' exit code $EXIT_RC, not 2"
pass "clearscores: error box and exit 2 with stderr a closed pipe"
