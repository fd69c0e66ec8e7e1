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

shot_field "$E2E_TMP/stars.png"
new_game

# Thrust (first, while the shield still protects the ship): the clip restarts
# in every frame the flame is drawn, so it sounds for as long as the key is
# held, well beyond its own 0.53 s. Held for 1.2 s and 30 frames at least;
# b is taken with the key still down, just after a frame.
a=$(frames)
xdotool keydown Up
played=$(frames_played)
sleep 1.2
wait_until 10 played_since "$played" 30 || { xdotool keyup Up; fail "the game stopped playing while thrust was held"; }
b=$(frames)
xdotool keyup Up
wait_written $(( b + RATE ))
thrust=$(starts 3 "$a" $(( b + RATE )))
n=$(echo "$thrust" | count)
last=$(echo "$thrust" | tail -n1)
[ "$n" -ge 20 ] || fail "thrust held 1.2 s: $n starts of the thrust clip"
# Still sounding with the key down: the last start no longer ago than the clip lasts.
[ $(( b - last )) -lt $(( RATE / 2 )) ] ||
  fail "thrust held 1.2 s: the thrust sound ended $(( (b - last) * 1000 / RATE )) ms before the key was let go"
pass "thrust: $n starts of the thrust clip, the last $(( (b - last) * 1000 / RATE )) ms before the key was let go"

# Another window takes the focus while thrust is held (the shield still on):
# the output falls silent (the restarted clip is cut, not finished) and
# stays silent.
xmessage -geometry +900+900 "another program" &
OTHER_PID=$!
wait_until 10 eval 'xdotool search --pid "$OTHER_PID" --onlyvisible "" >/dev/null 2>&1' ||
  fail "the other window did not appear"
other=$(xdotool search --pid "$OTHER_PID" --onlyvisible "" | sed -n 1p)
xdotool keydown Up
wait_frames 3 || { xdotool keyup Up; fail "the game stopped playing while thrust was held"; }
a=$(frames)
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
b=$(frames)
xdotool keyup Up
# Qt reports the application inactive only once the focus has stayed away
# for a moment (its X11 focus-in timer, 400 ms), later on a busy machine:
# silence is looked for in the 4 s of output after the switch.
wait_written $(( b + RATE * 5 ))
before=$(starts 3 $(( a - RATE / 2 )) "$b")
[ -n "$before" ] || fail "no thrust sound before the focus went away"
# Silent from quiet_from on (the end of the last sound), to the end of the 5 s looked at.
quiet_from=$("$SOUND_PROBE" "$OUT" quiet $(( a - RATE / 2 )) $(( b + RATE * 5 )))
[ "$quiet_from" -le $(( b + RATE * 4 )) ] ||
  fail "sound while another window has the focus (not silent within 4 s of the switch, and after)"
# Cut: silent before the last start of the clip had played out (0.51 s of it sounds).
last=$(starts 3 $(( a - RATE / 2 )) "$quiet_from" | tail -n1)
[ $(( quiet_from - last )) -lt $(( RATE * 45 / 100 )) ] ||
  fail "the thrust clip played out after the focus went away (silent $(( (quiet_from - last) * 1000 / RATE )) ms after its last start)"
pass "silent from $(( (quiet_from - b) * 1000 / RATE )) ms after the switch was done (as the output then stood), the clip cut $(( (quiet_from - last) * 1000 / RATE )) ms after its last start"
kill "$OTHER_PID" 2>/dev/null || true; wait "$OTHER_PID" 2>/dev/null || true

# Back in front: the focus change paused the game; F4 goes on.
focus_game
xdotool key F4
wait_frames 2 || fail "F4 did not go on after the focus came back"

# One shot: the phaser clip follows the key (the time below includes
# starting x_helper, so it is an upper bound). The shield may be gone by now
# (250 frames after the banner): a ship lost meanwhile fires nothing until
# the next one, so shots are fired until one sounds, for 20 s at most.
first=""
deadline=$(( $(now_ms) + 20000 ))
while [ -z "$first" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no phaser clip after shots for 20 s"
  a=$(frames); hold_frames Control_L 2 || fail "the game stopped playing"; b=$(frames)
  wait_written $(( b + RATE ))
  first=$(starts 2 "$a" $(( b + RATE )) | sed -n 1p)
done
pass "phaser clip $(( (first - a) * 1000 / RATE )) ms after the fire key went down (key held $(( (b - a) * 1000 / RATE )) ms)"

# Shots all round until one hits: a hit on a rock sounds the crash clip. Lost
# ships end the game in time: play again.
since=$(frames)
hit=""
shots=0
deadline=$(( $(now_ms) + 120000 ))
while [ "$(now_ms)" -lt "$deadline" ]; do
  if caption_is "$CAPTION"; then new_game; fi
  fire_fan || true
  shots=$(( shots + 3 ))
  # Only the output written since the last look (the probe's time grows with it).
  upto=$(frames)
  if [ -n "$(starts 0 "$since" "$upto" | sed -n 1p)" ]; then hit=1; break; fi
  since=$(( upto - RATE / 10 ))
done
[ -n "$hit" ] || fail "no crash clip after $shots shots around (120 s)"
pass "crash clip after $shots shots or fewer"

# The Sound Effects dialog clears the phaser switch.
open_menu alt+o
xdotool key s
wait_until 10 eval 'xdotool search --onlyvisible --name "^Sound Effects$" >/dev/null 2>&1' ||
  fail "the Sound Effects dialog did not open"
dialog=$(xdotool search --onlyvisible --name "^Sound Effects$" | sed -n 1p)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/sound_dialog.png"
# Its "Test" button plays the phaser although a game is running behind it.
a=$(frames)
xdotool mousemove $(( X + 176 + 25 )) $(( Y + 16 + 12 )) click 1
wait_until 10 eval '[ -n "$(starts 2 "$a" "$(frames)" | sed -n 1p)" ]' ||
  fail "the phaser's Test button played nothing"
xdotool mousemove $(( X + 16 + 6 )) $(( Y + 24 + 8 )) click 1      # clear "Phaser sounds"
xdotool mousemove $(( X + 71 + 48 )) $(( Y + 272 + 12 )) click 1   # "Ok"
wait_until 10 eval '! xdotool search --onlyvisible --name "^Sound Effects$" >/dev/null 2>&1' ||
  fail "the dialog did not close on Ok"
focus_game
# A ship lost in the shots above starts its next turn now: the banner, then
# play once no key is held. The shots below wait for that.
wait_frames 2 30 || fail "the game does not play on after the dialog"
# Shots until a missile shows (the points on the panel change by themselves
# now, so only a missile counts): the switch, not a stopped game, keeps it quiet.
rm -f "$E2E_TMP/score0c.png"
a=$(frames)
fires_with Control_L || fail "no missile seen after shots with the switch off"
b=$(frames)
wait_written $(( b + RATE ))
[ -z "$(starts 2 "$a" $(( b + RATE )))" ] || fail "a phaser clip with the switch off"
pass "no phaser clip after the switch was cleared, with a missile in flight"

close_game
grep -q '^PhaserSounds=0' "$(store_file)" || fail "PhaserSounds not stored off: $(grep -i phaser "$(store_file)")"
pass "PhaserSounds stored off"
