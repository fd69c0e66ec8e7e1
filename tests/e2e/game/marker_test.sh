#!/usr/bin/env bash
# marker_test.sh CASE -- clearscores is not fooled about a running game, and
# never hangs on what lies where the game's presence marker belongs
# (Pebblon.conf.running beside the settings file):
#   folder            a folder at the marker's path: the game says on stderr
#                     that clearscores cannot see it; clearscores cannot tell,
#                     says so in an error box and clears nothing
#   fifo              a named pipe there, no game: an error box at once, not a hang
#   linked_folder     clearscores reaches the game's settings folder through
#                     a symbolic link: it still refuses
#   other_runtime     clearscores has another XDG_RUNTIME_DIR: it still refuses
#   during_question   a game started while the question is open: OK refuses
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
CLEARSCORES=${CLEARSCORES:?set CLEARSCORES to the clearscores binary}
case_name=${1:?case}
CS_PID=""
trap 'if [ -n "$CS_PID" ]; then kill -KILL "$CS_PID" 2>/dev/null || true; fi; e2e_cleanup' EXIT

# Starts clearscores (env: $@ before the program) and waits for its first box, in BOX.
start_clearscores() {
  local start; start=$(now_ms)
  env "$@" "$CLEARSCORES" >"$E2E_TMP/cs.out" 2>"$E2E_TMP/cs.err" &
  CS_PID=$!
  wait_until 10 eval 'window_titled "$CS_PID" Pebblon || ! running "$CS_PID"' ||
    fail "$case_name: no box from clearscores within 10 s"
  running "$CS_PID" || fail "$case_name: clearscores ended without a box: $(cat "$E2E_TMP/cs.err")"
  BOX=$WIN
  BOX_MS=$(( $(now_ms) - start ))
}
# Answers the box with Return and waits for clearscores to end (exit code in EXIT_RC).
answer_and_end() {
  key_in "$BOX" Return
  wait_exit "$CS_PID" 5 || fail "$case_name: clearscores still running after Return"
  CS_PID=""
}
# clearscores could not tell whether a game runs: one error box, exit 2, a
# line on stderr naming what is in the way, the store untouched.
expect_cannot_tell() {
  answer_and_end
  [ "$EXIT_RC" -eq 2 ] || fail "$case_name: exit code $EXIT_RC, not 2 (a question answered OK?)"
  grep -q "cannot be told.*$MARKER" "$E2E_TMP/cs.err" ||
    fail "$case_name: nothing on stderr about $MARKER: '$(cat "$E2E_TMP/cs.err")'"
  same_store || fail "$case_name: the store changed"
}
# The refusal: Return ends it with exit 0, and the store is as it was.
expect_refusal() {
  answer_and_end
  [ "$EXIT_RC" -eq 0 ] || fail "$case_name: exit code $EXIT_RC after the refusal"
  same_store || fail "$case_name: clearscores cleared while the game runs"
}
same_store() { cmp -s "$E2E_TMP/store_before" "$STORE"; }
# The game closes and has written the table it loaded: the old one.
close_and_check_scores() {
  close_game
  [ "$(stored Score1)" = 5000 ] && [ "$(stored Name1)" = Ann ] ||
    fail "$case_name: after the game's close row 1 is $(stored Score1) '$(stored Name1)'"
}

start_x
STORE=$(store_file)
MARKER=$STORE.running
mkdir -p "$(dirname "$STORE")"
# The game writes its whole table back at its close: seed it as the game writes it.
printf '[General]\nName1=Ann\nRound1=9\nScore1=5000\n' >"$STORE"
cp "$STORE" "$E2E_TMP/store_before"

case $case_name in
  folder)
    mkdir "$MARKER"
    start_game
    wait_until 5 grep -q "clearscores cannot tell that this game is running: $MARKER is a folder" \
      "$E2E_TMP/game.out" || fail "the game said nothing of its missing marker: '$(cat "$E2E_TMP/game.out")'"
    start_clearscores
    expect_cannot_tell
    close_and_check_scores
    [ -d "$MARKER" ] || fail "the folder in the marker's place is gone"
    pass "a folder at the marker's path: the game said so, clearscores refused with an error box (exit 2)"
    ;;
  fifo)
    mkfifo "$MARKER"
    start_clearscores
    expect_cannot_tell
    [ -p "$MARKER" ] || fail "the pipe in the marker's place was replaced"
    pass "a pipe at the marker's path: clearscores' error box after $BOX_MS ms, exit 2, pipe left alone"
    ;;
  linked_folder)
    start_game
    mkdir -p "$E2E_TMP/other"
    ln -s "$XDG_CONFIG_HOME/Quillfen" "$E2E_TMP/other/Quillfen"
    start_clearscores XDG_CONFIG_HOME="$E2E_TMP/other"
    expect_refusal
    close_and_check_scores
    pass "settings folder reached through a link: refused while the game runs"
    ;;
  other_runtime)
    start_game
    mkdir -m 700 "$E2E_TMP/runtime2"
    start_clearscores XDG_RUNTIME_DIR="$E2E_TMP/runtime2"
    expect_refusal
    close_and_check_scores
    pass "another runtime folder: refused while the game runs"
    ;;
  during_question)
    start_clearscores
    QUESTION=$BOX
    start_game
    key_in "$QUESTION" Return
    wait_until 5 eval 'window_titled "$CS_PID" Pebblon && [ "$WIN" != "$QUESTION" ] || ! running "$CS_PID"' ||
      fail "no second box after OK"
    running "$CS_PID" || fail "clearscores went ahead after OK though a game had started"
    BOX=$WIN
    expect_refusal
    close_and_check_scores
    pass "a game started while the question was open: OK brought the refusal, nothing cleared"
    ;;
  *) fail "unknown case $case_name" ;;
esac
