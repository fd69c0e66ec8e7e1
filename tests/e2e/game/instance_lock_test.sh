#!/usr/bin/env bash
# instance_lock_test.sh CASE -- nothing planted where the single-instance lock
# could lie keeps the game from starting:
#   fifo        a named pipe at the lock's path in the runtime folder: the
#               window comes, the game says why it runs unguarded, the pipe stays
#   other_user  no XDG_RUNTIME_DIR, and in $TMPDIR another user owns the
#               runtime folder Qt would use and has put named pipes where a
#               lock in $TMPDIR itself would lie: the window comes, a second
#               start still finds the first and raises it, and clearscores
#               still sees the game
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
CLEARSCORES=${CLEARSCORES:?set CLEARSCORES to the clearscores binary}
case_name=${1:?case}
NOBODY=65534

# Starts the game with env $@; the time to its window in WINDOW_MS.
start_game_timed() {
  local start; start=$(now_ms)
  WID=""
  env "$@" "$PEBBLON" >"$E2E_TMP/game.out" 2>&1 &
  GAME_PID=$!
  wait_until 10 eval 'find_window "$GAME_PID" || ! running "$GAME_PID"' ||
    fail "$case_name: no window within 10 s (state $(cut -d' ' -f3 "/proc/$GAME_PID/stat"), waiting in $(cat "/proc/$GAME_PID/wchan"))"
  [ -n "$WID" ] && running "$GAME_PID" || fail "$case_name: the game ended: $(head -c 300 "$E2E_TMP/game.out")"
  WINDOW_MS=$(( $(now_ms) - start ))
}

start_x
# The lock is named after the program file (pebblon -> "pebblon") and the user.
lock_name="pebblon-$(id -u).instance"

case $case_name in
  fifo)
    mkfifo "$XDG_RUNTIME_DIR/$lock_name"
    start_game_timed
    grep -q "a second start will not find this game: $XDG_RUNTIME_DIR/$lock_name is a named pipe" \
      "$E2E_TMP/game.out" || fail "nothing said about the pipe: '$(cat "$E2E_TMP/game.out")'"
    [ -p "$XDG_RUNTIME_DIR/$lock_name" ] || fail "the pipe at the lock's path was replaced"
    close_game
    pass "a pipe at the lock's path: window after $WINDOW_MS ms, said why, pipe left alone"
    ;;
  other_user)
    [ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to act as another user"; exit 0; }
    # A shared temporary folder of our own, standing in for /tmp.
    chmod 711 "$E2E_TMP"
    shared=$E2E_TMP/tmp
    mkdir -m 1777 "$shared"
    mkdir -p "$E2E_TMP/home"
    setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups -- sh -c \
      "mkdir -m 700 '$shared/runtime-$(id -un)' && mkfifo -m 666 '$shared/$lock_name'" ||
      fail "the other user could not plant the pipes"
    game_env=(-u XDG_RUNTIME_DIR TMPDIR="$shared" HOME="$E2E_TMP/home" XDG_CACHE_HOME="$E2E_TMP/home/.cache")
    start_game_timed "${game_env[@]}"
    first_pid=$GAME_PID
    ! grep -q "second start will not find" "$E2E_TMP/game.out" ||
      fail "the game runs unguarded: $(cat "$E2E_TMP/game.out")"
    # The lock the game holds open lies in a folder of our own that nobody else may write to.
    lock=$(for fd in /proc/"$first_pid"/fd/*; do readlink "$fd" || true; done | grep '\.instance' | head -n1)
    [ -n "$lock" ] || fail "the game holds no instance lock open"
    [ "$(stat -c '%u %a' "$(dirname "$lock")")" = "$(id -u) 700" ] ||
      fail "the lock lies in $(dirname "$lock"): $(stat -c '%U %a' "$(dirname "$lock")")"
    [ -p "$shared/$lock_name" ] && [ "$(stat -c %u "$shared/$lock_name")" = $NOBODY ] ||
      fail "the other user's pipe was touched"
    # Same rule in the second start: it finds the first and exits at once.
    env "${game_env[@]}" "$PEBBLON" >"$E2E_TMP/second.out" 2>&1 &
    second_pid=$!
    wait_exit "$second_pid" 5 || fail "the second start did not exit"
    [ "$EXIT_RC" -eq 0 ] || fail "the second start exited with $EXIT_RC"
    second_ms=$EXIT_MS
    running "$first_pid" || fail "the first game ended"
    # And clearscores sees the game.
    env "${game_env[@]}" "$CLEARSCORES" 2>"$E2E_TMP/cs.err" &
    cs_pid=$!
    wait_until 10 eval 'window_titled "$cs_pid" Pebblon' || fail "no box from clearscores"
    key_in "$WIN" Return
    wait_exit "$cs_pid" 5 || fail "clearscores did not end"
    [ "$EXIT_RC" -eq 0 ] && [ ! -e "$(store_file)" ] || fail "clearscores did not refuse: exit $EXIT_RC"
    close_game
    pass "another user's runtime folder and pipes in \$TMPDIR: window after $WINDOW_MS ms, lock in $(dirname "$lock"), second start exited in $second_ms ms"
    ;;
  *) fail "unknown case $case_name" ;;
esac
