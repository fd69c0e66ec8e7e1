#!/usr/bin/env bash
# close_test.sh STATE METHOD -- closing from any state of the game ends the
# process with exit code 0 and the settings saved. The bound (5 s) catches a
# hang; how soon it ends is bench/game/exit_bench.sh's measure.
#   STATE:  idle | banner | play | paused | menu (Game menu pulled down) | about (About box open)
#   METHOD: sigterm | sigint | sighup (the terminal closed) | wmclose (the window manager's
#           close, as Alt+F4) | exit (Game > Exit)
source "$(dirname "$0")/e2e_lib.sh"
state=${1:?state}
method=${2:?method}
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game
shot_field "$E2E_TMP/stars.png"

case "$state" in
  idle) ;;
  banner)
    # The turn banner shows for 2 s before the first frame.
    xdotool key F2
    wait_until 10 caption_is "$CAPTION - Round 1" || fail "no game after F2" ;;
  play | paused | menu | about) new_game ;;
  *) fail "unknown state $state" ;;
esac
case "$state" in
  paused)
    xdotool key F4
    wait_until 10 one_line 40 100 || fail "no 'Pause' after F4 (box $lw x $lh at $lx,$ly)" ;;
  menu) open_menu alt+g ;;
  about)
    open_menu alt+h; xdotool key a
    wait_until 10 xdotool search --onlyvisible --name '^About$' >/dev/null || fail "no About box" ;;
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
wait_exit "$GAME_PID" 5 || fail "still running 5 s after $method in state $state"
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after $method in state $state"
# Closed while the banner still showed: no frame was ever played.
[ "$state" != banner ] || [ "$(frames_played)" -eq 0 ] ||
  fail "the banner was over before the close ($(frames_played) frames played): not the state to test"
[ -s "$XDG_CONFIG_HOME/Quillfen/Pebblon.conf" ] || fail "the settings were not saved on $method in state $state"
grep -q '^FormWidth=' "$XDG_CONFIG_HOME/Quillfen/Pebblon.conf" || fail "the saved settings lack FormWidth"
grep -v -e '^ALSA lib' -e '^$' "$E2E_TMP/game.out" | grep -q . && { cat "$E2E_TMP/game.out" >&2; fail "the game wrote to its output"; }
pass "$method in state $state: exit code 0 after $EXIT_MS ms"
