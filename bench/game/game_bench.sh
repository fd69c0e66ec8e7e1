#!/usr/bin/env bash
# game_bench.sh -- the running game under Xvfb: CPU use, frame pacing, peak
# memory during 20 s of play, and the time from start to a shown window.
#
# Usage: bench/game/game_bench.sh [path/to/pebblon]   (default: the ./run build)
#   BENCH_SESSION_BUS=1 runs it inside a D-Bus session bus, as on a desktop:
#   without one, Qt and SDL each try to start a bus (dbus-launch) at start-up.
#   PLAY_S=20    seconds of play;  STARTS=5  starts timed (0: none)
#   SIZE=WxH     the window's size during play (default: the designed size)
#   LOAD=N       N CPU-bound processes run beside the game during play, as on
#                a busy desktop: each in a session of its own, as another
#                program would be (the kernel shares the CPU between sessions
#                first)
#   PACING=path  bench/pacing's program, run during the same play window
#                (offscreen): the frame wait's own pacing under the same load,
#                in a session of its own, so that the game's threads do not
#                weigh on the figure it is compared with
# The game, too, runs in a session of its own: this script's key presses,
# clock reads and sleeps are processes of its session, and a player's
# keyboard is no part of the game's.
# Frames slower than 41 ms are broken down (PEBBLON_FRAME_LOG): how late the
# wait before them woke, their work, and the repaints with the copy to the X
# server that fell into their wait.
#   BENCH_AUDIODRIVER picks SDL's audio driver: "dummy" (the default) mixes
#   every sound as on a sound card; a driver SDL lacks ("none") plays silent.
# Budgets: CPU < 5 % of one core; 25.0 frames/s with the frame-interval p99
# within 40-41 ms; peak resident memory < 60 MB; start to shown window < 0.35 s.
set -euo pipefail
if [ "${BENCH_SESSION_BUS:-0}" = 1 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/../.."
PEBBLON=${1:-build/release/frontends/linux/window/pebblon}
PLAY_S=${PLAY_S:-20}
STARTS=${STARTS:-5}
[ -x "$PEBBLON" ] || { echo "game_bench: no program at $PEBBLON (run ./run or build it)" >&2; exit 2; }

SIZE=${SIZE:-}
LOAD=${LOAD:-0}
PACING=${PACING:-}
[ -z "$PACING" ] || [ -x "$PACING" ] || { echo "game_bench: no pacing program at $PACING" >&2; exit 2; }

source bench/game/bench_x.sh
bench_begin bench
pacing=""
burners=()
stop_burners() {
  local p
  for p in "${burners[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${burners[@]}"; do wait "$p" 2>/dev/null || true; done
  burners=()
}
bench_more_cleanup() {
  [ -n "$pacing" ] && kill -KILL "$pacing" 2>/dev/null || true
  stop_burners
}
if [ -n "$SIZE" ]; then start_bench_x 1920x1200; else start_bench_x 1280x1024; fi
export SDL_AUDIODRIVER=${BENCH_AUDIODRIVER:-dummy}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime
finish() {  # close the game and reap it
  kill -TERM "$game"
  wait "$game" 2>/dev/null || true
  game=""
}

# --- start to shown window: several cold-cache-free starts, the median ---
starts=(0)
[ "$STARTS" -gt 0 ] && starts=()
for i in $(seq "$STARTS"); do
  log="$tmp/start$i.log"
  t0=$(( $(date +%s%N) / 1000 ))
  PEBBLON_FRAME_LOG=$log setsid "$PEBBLON" >/dev/null 2>&1 &
  game=$!
  for _ in $(seq 400); do grep -q '^shown' "$log" 2>/dev/null && break; sleep 0.01; done
  shown=$(awk '/^shown/ { print $2 }' "$log")
  [ -n "$shown" ] || { echo "game_bench: the window was not shown" >&2; exit 1; }
  starts+=("$(( shown - t0 ))")
  finish
done
start_ms=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] / 1000 }')
all_ms=$(printf '%s\n' "${starts[@]}" | awk '{ printf "%s%.0f", (NR > 1 ? " " : ""), $1 / 1000 }')

# --- 20 s of play ---
log="$tmp/frames.log"
PEBBLON_FRAME_LOG=$log setsid "$PEBBLON" >/dev/null 2>&1 &
game=$!
wid=$(main_window "$game")
[ -n "$wid" ] || { echo "game_bench: no window" >&2; exit 1; }
if [ -n "$SIZE" ]; then
  xdotool windowsize "$wid" "${SIZE%x*}" "${SIZE#*x}"
  sleep 0.5
fi
xdotool windowfocus --sync "$wid"
xdotool key F2
sleep 2.2  # the turn banner
for _ in $(seq "$LOAD"); do
  setsid nice -n 0 sh -c 'while :; do :; done' &
  burners+=("$!")
done
if [ -n "$PACING" ]; then
  QT_QPA_PLATFORM=offscreen setsid "$PACING" "$PLAY_S" >"$tmp/pacing.out" 2>/dev/null &
  pacing=$!
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cpu0=$(cpu_ticks "$game"); xcpu0=$(cpu_ticks "$xvfb"); t0=$(date +%s%N)
end=$(( $(date +%s) + PLAY_S ))
# A player's hands: turn a little and fire now and then.
while [ "$(date +%s)" -lt "$end" ]; do
  xdotool keydown Left; sleep 0.2; xdotool keyup Left
  xdotool keydown Control_L; sleep 0.08; xdotool keyup Control_L
  sleep 1.2
done
cpu1=$(cpu_ticks "$game"); xcpu1=$(cpu_ticks "$xvfb"); t1=$(date +%s%N)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
rss_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$game/status")
alive "$game" || { echo "game_bench: the game ended during play" >&2; exit 1; }
finish
if [ -n "$pacing" ]; then wait "$pacing" || true; pacing=""; fi
stop_burners

wall_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
cpu_pct=$(awk -v c=$(( cpu1 - cpu0 )) -v t="$ticks" -v w="$wall_s" 'BEGIN { printf "%.2f", 100 * c / t / w }')
xcpu_pct=$(awk -v c=$(( xcpu1 - xcpu0 )) -v t="$ticks" -v w="$wall_s" 'BEGIN { printf "%.2f", 100 * c / t / w }')

# Frame intervals of the play window. A gap of 200 ms or more is a wait that
# is not a frame (a turn banner after a lost ship); it is counted, not timed.
awk '/^frame/ { print $2, $4, $6, $10 }' "$log" >"$tmp/frames"
frames_total=$(wc -l <"$tmp/frames")
# interval, then the wait's lateness, the work and the update time behind it (µs)
awk 'NR > 1 { print $1 - prev, $2, $3, $4 } { prev = $1 }' "$tmp/frames" >"$tmp/intervals"
awk '$1 < 200000' "$tmp/intervals" | sort -n >"$tmp/timed"
gaps=$(awk '$1 >= 200000' "$tmp/intervals" | wc -l)
read -r n mean p50 p99 max fps < <(awk '
  { v[NR] = $1; sum += $1 }
  END {
    p50 = v[int(NR * 0.50 + 0.5)]; p99 = v[int(NR * 0.99 + 0.5)]
    printf "%d %.3f %.3f %.3f %.3f %.2f\n", NR, sum / NR / 1000, p50 / 1000, p99 / 1000, v[NR] / 1000, 1e6 * NR / sum
  }' "$tmp/timed")

# Where the slow frames' time went.
slow=$(awk '$1 < 200000 && $1 > 41000 {
    n++; late += $2; work += $3; upd += $4
    if ($2 > lmax) lmax = $2; if ($3 > wmax) wmax = $3; if ($4 > umax) umax = $4
    if ($2 > 1000) nlate++; if ($4 > 1000) nupd++
  }
  END {
    if (n == 0) { print "none"; exit }
    printf "%d: wait woke late by mean %.2f ms (max %.2f; > 1 ms in %d), work mean %.2f ms (max %.2f), update+X mean %.2f ms (max %.2f; > 1 ms in %d)",
      n, late / n / 1000, lmax / 1000, nlate, work / n / 1000, wmax / 1000, upd / n / 1000, umax / 1000, nupd
  }' "$tmp/intervals")
all=$(awk '$1 < 200000 { n++; late += $2; work += $3; upd += $4 }
  END { if (n) printf "wait woke late by mean %.2f ms, work mean %.3f ms, update+X mean %.3f ms", late / n / 1000, work / n / 1000, upd / n / 1000 }' "$tmp/intervals")

bus="no session bus"; [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && bus="a D-Bus session bus"
echo "pebblon under Xvfb with $bus, audio driver $SDL_AUDIODRIVER, $PLAY_S s of play (turning and firing), $PEBBLON"
echo "  window:              ${SIZE:-designed size}; $LOAD CPU-bound process(es) beside it"
echo "  load average:        $load_before before play, $load_after after"
echo "  CPU:                 $cpu_pct % of one core      (budget < 5 %); the X server: $xcpu_pct %"
echo "  frames:              $frames_total logged, $n intervals timed, $gaps banner gap(s) left out"
echo "  frames per second:   $fps                  (budget 25.0)"
echo "  frame interval:      mean $mean ms, p50 $p50 ms, p99 $p99 ms, max $max ms   (budget p99 within 40-41 ms)"
echo "  all frames:          $all"
echo "  frames over 41 ms:   $slow"
if [ -f "$tmp/pacing.out" ]; then
  echo "  bench/pacing beside it (same load, same time):"
  sed 's/^/    /' "$tmp/pacing.out"
fi
echo "  peak resident:       $(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }') MB       (budget < 60 MB)"
[ "$STARTS" -gt 0 ] && echo "  start to shown:      median $start_ms ms of $STARTS starts ($all_ms ms)   (budget < 350 ms)"
