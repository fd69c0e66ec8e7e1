#!/usr/bin/env bash
# maximized_test.sh -- a window resized, maximised and closed keeps its last
# normal size and its maximised state; the next start opens maximised and
# goes back to that size when restored.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
start_game
designed=$(window_size)
xdotool windowsize "$WID" 900 600
wait_until 10 window_size_is 900x600 || fail "the window did not take 900x600 (it is $(window_size))"
"$X_HELPER" maximize "$WID"
wait_until 10 window_size_is 1280x1024 || fail "the window did not fill the screen when maximised ($(window_size))"
close_game
[ "$(stored FormWidth)x$(stored FormHeight)" = 900x600 ] ||
  fail "closed while maximised, stored $(stored FormWidth)x$(stored FormHeight), not the normal 900x600"
[ "$(stored FormMaximized)" = 1 ] || fail "FormMaximized is '$(stored FormMaximized)' after a maximised close"
pass "maximised close stored 900x600 and FormMaximized=1"

start_game
# The window asks to be maximised as it appears; its own size is the normal one.
wait_until 10 "$X_HELPER" maximized "$WID" || fail "the second start does not ask to be maximised"
window_size_is 900x600 || fail "the second start's normal size is $(window_size), not 900x600"
"$X_HELPER" maximize "$WID"
wait_until 10 window_size_is 1280x1024 || fail "the second start did not fill the screen ($(window_size))"
"$X_HELPER" restore "$WID"
wait_until 10 window_size_is 900x600 || fail "restored to $(window_size), not 900x600"
# The game reads the restore before the close: X delivers a client's events in order.
close_game
[ "$(stored FormWidth)x$(stored FormHeight)x$(stored FormMaximized)" = 900x600x0 ] ||
  fail "after restoring, stored $(stored FormWidth)x$(stored FormHeight) maximised=$(stored FormMaximized)"
pass "second start opened maximised and restored to 900x600 (designed $designed)"
