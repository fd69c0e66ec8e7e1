#!/usr/bin/env bash
# idle_bench.sh -- what the game costs while nothing happens, and the memory
# it holds after play, beside a bare Qt window.
#
# Idle: the game at its menu (no game running) for 20 s with sound on: the
# CPU it used (utime + stime ticks from /proc/PID/stat, and the run time of
# every thread from /proc/PID/task/*/schedstat, which counts in ns), and the
# wake-ups of each of its threads over 10 s (context switches, by thread
# name), then the system calls of all of its threads over 10 s (strace -f -c).
# Once with a private PulseAudio server playing into a null sink, as on a
# desktop, and once with SDL's dummy output.
#
# Memory: peak resident (VmHWM) and private memory (smaps_rollup) after 20 s
# of play at the designed window size, and where the resident memory lies
# (heap, anonymous maps, the window's pixel buffer, each library), beside
# the same figures of a bare Qt window (QApplication, a QMainWindow with a
# menu bar and a status bar, 750 x 502) held open as long. "Private" counts
# the pages no other process maps: a library another running Qt program
# maps too drops out of it, so on a busy machine it varies; "written" (the
# Private_Dirty pages: heap, stacks, relocated data) does not.
#
# Usage: bench/idle/idle_bench.sh [path/to/pebblon] [path/to/bare_qt_window]
#   defaults: the ./run build; the bare window from bench/floor in the same
#   build folder (no bare window: its column is left out)
#   IDLE_S=20  seconds of idle measured;  PLAY_S=20  seconds of play
#   SKIP_PULSE=1  leaves out the PulseAudio round
# Targets: idle CPU < 0.05 % of a core, no wake-ups of the sound threads at
# the menu; peak resident after play within 5 MiB of the bare window's.
set -euo pipefail
cd "$(dirname "$0")/../.."
PEBBLON=${1:-build/release/frontends/linux/window/pebblon}
BARE=${2:-$(dirname "$(dirname "$(dirname "$(dirname "$PEBBLON")")")")/bench/floor/bare_qt_window}
IDLE_S=${IDLE_S:-20}
PLAY_S=${PLAY_S:-20}
[ -x "$PEBBLON" ] || { echo "idle_bench: no program at $PEBBLON (run ./run or build it)" >&2; exit 2; }

source bench/game/bench_x.sh
bench_begin idlebench
pulse=""
bench_more_cleanup() {
  [ -n "$pulse" ] && kill -KILL "$pulse" 2>/dev/null || true
}
start_bench_x 1280x1024

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Run time of all threads, ns (threads that ended meanwhile are not counted).
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# "name switches" per thread: voluntary + involuntary context switches.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm" 2>/dev/null)" \
      "$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null)"
  done
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

start_pulse() {
  export PULSE_RUNTIME_PATH="$tmp/pulse" HOME="$tmp/home"
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  mkdir -p "$PULSE_RUNTIME_PATH" "$HOME"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    --load=module-null-sink --load=module-native-protocol-unix >>"$tmp/pulse.log" 2>&1 &
  pulse=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "idle_bench: no PulseAudio server" >&2; exit 1
}

# idle DRIVER: the game at its menu with that SDL audio driver.
idle() {
  export SDL_AUDIODRIVER=$1
  setsid "$PEBBLON" >"$tmp/game.out" 2>&1 &
  game=$!
  local wid; wid=$(main_window "$game")
  [ -n "$wid" ] || { echo "idle_bench: no window" >&2; exit 1; }
  # The start's own work (and a first sound output's set-up) done.
  sleep 3
  local c0 n0 t0 c1 n1 t1
  c0=$(cpu_ticks "$game"); n0=$(run_ns "$game"); t0=$(date +%s%N)
  switches "$game" >"$tmp/sw0"
  sleep 10
  switches "$game" >"$tmp/sw1"
  sleep $(( IDLE_S - 10 ))
  c1=$(cpu_ticks "$game"); n1=$(run_ns "$game"); t1=$(date +%s%N)
  local wall; wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  echo "  $1: idle at the menu for $wall s"
  echo "    CPU:       $(awk -v c=$(( c1 - c0 )) -v t="$ticks" -v w="$wall" 'BEGIN { printf "%.3f", 100 * c / t / w }') % of a core by ticks ($(( c1 - c0 )) ticks)," \
    "$(awk -v n=$(( n1 - n0 )) -v w="$wall" 'BEGIN { printf "%.4f", 100 * n / 1e9 / w }') % by the threads' run time   (target < 0.05 %)"
  echo "    wake-ups over 10 s, by thread (context switches):"
  join <(sort "$tmp/sw0") <(sort "$tmp/sw1") |
    awk '{ d = $5 - $3; total += d; n[$2] += d } END { for (k in n) printf "      %-18s %d\n", k, n[k]; printf "      %-18s %d\n", "all", total }' | sort
  if command -v strace >/dev/null; then
    timeout -s INT 10 strace -f -c -p "$game" -o "$tmp/strace" >/dev/null 2>&1 || true
    # Columns: % time, seconds, usecs/call, calls, [errors,] name. Attaching
    # interrupts each thread's wait once: it shows as restart_syscall.
    echo "    system calls over 10 s (strace -f -c): $(awk '$NF == "total" { print $4 }' "$tmp/strace")"
    awk '/^ *[0-9]/ && $NF != "total" { printf "      %-18s %s\n", $NF, $4 }' "$tmp/strace" | head -8
  fi
  kill -TERM "$game"; wait "$game" 2>/dev/null || true; game=""
}

# memory PID: "peak_kB private_kB written_kB"; the resident memory by
# mapping in $tmp/kinds.PID.
memory() {
  local hwm private written
  hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$1/status")
  private=$(awk '/^Private_(Clean|Dirty)/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup")
  written=$(awk '/^Private_Dirty/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup")
  # By mapping: the heap, anonymous maps (thread stacks, arenas of other
  # threads, large blocks), shared memory (the window's pixels), the
  # program file, libraries and fonts by name.
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anonymous]" : $6
      if (name ~ /memfd:|SYSV|shm/) name = "[window pixels]"
      else { sub(/.*\//, "", name); sub(/\.so.*/, "", name) } }
    /^Rss:/ { r[name] += $2 }
    END { for (k in r) printf "%s %d\n", k, r[k] }' "/proc/$1/smaps" | sort >"$tmp/kinds.$1"
  echo "$hwm $private $written"
}

echo "pebblon at rest and after play under Xvfb, $PEBBLON"
if [ "${SKIP_PULSE:-0}" != 1 ] && command -v pulseaudio >/dev/null; then
  start_pulse
  idle pulseaudio
  kill -KILL "$pulse" 2>/dev/null || true; wait "$pulse" 2>/dev/null || true; pulse=""
fi
idle dummy

# --- Memory after play ---
export SDL_AUDIODRIVER=dummy
setsid "$PEBBLON" >"$tmp/game.out" 2>&1 &
game=$!
wid=$(main_window "$game")
[ -n "$wid" ] || { echo "idle_bench: no window" >&2; exit 1; }
xdotool windowfocus --sync "$wid"
xdotool key F2
end=$(( $(date +%s) + PLAY_S ))
while [ "$(date +%s)" -lt "$end" ]; do
  xdotool keydown Left; sleep 0.2; xdotool keyup Left
  xdotool keydown Control_L; sleep 0.08; xdotool keyup Control_L
  xdotool keydown Up; sleep 0.1; xdotool keyup Up
  sleep 0.8
done
read -r game_hwm game_private game_written < <(memory "$game")
game_pid=$game
kill -TERM "$game"; wait "$game" 2>/dev/null || true; game=""

echo "  memory after $PLAY_S s of play at the designed size:"
echo "    pebblon:          peak resident $(mib "$game_hwm") MiB, private $(mib "$game_private") MiB, written $(mib "$game_written") MiB"
if [ -x "$BARE" ]; then
  setsid "$BARE" >/dev/null 2>&1 &
  game=$!
  for _ in $(seq 200); do
    xdotool search --all --onlyvisible --pid "$game" --name '^Bare Qt window' >/dev/null 2>&1 && break
    sleep 0.05
  done
  sleep "$PLAY_S"
  read -r bare_hwm bare_private bare_written < <(memory "$game")
  bare_pid=$game
  kill -TERM "$game"; wait "$game" 2>/dev/null || true; game=""
  echo "    bare Qt window:   peak resident $(mib "$bare_hwm") MiB, private $(mib "$bare_private") MiB, written $(mib "$bare_written") MiB"
  echo "    pebblon above it: peak $(mib $(( game_hwm - bare_hwm ))) MiB (target < 5 MiB), private $(mib $(( game_private - bare_private ))) MiB, written $(mib $(( game_written - bare_written ))) MiB"
  echo "    resident by mapping where they differ by 64 kB or more, kB (pebblon, bare window, difference):"
  join -a1 -a2 -e 0 -o 0,1.2,2.2 "$tmp/kinds.$game_pid" "$tmp/kinds.$bare_pid" |
    awk '{ d = $2 - $3; if (d >= 64 || d <= -64) printf "      %-32s %7d %7d %7d\n", $1, $2, $3, d }' | sort -k4 -n -r
else
  echo "    (no bare Qt window at $BARE: build bench/floor's bare_qt_window)"
  echo "    resident by mapping, 256 kB or more, kB:"
  awk '$2 >= 256 { printf "      %-32s %7d\n", $1, $2 }' "$tmp/kinds.$game_pid" | sort -k2 -n -r
fi
