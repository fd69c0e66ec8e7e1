#!/usr/bin/env bash
# sound_test.sh -- what a player hears, read from SDL's disk driver: the
# thrust clip while thrust is held, the phaser clip at each shot, the crash
# clip at a hit, silence once another window has the focus, and no phaser
# once its switch is cleared in the Sound Effects dialog.
source "$(dirname "$0")/e2e_lib.sh"
SOUND_PROBE=${SOUND_PROBE:?set SOUND_PROBE to the sound_probe tool}

start_x
OUT="$E2E_TMP/out.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT"
start_game

RATE=44100
frames() { echo $(( $(stat -c %s "$OUT" 2>/dev/null || echo 0) / 4 )); }
# Waits until the output holds frame $1.
written() { [ "$(frames)" -ge "$1" ]; }
wait_written() { wait_until 10 written "$1" || fail "the output stopped growing at $(frames)"; }
# Starts of clip $1 between output frames $2 and $3, one frame number a line.
starts() { "$SOUND_PROBE" "$OUT" "$1" "$2" "$3" | cut -d' ' -f1; }
count() { grep -c . || true; }

wait_until 5 written 4410 || fail "no sound output file from the disk driver"
pass "disk output opened"

xdotool key F2
wait_until 3 caption_is "Pebblon 2.11 - Round 1" || fail "caption after F2: '$(caption)'"
sleep 2.5  # the round banner

# Thrust (first, while the shield still protects the ship): the clip restarts
# in every frame the flame is drawn, so it sounds for as long as the key is
# held, well beyond its own 0.53 s.
a=$(frames); hold Up 1.2; b=$(frames)
wait_written $(( b + RATE / 4 ))
thrust=$(starts 3 "$a" $(( b + RATE / 2 )))
n=$(echo "$thrust" | count)
last=$(echo "$thrust" | tail -n1)
[ "$n" -ge 20 ] || fail "thrust held 1.2 s: $n starts of the thrust clip"
[ $(( b - last )) -lt $(( RATE / 5 )) ] ||
  fail "thrust held 1.2 s: the thrust sound ended $(( (b - last) * 1000 / RATE )) ms before the key was let go"
pass "thrust: $n starts of the thrust clip, sounding until $(( (last - b) * 1000 / RATE )) ms after the key was let go"

# Another window takes the focus while thrust is held (the shield still on):
# the output falls silent (the restarted clip is cut, not finished) and
# stays silent.
xmessage -geometry +900+900 "another program" &
OTHER_PID=$!
wait_until 5 eval 'xdotool search --pid "$OTHER_PID" --onlyvisible "" >/dev/null 2>&1' ||
  fail "the other window did not appear"
other=$(xdotool search --pid "$OTHER_PID" --onlyvisible "" | sed -n 1p)
xdotool keydown Up; sleep 0.3
a=$(frames)
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
b=$(frames)
xdotool keyup Up
wait_written $(( b + RATE * 3 / 2 ))
[ -n "$(starts 3 $(( a - RATE / 5 )) "$a")" ] || fail "no thrust sound before the focus went away"
# Qt reports the application inactive only once the focus has stayed away
# for a moment (its X11 focus-in timer, 400 ms), so allow 0.6 s.
quiet_from=""
for step in $(seq 0 30); do
  from=$(( b + step * RATE / 20 ))
  if [ "$("$SOUND_PROBE" "$OUT" peak "$from" $(( b + RATE * 3 / 2 )))" -eq 0 ]; then quiet_from=$step; break; fi
done
[ -n "$quiet_from" ] && [ "$quiet_from" -le 12 ] ||
  fail "sound while another window has the focus (not silent from 0.6 s after the switch on)"
pass "silent $(( quiet_from * 50 )) ms after another window took the focus, and after"
kill "$OTHER_PID" 2>/dev/null || true; wait "$OTHER_PID" 2>/dev/null || true

# Back in front: the focus change paused the game; F4 goes on.
focus_game
sleep 0.3
xdotool key F4
sleep 0.3

# One shot: the phaser clip follows the key (the time below includes
# starting xdotool, so it is an upper bound).
a=$(frames); hold Control_L 0.1; b=$(frames)
wait_written $(( b + RATE / 2 ))
first=$(starts 2 "$a" $(( b + RATE / 5 )) | sed -n 1p)
[ -n "$first" ] || fail "no phaser clip after the shot"
pass "phaser clip $(( (first - a) * 1000 / RATE )) ms after the fire key went down (key held $(( (b - a) * 1000 / RATE )) ms)"

# Shots all round until one hits: a hit on a rock sounds the crash clip.
since=$(frames)
hit=""
for turn in $(seq 1 25); do
  hold Control_L 0.08; hold Left 0.12
  sleep 0.3
  if [ -n "$(starts 0 "$since" "$(frames)" | sed -n 1p)" ]; then hit=1; break; fi
done
[ -n "$hit" ] || fail "no crash clip after 25 shots around"
pass "crash clip after shot $turn"

# The Sound Effects dialog clears the phaser switch.
open_menu alt+o
xdotool key s
wait_until 5 eval 'xdotool search --onlyvisible --name "^Sound Effects$" >/dev/null 2>&1' ||
  fail "the Sound Effects dialog did not open"
dialog=$(xdotool search --onlyvisible --name "^Sound Effects$" | sed -n 1p)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/sound_dialog.png"
# Its "Test" button plays the phaser although a game is running behind it.
a=$(frames)
xdotool mousemove $(( X + 176 + 25 )) $(( Y + 16 + 12 )) click 1
wait_written $(( a + RATE / 2 ))
[ -n "$(starts 2 "$a" "$(frames)" | sed -n 1p)" ] || fail "the phaser's Test button played nothing"
xdotool mousemove $(( X + 16 + 6 )) $(( Y + 24 + 8 )) click 1      # clear "Phaser sounds"
xdotool mousemove $(( X + 71 + 48 )) $(( Y + 272 + 12 )) click 1   # "Ok"
wait_until 5 eval '! xdotool search --onlyvisible --name "^Sound Effects$" >/dev/null 2>&1' ||
  fail "the dialog did not close on Ok"
focus_game
sleep 0.3
a=$(frames)
for shot in 1 2 3; do hold Control_L 0.08; sleep 0.15; done
b=$(frames)
wait_written $(( b + RATE / 2 ))
[ -z "$(starts 2 "$a" $(( b + RATE / 2 )))" ] || fail "a phaser clip with the switch off"
# Shots were fired: the switch, not a stopped game, kept it quiet.
pass "no phaser clip after the switch was cleared"

close_game
grep -q '^PhaserSounds=0' "$(store_file)" || fail "PhaserSounds not stored off: $(grep -i phaser "$(store_file)")"
pass "PhaserSounds stored off"
