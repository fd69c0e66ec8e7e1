#!/usr/bin/env bash
# close_test.sh STATE METHOD -- closing from any state of the game ends the
# process within a second (Game > Exit within half a second) with exit code 0.
#   STATE:  idle | banner | play | paused | menu (Game menu pulled down) | about (About box open)
#   METHOD: sigterm | sigint | sighup (the terminal closed) | wmclose (the window manager's
#           close, as Alt+F4) | exit (Game > Exit)
source "$(dirname "$0")/e2e_lib.sh"
state=${1:?state}
method=${2:?method}
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game

if [ "$state" != idle ]; then
  xdotool key F2
  wait_until 3 caption_is "Pebblon 2.11 - Round 1" || fail "no game after F2"
fi
case "$state" in
  idle | banner) ;;
  play | paused | menu | about)
    # The turn banner lasts 2 s; then frames run.
    sleep 2.3 ;;
  *) fail "unknown state $state" ;;
esac
case "$state" in
  paused) xdotool key F4; sleep 0.2 ;;
  menu) open_menu alt+g ;;
  about)
    open_menu alt+h; xdotool key a
    wait_until 3 xdotool search --onlyvisible --name '^About$' >/dev/null || fail "no About box" ;;
esac
running "$GAME_PID" || fail "the game ended before the close"

case "$method" in
  sigterm) kill -TERM "$GAME_PID" ;;
  sigint) kill -INT "$GAME_PID" ;;
  sighup) kill -HUP "$GAME_PID" ;;
  wmclose) "$X_HELPER" close "$WID" ;;
  exit) open_menu alt+g; xdotool key x ;;
  *) fail "unknown method $method" ;;
esac
wait_exit "$GAME_PID" 3 || fail "still running 3 s after $method in state $state"
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after $method in state $state"
# Timed from the last key or signal sent. Game > Exit ends the program within
# half a second of the command; the other ways within a second.
limit=1000
[ "$method" = exit ] && limit=500
[ "$EXIT_MS" -lt "$limit" ] || fail "took $EXIT_MS ms to exit after $method in state $state"
[ -s "$XDG_CONFIG_HOME/Quillfen/Pebblon.conf" ] || fail "the settings were not saved on $method in state $state"
grep -q '^FormWidth=' "$XDG_CONFIG_HOME/Quillfen/Pebblon.conf" || fail "the saved settings lack FormWidth"
grep -v -e '^ALSA lib' -e '^$' "$E2E_TMP/game.out" | grep -q . && { cat "$E2E_TMP/game.out" >&2; fail "the game wrote to its output"; }
pass "$method in state $state: exit code 0 after $EXIT_MS ms"
