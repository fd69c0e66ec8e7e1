#!/usr/bin/env bash
# wine_bench.sh -- the Windows build's pebblon.exe under Wine and the Linux
# build's game, one run each under the same conditions, reported side by
# side: CPU of one core during play and the frame-interval p50/p99 from
# PEBBLON_FRAME_LOG (both front ends write the same lines).
#
# Usage: bench/windows/wine_bench.sh [path/to/pebblon.exe] [path/to/linux/pebblon]
#   defaults: build/windows/frontends/windows/window/pebblon.exe (cmake --preset
#   windows) and build/release/frontends/linux/window/pebblon (./run)
#   PLAY_S=20   seconds of play for each
#   BENCH_AUDIODRIVER  SDL's audio driver for the Linux game. The default,
#               "none", plays silent, as the Windows game does here: Wine
#               without a sound server has no wave output devices.
# Each game plays in a session of its own on one private Xvfb, one after the
# other: F2, then turning a little and firing now and then, as
# bench/game/game_bench.sh plays. Under Wine the game's drawing and message
# traffic also cost the wineserver (every Win32 window call that reaches the
# X server or another thread goes through it), so its CPU is given beside
# the game's; the X server's too, for both.
set -euo pipefail
cd "$(dirname "$0")/../.."
WIN_EXE=${1:-build/windows/frontends/windows/window/pebblon.exe}
LINUX_GAME=${2:-build/release/frontends/linux/window/pebblon}
PLAY_S=${PLAY_S:-20}
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
[ -f "$WIN_EXE" ] || { echo "wine_bench: no Windows game at $WIN_EXE (cmake --build --preset windows)" >&2; exit 2; }
[ -x "$LINUX_GAME" ] || { echo "wine_bench: no Linux game at $LINUX_GAME (./run)" >&2; exit 2; }

source bench/game/bench_x.sh
bench_begin wine-bench
server=""
bench_more_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null || true
  [ -n "$server" ] && wait "$server" 2>/dev/null || true
}
start_bench_x 1280x1024
export SDL_AUDIODRIVER=${BENCH_AUDIODRIVER:-none}

# A Wine prefix of this run's own: a copy of the Windows build's test
# prefix when there is one (wineboot takes seconds), else made here.
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
if [ -f build/windows/wine-e2e-template/system.reg ]; then
  cp -a build/windows/wine-e2e-template "$WINEPREFIX"
else
  scripts/wine-run "$WINEPREFIX" --make-prefix
fi
unset PULSE_SERVER
# The prefix's wineserver in the foreground of a session of its own, so that
# its CPU can be read like the game's.
setsid "$WINESERVER" -f -p &
server=$!

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime
percent() { awk -v c="$1" -v t="$ticks" -v w="$2" 'BEGIN { printf "%.2f", 100 * c / t / w }'; }

# play NAME PID WINDOW LOG: F2, the turn banner, then PLAY_S seconds of a
# player's hands; sets <NAME>_cpu, <NAME>_x, <NAME>_server (CPU %) and
# <NAME>_p50, <NAME>_p99, <NAME>_max, <NAME>_n (frame intervals, ms).
play() {
  local name=$1 pid=$2 wid=$3 log=$4 c0 x0 s0=0 t0 c1 x1 s1=0 t1 wall end stats
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key F2
  sleep 2.2
  c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); t0=$(date +%s%N)
  [ "$name" = wine ] && s0=$(cpu_ticks "$server")
  end=$(( $(date +%s) + PLAY_S ))
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool keydown Left; sleep 0.2; xdotool keyup Left
    xdotool keydown Control_L; sleep 0.08; xdotool keyup Control_L
    sleep 1.2
  done
  c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); t1=$(date +%s%N)
  [ "$name" = wine ] && s1=$(cpu_ticks "$server")
  alive "$pid" || { echo "wine_bench: the $name game ended during play" >&2; exit 1; }
  wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  printf -v "${name}_cpu" '%s' "$(percent $(( c1 - c0 )) "$wall")"
  printf -v "${name}_x" '%s' "$(percent $(( x1 - x0 )) "$wall")"
  printf -v "${name}_server" '%s' "$(percent $(( s1 - s0 )) "$wall")"
  # Intervals between frames; a gap of 200 ms or more is a turn banner's
  # wait, not a frame, and is left out.
  stats=$(awk '/^frame / { if (n++) { d = $2 - prev; if (d < 200000) print d } prev = $2 }' "$log" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "0 - - -"; exit }
      printf "%d %.2f %.2f %.2f\n", NR, v[int(NR * 0.50 + 0.5)] / 1000, v[int(NR * 0.99 + 0.5)] / 1000, v[NR] / 1000 }')
  read -r "${name}_n" "${name}_p50" "${name}_p99" "${name}_max" <<<"$stats"
}

# --- the Linux game ---
log="$tmp/linux.log"
PEBBLON_FRAME_LOG=$log setsid "$LINUX_GAME" >"$tmp/linux.out" 2>&1 &
game=$!
wid=$(main_window "$game")
[ -n "$wid" ] || { echo "wine_bench: the Linux game showed no window" >&2; exit 1; }
play linux "$game" "$wid" "$log"
kill -TERM "$game"; wait "$game" 2>/dev/null || true; game=""

# --- the Windows game under Wine ---
log="$tmp/wine.log"
PEBBLON_FRAME_LOG="Z:${log//\//\\}" setsid "$WINE" "$WIN_EXE" >"$tmp/wine.out" 2>&1 &
launcher=$!
wid=""
for _ in $(seq 600); do
  wid=$(xdotool search --all --onlyvisible --name '^Pebblon [0-9]' 2>/dev/null | head -n1) || true
  [ -n "$wid" ] && break
  alive "$launcher" || break
  sleep 0.1
done
[ -n "$wid" ] || { echo "wine_bench: the Windows game showed no window: $(head -c 400 "$tmp/wine.out")" >&2; exit 1; }
# Wine names the Windows process of a window in its _NET_WM_PID.
game=$(xdotool getwindowpid "$wid")
for _ in $(seq 200); do grep -q '^shown' "$log" 2>/dev/null && break; sleep 0.05; done
play wine "$game" "$wid" "$log"
# Game > Exit, as a player closes it.
xdotool key alt+g; sleep 0.3; xdotool key x
for _ in $(seq 200); do alive "$game" || break; sleep 0.05; done
alive "$game" && kill -KILL "$game"
wait "$launcher" 2>/dev/null || true
game=""

echo "Pebblon in play, $PLAY_S s each (turning and firing), one after the other on one Xvfb; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  Linux:   $LINUX_GAME (SDL audio driver $SDL_AUDIODRIVER)"
echo "  Windows: $WIN_EXE under $("$WINE" --version 2>/dev/null || echo Wine), no sound server"
printf '  %-28s %14s %20s\n' "" "Linux" "Windows under Wine"
printf '  %-28s %14s %20s\n' "CPU of one core, the game" "$linux_cpu %" "$wine_cpu %"
printf '  %-28s %14s %20s\n' "CPU, the wineserver" "-" "$wine_server %"
printf '  %-28s %14s %20s\n' "CPU, the X server" "$linux_x %" "$wine_x %"
printf '  %-28s %14s %20s\n' "frame intervals timed" "$linux_n" "$wine_n"
printf '  %-28s %14s %20s\n' "frame interval p50" "$linux_p50 ms" "$wine_p50 ms"
printf '  %-28s %14s %20s\n' "frame interval p99" "$linux_p99 ms" "$wine_p99 ms"
printf '  %-28s %14s %20s\n' "frame interval max" "$linux_max ms" "$wine_max ms"
