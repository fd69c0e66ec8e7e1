#!/usr/bin/env bash
# memory_bench.sh -- the running game's resident memory over a long session
# under Xvfb: play, the dialogs and the help window opened and closed, the
# window resized, maximised and restored, over and over. Prints the resident
# size at the start and every minute, and the peaks.
#
# Resident memory counts the windows' pixel buffers: each shown window's
# contents, 4 bytes a pixel, in a shared-memory segment that the X server
# makes and reads (Qt's backing store; "/memfd:xorg" in /proc/PID/smaps). It
# grows with the window (8.8 MB maximised at 1920x1200, 31.6 MB at 3840x2160)
# and stays at a large size until the window shrinks to half of it. The
# rest, the game's own (program, libraries, heap), is reported apart:
# resident less that shared memory, sampled four times a second.
#
# Usage: bench/game/memory_bench.sh [path/to/pebblon] [path/to/x_helper]
#   defaults: the ./run build, and x_helper from build/release (built with
#   `cmake --build build/release --target x_helper`)
#   SOAK_S   seconds of the session, default 600
#   SCREEN   the X server's screen, default 1920x1200 (maximising fills it)
#   RSS_LOG  also write "seconds rss_kB shared_kB" four times a second to
#            this file (shared: the windows' pixel buffers)
# Budget: the game's own peak resident memory < 60 MB.
set -euo pipefail
cd "$(dirname "$0")/../.."
PEBBLON=${1:-build/release/frontends/linux/window/pebblon}
X_HELPER=${2:-build/release/tests/e2e/game/x_helper}
SOAK_S=${SOAK_S:-600}
[ -x "$PEBBLON" ] || { echo "memory_bench: no program at $PEBBLON (run ./run or build it)" >&2; exit 2; }
[ -x "$X_HELPER" ] || { echo "memory_bench: no x_helper at $X_HELPER" >&2; exit 2; }

source bench/game/bench_x.sh
bench_begin membench
SCREEN=${SCREEN:-1920x1200}
# A full-HD screen by default, so that the window can be made as large as a player's.
start_bench_x "$SCREEN"

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$game/status"; }
hwm_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$game/status"; }
# "rss_kB shared_kB": shared is the windows' pixel buffers (see above).
rss_shared_kb() { awk '/^VmRSS/ { r = $2 } /^RssShmem/ { s = $2 } END { print r, s }' "/proc/$game/status"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# A visible top-level window of the game whose caption matches $1.
window_named() { xdotool search --all --onlyvisible --pid "$game" --name "$1" 2>/dev/null | head -n1 || true; }
wait_window() {  # wait_window PATTERN: its id, once it shows (3 s at most)
  local id=""
  for _ in $(seq 60); do id=$(window_named "$1"); [ -n "$id" ] && break; sleep 0.05; done
  echo "$id"
}
wait_gone() { for _ in $(seq 60); do [ -z "$(window_named "$1")" ] && return 0; sleep 0.05; done; return 1; }

"$PEBBLON" >"$tmp/game.out" 2>&1 &
game=$!
wid=$(wait_window '^Pebblon 2\.11')
[ -n "$wid" ] || { echo "memory_bench: no window" >&2; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 1
start_kb=$(rss_kb)

# One round of what a player does in a long session (about 25 s).
play() {
  xdotool key F2  # refused while a game runs: starts one only when idle
  sleep 0.3
  local end=$(( $(date +%s) + 6 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool keydown Left; sleep 0.15; xdotool keyup Left
    xdotool keydown Control_L; sleep 0.08; xdotool keyup Control_L
    xdotool keydown Up; sleep 0.1; xdotool keyup Up
    sleep 0.3
  done
}
dialog() {  # dialog MENUKEY ITEMKEY CAPTION: open it from the menu, close it as a player would
  xdotool key "$1"; sleep 0.2; xdotool key "$2"
  local id; id=$(wait_window "$3")
  [ -n "$id" ] || { echo "memory_bench: '$3' did not open" >&2; return 0; }
  sleep 0.3
  "$X_HELPER" close "$id"
  wait_gone "$3" || echo "memory_bench: '$3' did not close" >&2
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
help_window() {
  xdotool key F1
  local id; id=$(wait_window '^Pebblon Help$')
  [ -n "$id" ] || { echo "memory_bench: the help did not open" >&2; return 0; }
  sleep 0.3
  "$X_HELPER" close "$id"
  wait_gone '^Pebblon Help$' || true
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
resizes() {
  local size
  for size in "400 300" "1000 700" "1600 1000" "1920 1080" "600 420" "1280 900" "750 516"; do
    # shellcheck disable=SC2086
    xdotool windowsize "$wid" $size
    sleep 0.4
  done
  "$X_HELPER" maximize "$wid"; sleep 0.6
  "$X_HELPER" restore "$wid"; sleep 0.4
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

t0=$(date +%s)
next_minute=60
echo "pebblon: $SOAK_S s of play, dialogs, help and resizes under Xvfb ($SCREEN), $PEBBLON"
echo "  at start:   $(mb "$start_kb") MB resident"
samples=$tmp/samples
: >"$samples"
( while alive "$game"; do
    s=$(rss_shared_kb 2>/dev/null) && echo "$(( $(date +%s) - t0 )) $s" >>"$samples"
    sleep 0.25
  done ) &
sampler=$!
# The largest "resident less shared" and "shared" sampled so far, in kB.
own_peak_kb() { awk '{ if ($2 - $3 > m) m = $2 - $3 } END { print m + 0 }' "$samples"; }
shared_peak_kb() { awk '{ if ($3 > m) m = $3 } END { print m + 0 }' "$samples"; }
rounds=0
while [ $(( $(date +%s) - t0 )) -lt "$SOAK_S" ]; do
  play
  dialog alt+o k '^Keyboard Settings$'
  play
  dialog alt+o j '^Joystick Settings$'
  dialog alt+h a '^About'
  help_window
  resizes
  rounds=$(( rounds + 1 ))
  alive "$game" || { echo "memory_bench: the game ended during the session" >&2; exit 1; }
  elapsed=$(( $(date +%s) - t0 ))
  if [ "$elapsed" -ge "$next_minute" ]; then
    echo "  at $(printf '%4d' "$elapsed") s:  $(mb "$(rss_kb)") MB resident, peak $(mb "$(hwm_kb)") MB;" \
      "the game's own peak $(mb "$(own_peak_kb)") MB, window buffers up to $(mb "$(shared_peak_kb)") MB"
    next_minute=$(( next_minute + 60 ))
  fi
done
end_kb=$(rss_kb)
hwm=$(hwm_kb)
kill "$sampler" 2>/dev/null || true
wait "$sampler" 2>/dev/null || true
# The kernel's high-water mark can miss a peak that came and went (it is
# brought up to date lazily): the samples' largest counts too.
peak_kb=$(awk -v m="$hwm" '{ if ($2 > m) m = $2 } END { print m }' "$samples")
[ -z "${RSS_LOG:-}" ] || cp "$samples" "$RSS_LOG"
kill -TERM "$game"; wait "$game" 2>/dev/null || true; game=
echo "  at the end: $(mb "$end_kb") MB resident after $rounds rounds"
echo "  peak:       $(mb "$peak_kb") MB resident, the windows' pixel buffers included (up to $(mb "$(shared_peak_kb)") MB)"
echo "  the game's own peak: $(mb "$(own_peak_kb)") MB   (budget < 60 MB)"
