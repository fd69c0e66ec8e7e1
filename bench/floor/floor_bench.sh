#!/usr/bin/env bash
# floor_bench.sh -- the game beside the toolkit's floor and its peers, side
# by side in one run: start, idle and play CPU, memory and exit.
#
# Usage: bench/floor/floor_bench.sh [BUILD]   (default build/release)
#   Runs BUILD's pebblon and bare_qt_window (bench/floor: a QMainWindow with a
#   menu bar and a status bar at the game's size, nothing else) and, where
#   they are installed, the peers Maelstrom and rockdodger. Nothing is
#   installed for them: a peer that is not on PATH is left out.
#   ROUNDS=5    rounds; each starts every program once, in an order that
#               turns by one each round (interleaved: a slow minute on the
#               machine falls on all of them)
#   IDLE_S=20   seconds at the menu, for the idle CPU (0: skipped)
#   PLAY_S=20   seconds of play, for the CPU in play and the memory after it
#               (0: skipped; the memory is then read at the menu)
#   HOLD_MS=300 how long a window must stay mapped to count as the lasting one
#   MAELSTROM_KEY, ROCKDODGER_KEY   the key that starts a peer's game (xdotool
#               name); unset: the peer is measured at its title screen only
#   BASELINE=path/to/pebblon   another build of the game beside this one
#               (an earlier commit's), interleaved with the rest
# Every program runs alone on one private Xvfb (1280x1024), in a session of
# its own, with SDL's dummy audio driver, after one untimed start (warm file
# caches). Each figure is the median of the rounds with the range:
#   start        $EPOCHREALTIME before the start to the first poll (every
#                5 ms, map_wait) that sees the lasting window mapped
#   idle CPU     utime+stime ticks of the process (all its threads, ended
#                ones too) over IDLE_S at the menu, as % of one core
#   play CPU     the same over PLAY_S of play: turning and firing
#   peak RSS     VmHWM after play (or idle)
#   private      Private_Clean + Private_Dirty of smaps_rollup at that time:
#                library pages count as private only while no other process
#                maps them, so this moves with what else runs on the machine
#   own          Private_Dirty alone: the heap and what the program wrote
#   exit         SIGTERM to the process reaped (5 s at most: "hangs")
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
ROUNDS=${ROUNDS:-5}
IDLE_S=${IDLE_S:-20}
PLAY_S=${PLAY_S:-20}
HOLD_MS=${HOLD_MS:-300}
MAP_WAIT=$BUILD/bench/floor/map_wait
for exe in "$BUILD/frontends/linux/window/pebblon" "$BUILD/bench/floor/bare_qt_window" "$MAP_WAIT"; do
  [ -x "$exe" ] || { echo "floor_bench: no program at $exe (build $BUILD first)" >&2; exit 2; }
done

source bench/game/bench_x.sh
bench_begin floor
start_bench_x 1280x1024
export SDL_AUDIODRIVER=dummy
ticks=$(getconf CLK_TCK)

# name|program|caption the lasting window holds|key that starts a game
programs=(
  "Pebblon|$BUILD/frontends/linux/window/pebblon|Pebblon 2|F2"
  "bare Qt window|$BUILD/bench/floor/bare_qt_window|Bare Qt window|"
)
peer() {  # peer NAME COMMAND CAPTION KEY: listed when installed
  local path
  path=$(command -v "$2" 2>/dev/null) || { echo "  $1: not installed, left out"; return 0; }
  programs+=("$1|$path|$3|$4")
}
if [ -n "${BASELINE:-}" ]; then
  [ -x "$BASELINE" ] || { echo "floor_bench: no program at $BASELINE" >&2; exit 2; }
  programs+=("Pebblon (baseline)|$BASELINE|Pebblon 2|F2")
fi
peer Maelstrom Maelstrom Maelstrom "${MAELSTROM_KEY:-}"
peer rockdodger rockdodger "Rock" "${ROCKDODGER_KEY:-}"
count=${#programs[@]}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
pct() { awk -v c="$1" -v t="$ticks" -v s="$2" 'BEGIN { printf "%.2f", 100 * c / t / s }'; }

# launch PROGRAM INDEX: started in a session of its own with a private
# configuration folder (the peers, which keep their scores in the home
# folder, with a private home); its pid in $game.
launch() {
  local home=$HOME
  [[ ${programs[$2]%%|*} != Pebblon* && ${programs[$2]%%|*} != bare* ]] && home=$tmp/home$2
  mkdir -p "$tmp/home$2"
  HOME=$home XDG_CONFIG_HOME="$tmp/home$2/config" setsid "$1" >>"$tmp/out$2" 2>&1 &
  game=$!
}

# terminate: SIGTERM, and the milliseconds until the process is reaped in
# $exit_ms ("hangs" after 5 s, when it is killed). Run in this shell, not a
# subshell: only the parent can reap the program.
terminate() {
  local t0 t1 status=0 watchdog
  # The watchdog runs none of this script's exit steps, and is killed
  # outright (its sleep ends by itself).
  ( trap - EXIT; sleep 5; kill -KILL "$game" ) >/dev/null 2>&1 &
  watchdog=$!
  t0=$EPOCHREALTIME
  kill -TERM "$game"
  wait "$game" 2>/dev/null || status=$?
  t1=$EPOCHREALTIME
  kill -KILL "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  game=""
  if [ "$status" = 137 ]; then exit_ms=hangs; else exit_ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", (b - a) * 1000 }'); fi
}

# hands SECONDS: a player's keys, turning a little and firing now and then.
hands() {
  local end=$(( SECONDS + $1 ))
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool keydown Left; sleep 0.2; xdotool keyup Left
    xdotool keydown Control_L; sleep 0.08; xdotool keyup Control_L
    sleep 1.2
  done
}

# measure INDEX: one start of program INDEX with every figure; appends
# "start idle play hwm private exit" to $tmp/figures$INDEX.
measure() {
  local name exe caption key t0 found wid c0 c1 w0 w1 idle="-" play="-" hwm private own
  IFS='|' read -r name exe caption key <<<"${programs[$1]}"
  t0=$EPOCHREALTIME
  launch "$exe" "$1"
  found=$("$MAP_WAIT" "$t0" "$caption" "$HOLD_MS" 15000) ||
    { echo "floor_bench: $name showed no window" >&2; exit 1; }
  wid=${found#* }
  if [ "$IDLE_S" -gt 0 ]; then
    sleep 1  # past the first paint
    c0=$(cpu_ticks "$game"); w0=$EPOCHREALTIME
    sleep "$IDLE_S"
    c1=$(cpu_ticks "$game"); w1=$EPOCHREALTIME
    idle=$(pct $(( c1 - c0 )) "$(awk -v a="$w0" -v b="$w1" 'BEGIN { print b - a }')")
  fi
  if [ "$PLAY_S" -gt 0 ]; then
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    if [ -n "$key" ]; then xdotool key "$key"; sleep 2.2; fi  # the turn banner
    c0=$(cpu_ticks "$game"); w0=$EPOCHREALTIME
    hands "$PLAY_S"
    c1=$(cpu_ticks "$game"); w1=$EPOCHREALTIME
    [ -n "$key" ] && play=$(pct $(( c1 - c0 )) "$(awk -v a="$w0" -v b="$w1" 'BEGIN { print b - a }')")
  fi
  [ "$IDLE_S" -gt 0 ] || [ "$PLAY_S" -gt 0 ] || sleep 1
  alive "$game" || { echo "floor_bench: $name ended by itself" >&2; exit 1; }
  hwm=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$game/status")
  private=$(awk '/^Private_(Clean|Dirty|Hugetlb)/ { k += $2 } END { printf "%.1f", k / 1024 }' "/proc/$game/smaps_rollup")
  own=$(awk '/^Private_Dirty/ { printf "%.1f", $2 / 1024 }' "/proc/$game/smaps_rollup")
  terminate
  echo "${found%% *} $idle $play $hwm $private $exit_ms $own" >>"$tmp/figures$1"
}

echo "floor_bench: $count programs, $ROUNDS rounds, ${IDLE_S} s idle, ${PLAY_S} s play; load average $(cut -d' ' -f1-3 /proc/loadavg)"
# One untimed start each: the libraries and fonts in the file cache.
for i in $(seq 0 $(( count - 1 ))); do
  IFS='|' read -r _ exe caption _ <<<"${programs[$i]}"
  t0=$EPOCHREALTIME; launch "$exe" "$i"
  "$MAP_WAIT" "$t0" "$caption" "$HOLD_MS" 15000 >/dev/null || true
  terminate
  rm -f "$tmp/figures$i"
done
for round in $(seq 0 $(( ROUNDS - 1 ))); do
  for step in $(seq 0 $(( count - 1 ))); do
    measure $(( (round + step) % count ))
  done
done

# summary COLUMN INDEX: "median (min-max)" of a figure over the rounds; a
# program that hung is counted apart.
summary() {
  local hung
  hung=$(awk -v c="$1" '$c == "hangs"' "$tmp/figures$2" | wc -l)
  awk -v c="$1" '$c != "-" && $c != "hangs" { print $c }' "$tmp/figures$2" | sort -n | awk -v hung="$hung" '
    { v[NR] = $1 }
    END {
      if (hung > 0) printf "hangs (%d of %d)%s", hung, NR + hung, NR ? "; else " : ""
      if (NR == 0) { if (!hung) printf "-"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (v[1] == v[NR]) printf "%s", m; else printf "%s (%s-%s)", m, v[1], v[NR]
    }'
}
median() { summary "$1" "$2" | cut -d' ' -f1; }

exit_state="at the menu"; [ "$PLAY_S" -gt 0 ] && exit_state="after play"
rows=("start -> lasting window, ms|1" "CPU idle at the menu, % of a core|2" "CPU in play, % of a core|3"
      "peak RSS (VmHWM), MiB|4" "private memory, MiB|5" "own (Private_Dirty), MiB|7"
      "SIGTERM -> gone ($exit_state), ms|6")
header="| figure |"; rule="|---|"
for i in $(seq 0 $(( count - 1 ))); do header+=" ${programs[$i]%%|*} |"; rule+="---|"; done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$header"; echo "$rule"
for row in "${rows[@]}"; do
  line="| ${row%|*} |"
  for i in $(seq 0 $(( count - 1 ))); do line+=" $(summary "${row##*|}" "$i") |"; done
  echo "$line"
done
echo "each start, ms: $(for i in $(seq 0 $(( count - 1 ))); do printf '%s: %s; ' "${programs[$i]%%|*}" "$(awk '{ printf "%s ", $1 }' "$tmp/figures$i")"; done)"
# The game against the toolkit's floor: the budget is 30 ms on the median start.
awk -v p="$(median 1 0)" -v b="$(median 1 1)" -v hp="$(median 4 0)" -v hb="$(median 4 1)" 'BEGIN {
  printf "Pebblon - bare Qt window: start %+.1f ms (budget within 30 ms), peak RSS %+.1f MiB\n", p - b, hp - hb }'
