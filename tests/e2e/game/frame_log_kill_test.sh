#!/usr/bin/env bash
# frame_log_kill_test.sh -- the timing log (PEBBLON_FRAME_LOG) of a game
# killed with SIGKILL in play ends with the frames it played last: each
# frame's line reaches the file as the frame ends, none waits in a buffer
# that dies with the process.
source "$(dirname "$0")/e2e_lib.sh"

log=$E2E_TMP/frames.log
frame_lines() { grep -c '^frame ' "$log" 2>/dev/null || true; }
has_frames() { [ "$(frame_lines)" -gt 0 ]; }

start_x
export PEBBLON_FRAME_LOG=$log
start_game
xdotool key F2
# The turn banner (2 s), then a frame every 40 ms; the ship is shielded for
# its first 10 s, so none of them is lost to a crash.
wait_until 15 has_frames || fail "no frame in the log 15 s after the start of a game"
# A second and a half of play after the first line showed, then the kill.
sleep 1.5
running "$GAME_PID" || fail "the game ended by itself"
kill -KILL "$GAME_PID"
# Read at once (no process started): the moment the signal was sent.
killed_us=${EPOCHREALTIME//[!0-9]/}
wait_exit "$GAME_PID" 5 || fail "still running 5 s after SIGKILL"
GAME_PID=""

# Its last write was the frame before the kill: at 25 frames a second, well
# under a second before it (a line kept back until 4 KB gathered would be
# up to 3 s old).
written_us=$(date -r "$log" +%s%6N)
stale_ms=$(( (killed_us - written_us) / 1000 ))
[ "$stale_ms" -lt 1000 ] ||
  fail "the log was last written $stale_ms ms before the kill: the last frames are missing"
last=$(tail -n1 "$log")
[[ $last =~ ^frame\ [0-9]+\ late\ -?[0-9]+\ work\ [0-9]+\ paint\ [0-9]+\ update\ [0-9]+$ ]] ||
  fail "the log does not end with a whole frame line: '$last'"
[ -z "$(tail -c1 "$log")" ] || fail "the last line has no end"
n=$(frame_lines)
[ "$n" -ge 10 ] || fail "only $n frames in the log after 1.5 s of play"
pass "$n frames in the log, the last written $stale_ms ms before SIGKILL: $last"
