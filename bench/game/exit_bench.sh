#!/usr/bin/env bash
# exit_bench.sh -- how long Game > Exit takes under Xvfb: from the Exit key to
# the window gone and to the process gone, over several starts.
#
# Usage: bench/game/exit_bench.sh [path/to/pebblon]   (default: the ./run build)
#   RUNS=5         starts timed
#   STATE=play     exit during a game (after the turn banner); default: idle
#   BENCH_SESSION_BUS=1   inside a D-Bus session bus, as on a desktop
#   BENCH_AUDIODRIVER     SDL's audio driver (default "dummy"; "none": no sound;
#                  "pulseaudio" plays to the server named in PULSE_SERVER)
#   WM=openbox     a window manager on the private X server, as on a desktop
#   STRACE=1       one more start under strace: each thread's end and every
#                  pause of over 5 ms in the shutdown, timed from the Exit key
# Budget: the process gone within 500 ms of the Exit command.
set -euo pipefail
if [ "${BENCH_SESSION_BUS:-0}" = 1 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/../.."
PEBBLON=${1:-build/release/frontends/linux/window/pebblon}
RUNS=${RUNS:-5}
STATE=${STATE:-idle}
[ -x "$PEBBLON" ] || { echo "exit_bench: no program at $PEBBLON (run ./run or build it)" >&2; exit 2; }
case "$STATE" in idle | play) ;; *) echo "exit_bench: STATE is idle or play" >&2; exit 2 ;; esac

source bench/game/bench_x.sh
bench_begin exitbench
start_bench_x 1280x1024
export SDL_AUDIODRIVER=${BENCH_AUDIODRIVER:-dummy}
wm=""
bench_more_cleanup() { [ -n "$wm" ] && kill "$wm" 2>/dev/null || true; }
if [ -n "${WM:-}" ]; then
  command -v "$WM" >/dev/null || { echo "exit_bench: no window manager $WM" >&2; exit 2; }
  "$WM" >/dev/null 2>&1 &
  wm=$!
  sleep 1  # it takes over the screen before the game maps its window
fi

now_us() { echo $(( $(date +%s%N) / 1000 )); }
windows_of() { xdotool search --all --onlyvisible --pid "$1" '' 2>/dev/null | wc -l; }

# exit_once PID: brings the game (process PID) to play if asked, opens the
# Game menu and presses x; prints "window_ms process_ms" from the x key.
exit_once() {
  local pid=$1 wid before t0 gone="" t1
  wid=$(main_window "$pid")
  [ -n "$wid" ] || { echo "exit_bench: no window" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
  if [ "$STATE" = play ]; then xdotool key F2; sleep 2.5; fi
  before=$(windows_of "$pid")
  xdotool key alt+g
  for _ in $(seq 100); do [ "$(windows_of "$pid")" -gt "$before" ] && break; sleep 0.02; done
  t0=$(now_us)
  xdotool key x
  while alive "$pid"; do
    if [ -z "$gone" ] && ! xdotool search --all --onlyvisible --pid "$pid" --name '^Pebblon 2\.11' >/dev/null 2>&1; then
      gone=$(now_us)
    fi
    sleep 0.005
  done
  t1=$(now_us)
  echo "$(( (${gone:-$t1} - t0) / 1000 )) $(( (t1 - t0) / 1000 )) $t0"
}

results=()
for i in $(seq "$RUNS"); do
  "$PEBBLON" >"$tmp/game$i.out" 2>&1 &
  game=$!
  proc=""
  read -r win proc _ < <(exit_once "$game") || true
  [ -n "${proc:-}" ] || { echo "exit_bench: start $i was not timed" >&2; exit 1; }
  wait "$game" 2>/dev/null || { echo "exit_bench: the game did not exit cleanly" >&2; exit 1; }
  game=""
  results+=("$win $proc")
done

echo "pebblon, Game > Exit from $STATE under Xvfb, audio driver $SDL_AUDIODRIVER, ${DBUS_SESSION_BUS_ADDRESS:+a D-Bus session bus, }$RUNS starts, $PEBBLON"
echo "  each start (window gone / process gone, ms after the Exit key): $(printf '%s\n' "${results[@]}" | awk '{ printf "%s%d/%d", (NR > 1 ? ", " : ""), $1, $2 }')"
printf '%s\n' "${results[@]}" | sort -n -k2 | awk '
  { w[NR] = $1; p[NR] = $2; if ($1 > wmax) wmax = $1 }
  END {
    m = int((NR + 1) / 2)
    printf "  process gone:   median %d ms, max %d ms   (budget < 500 ms)\n", p[m], p[NR]
    printf "  window gone:    max %d ms\n", wmax
  }'

if [ "${STRACE:-0}" = 1 ]; then
  command -v strace >/dev/null || { echo "exit_bench: STRACE=1 needs strace" >&2; exit 2; }
  strace -f -ttt -o "$tmp/trace" "$PEBBLON" >"$tmp/traced.out" 2>&1 &
  tracer=$!
  for _ in $(seq 100); do game=$(pgrep -P "$tracer" || true); [ -n "$game" ] && break; sleep 0.05; done
  read -r win proc t0 < <(exit_once "$game") || true
  [ -n "${t0:-}" ] || { echo "exit_bench: the traced start was not timed" >&2; exit 1; }
  wait "$tracer" 2>/dev/null || true
  game=""
  echo "  under strace (slower): window gone $win ms, process gone $proc ms; the shutdown's steps:"
  # The settings written, thread ends and pauses of over 5 ms, in ms from the Exit key.
  awk -v t0="$t0" '
    # The instance lock is a kernel lock on an open file: released when its descriptor closes.
    /openat\(.*\.instance"/ && match($0, /= [0-9]+$/) { lockfd = substr($0, RSTART + 2) }
    { t = $2 * 1e6; if (t < t0) { prev = t; next } }
    prev && t - prev > 5000 { printf "    +%6.1f ms  after %.1f ms without a call: %d %s\n", (t - t0) / 1000, (t - prev) / 1000, $1, substr($0, index($0, $3), 90) }
    /(linkat|rename).*Pebblon\.conf"/ && !written++ { printf "    +%6.1f ms  settings written\n", (t - t0) / 1000 }
    lockfd != "" && $3 ~ "^close\\(" lockfd "\\)" { printf "    +%6.1f ms  instance lock released\n", (t - t0) / 1000 }
    /\+\+\+ exited|exit_group/ { printf "    +%6.1f ms  thread %d: %s\n", (t - t0) / 1000, $1, substr($0, index($0, $3), 60) }
    { prev = t }' "$tmp/trace"
  awk -F'"' '$1 ~ /^[0-9]+ +[0-9.]+ +prctl\(PR_SET_NAME, $/ { split($1, f, " "); print "    thread " f[1] " is " $2 }' "$tmp/trace" | head -n 8
fi
