#!/usr/bin/env bash
# sound_close_test.sh -- closing the game sounds no louder than the game:
# with SoundVolume=30 and thrust held, SIGTERM closes the game (the close
# puts back the volume found at start), and nothing in the output after the
# signal is louder than what played before it. Read from SDL's disk driver.
source "$(dirname "$0")/e2e_lib.sh"
SOUND_PROBE=${SOUND_PROBE:?set SOUND_PROBE to the sound_probe tool}

start_x
OUT="$E2E_TMP/out.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT"
mkdir -p "$(dirname "$(store_file)")"
printf '[General]\nSoundVolume=30\n' >"$(store_file)"
start_game

frames() { echo $(( $(stat -c %s "$OUT" 2>/dev/null || echo 0) / 4 )); }
thrust_heard() { [ -n "$("$SOUND_PROBE" "$OUT" 3 0 "$(frames)" | sed -n 1p)" ]; }

xdotool key F2
wait_until 5 caption_is "$CAPTION - Round 1" || fail "caption after F2: '$(caption)'"
# Thrust from the first frame the ship flies (after the round's banner).
xdotool keydown Up
wait_until 15 thrust_heard || fail "no thrust sound while Up is held"
sleep 0.5
at=$(frames)
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 5 || fail "still running 5 s after SIGTERM"
xdotool keyup Up
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after SIGTERM"
end=$(frames)
before=$("$SOUND_PROBE" "$OUT" peak 0 "$at")
after=$("$SOUND_PROBE" "$OUT" peak "$at" "$end")
[ "$before" -gt 1000 ] || fail "the thrust was not heard before the signal (peak $before)"
[ "$after" -le "$before" ] ||
  fail "louder after SIGTERM: peak $after after, $before before (SoundVolume=30)"
pass "thrust at SoundVolume=30: peak $before before SIGTERM, $after after it"
grep -q '^SoundVolume=30' "$(store_file)" || fail "SoundVolume not kept: $(grep -i volume "$(store_file)")"
