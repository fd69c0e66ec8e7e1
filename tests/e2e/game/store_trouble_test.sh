#!/usr/bin/env bash
# store_trouble_test.sh CASE -- the settings file in trouble: the game still
# starts, plays and closes (within 5 s: a hang; bench/ times a close), says
# what happened on stderr, and never writes over what is not its file.
#   huge WIDTH HEIGHT  a stored size far beyond the screen: the window opens
#                      within the screen, a game paints, and the size saved
#                      is one the screen can show
#   fifo               a named pipe in place of Pebblon.conf
#   lock_folder        a folder named Pebblon.conf.lock
#   lock_held          the lock held by another live program
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
case_name=${1:?case}
SCREEN_W=1280
SCREEN_H=1024

start_x
mkdir -p "$XDG_CONFIG_HOME/Quillfen"
store=$(store_file)

# Closes with the window manager's close and expects a clean end.
close_cleanly() {
  "$X_HELPER" close "$WID"
  wait_exit "$GAME_PID" 5 || fail "$case_name: still running 5 s after the close"
  [ "$EXIT_RC" -eq 0 ] || fail "$case_name: exit code $EXIT_RC after the close"
}

# One game started and a few frames played: the game is alive and answers.
play_a_little() {
  new_game
  wait_frames 5 || fail "$case_name: the game stopped playing"
  running "$GAME_PID" || fail "$case_name: the game ended while playing"
}

case $case_name in
  huge)
    width=${2:?width}
    height=${3:?height}
    printf '[General]\nFormWidth=%s\nFormHeight=%s\n' "$width" "$height" >"$store"
    start_game
    size=$(window_size)
    w=${size%x*}
    h=${size#*x}
    [ "$w" -le "$SCREEN_W" ] && [ "$h" -le "$SCREEN_H" ] ||
      fail "FormWidth=$width FormHeight=$height: the window is $size, beyond the ${SCREEN_W}x${SCREEN_H} screen"
    play_a_little
    close_cleanly
    [ "$(stored FormWidth)" -le "$SCREEN_W" ] && [ "$(stored FormHeight)" -le "$SCREEN_H" ] ||
      fail "saved $(stored FormWidth)x$(stored FormHeight), beyond the screen"
    pass "FormWidth=$width FormHeight=$height: opened at $size, played, saved $(stored FormWidth)x$(stored FormHeight)"
    ;;
  fifo)
    mkfifo "$store"
    start_game
    play_a_little
    close_cleanly
    [ -p "$store" ] || fail "the pipe in place of the settings file was replaced"
    grep -q "cannot read the settings file $store" "$E2E_TMP/game.out" ||
      fail "nothing said about the pipe: $(cat "$E2E_TMP/game.out")"
    # A second start is not swallowed by a hung first one.
    start_game
    close_cleanly
    pass "a pipe as the settings file: started twice, closed in $EXIT_MS ms, pipe left alone"
    ;;
  lock_folder)
    mkdir "$store.lock"
    start_game
    play_a_little
    close_cleanly
    [ -d "$store.lock" ] || fail "the folder in place of the lock is gone"
    grep -q "the settings were not saved: $store.lock is in the way" "$E2E_TMP/game.out" ||
      fail "nothing said about the lock: $(cat "$E2E_TMP/game.out")"
    pass "a folder as the lock: closed in $EXIT_MS ms and said so"
    ;;
  lock_held)
    # A lock as QLockFile writes it, naming this shell: alive, and never let go.
    printf '%s\n%s\n%s\n' $$ "$(basename "$(readlink /proc/$$/exe)")" "$(hostname)" >"$store.lock"
    start_game
    close_cleanly
    grep -q "the settings were not saved: another program holds the lock $store.lock" \
      "$E2E_TMP/game.out" || fail "nothing said about the lock: $(cat "$E2E_TMP/game.out")"
    [ ! -e "$store" ] || fail "the settings were written past the lock"
    pass "a lock held by another program: gave up, closed in $EXIT_MS ms and said so"
    ;;
  *) fail "unknown case $case_name" ;;
esac
