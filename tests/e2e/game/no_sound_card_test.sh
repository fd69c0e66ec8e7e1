#!/usr/bin/env bash
# no_sound_card_test.sh -- a start on a machine without a sound card, as a
# player's or CI's: SDL picks its output by itself (SDL_AUDIODRIVER unset),
# finds no sound server and no card, and the game plays silently. What it
# writes to stderr meanwhile is one line of its own saying so; clearscores,
# started the same way, writes nothing.
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
CLEARSCORES=${CLEARSCORES:?set CLEARSCORES to the clearscores binary}

start_x
unset SDL_AUDIODRIVER AUDIODEV
# No sound server either: the private runtime folder has none, and a server
# named elsewhere is not reached.
export PULSE_SERVER="unix:$E2E_TMP/no-such-server"
if grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null; then
  echo "note: this machine has a sound card; the game may find it" >&2
fi

start_game
xdotool key F2
wait_until 3 caption_is "$CAPTION - Round 1" || fail "caption after F2: '$(caption)'"
sleep 2.5
hold Up 0.3; hold Control_L 0.1
running "$GAME_PID" || fail "the game ended"
close_game

lines=$(grep -c '' "$E2E_TMP/game.out" || true)
if [ "$lines" -ne 1 ] || ! grep -q '^pebblon: .*without sound' "$E2E_TMP/game.out"; then
  cat "$E2E_TMP/game.out" >&2
  fail "the game wrote $lines lines to stderr, not the one saying it plays without sound"
fi
pass "started, played and closed; stderr: $lines line(s) $(head -n1 "$E2E_TMP/game.out")"

"$CLEARSCORES" >"$E2E_TMP/cs.out" 2>&1 &
CS_PID=$!
wait_until 5 eval 'window_titled "$CS_PID" Pebblon || ! running "$CS_PID"' || fail "no box from clearscores"
key_in "$WIN" Escape
wait_exit "$CS_PID" 3 || fail "clearscores still running after Escape"
[ "$EXIT_RC" -eq 0 ] || fail "clearscores exit code $EXIT_RC"
[ ! -s "$E2E_TMP/cs.out" ] || { cat "$E2E_TMP/cs.out" >&2; fail "clearscores wrote to its output"; }
pass "clearscores asked, was cancelled, and wrote nothing"
