# wine_e2e_lib.sh -- shared steps of the Windows programs' end-to-end tests:
# pebblon.exe and clearscores.exe under Wine on a private X server, keys
# through xdotool, the registry read with Wine's reg.
#
# Sourced by the test scripts. ctest gives PEBBLON_EXE, CLEARSCORES_EXE,
# WINE_RUN (scripts/wine-run), WINE_TEMPLATE (a Wine prefix made once per
# build) and PEBBLON_VERSION. Every test works in a copy of the template with
# its own wineserver, so tests run side by side and none sees another's
# registry. As on Linux, every wait polls with a deadline that only catches a
# hang; how fast the programs answer is measured in bench/windows.

set -euo pipefail

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
WINE_RUN=${WINE_RUN:?set WINE_RUN to scripts/wine-run}
WINE_TEMPLATE=${WINE_TEMPLATE:?set WINE_TEMPLATE to the template Wine prefix of the build}
# The main window's caption between games; in play " - Round N" follows.
CAPTION="Pebblon ${PEBBLON_VERSION:?set PEBBLON_VERSION to the release (ctest sets it)}"
# Where the game keeps its settings.
REG_KEY='HKCU\Software\Quillfen\Pebblon'
E2E_TMP=$(mktemp -d /tmp/pebblon-wine-e2e.XXXXXX)
XVFB_PID=""
GAME_PID=""
WID=""
# PEBBLON_FRAME_LOG of every game start_game starts (see the Linux tests'
# e2e_lib.sh): "shown" once painted, one "frame" line per frame played.
FRAME_LOG="$E2E_TMP/frames.log"
# Wine starts and answers slower: wait_frames waits this long by default.
FRAMES_PATIENCE=20

e2e_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  # Every Windows process of this test's prefix, and its wineserver.
  if [ -n "${WINEPREFIX:-}" ]; then "$WINESERVER" -k 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  if [ "${E2E_KEEP:-}" = "" ]; then rm -rf "$E2E_TMP"; else echo "kept $E2E_TMP" >&2; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
    import -window root "$E2E_TMP/failure.png" 2>/dev/null || true
    echo "screen at failure: $E2E_TMP/failure.png" >&2
    [ -s "$E2E_TMP/game.out" ] && echo "program output: $(head -c 600 "$E2E_TMP/game.out")" >&2
    E2E_KEEP=1
  fi
  exit 1
}

pass() { echo "ok: $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

# A path of this machine as the Windows programs see it (Wine's Z: drive).
win_path() { printf 'Z:%s' "${1//\//\\}"; }

# A private X server and a Wine prefix of this test's own (a copy of the
# build's template, made first if needed), with no sound server: Wine then
# reports no wave output devices.
start_x() {
  start_xvfb
  "$WINE_RUN" "$WINE_TEMPLATE" --make-prefix || fail "no Wine prefix"
  cp -a "$WINE_TEMPLATE" "$E2E_TMP/prefix"
  export WINEPREFIX="$E2E_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
  unset PULSE_SERVER
  # The prefix's own wineserver, started now: the first program then starts
  # no slower than the next.
  "$WINESERVER" -p 2>/dev/null || true
}

# Runs a Windows program of this test's prefix in the foreground, its output
# in $E2E_TMP/<name>.out.
wine_run() { "$WINE" "$@"; }

# True while the game started by start_game runs.
game_running() { [ -n "$GAME_PID" ] && running "$GAME_PID"; }

# The main window: the one captioned "$CAPTION" or "$CAPTION - ..." (each
# test has an X server of its own, so the name alone finds it).
find_window() {
  local id
  id=$(xdotool search --all --onlyvisible --name "^${CAPTION//./\\.}( - .*)?\$" 2>/dev/null | head -n1) || true
  [ -n "$id" ] && { WID=$id; return 0; }
  return 1
}

focus_game() { xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus "$WID" 2>/dev/null || true; }

# Starts pebblon.exe (a child of this shell) with `args`, waits until its
# main window shows and has painted its playfield (the frame log's "shown"),
# and focuses it.
start_game() {
  WID=""
  rm -f "$FRAME_LOG"
  PEBBLON_FRAME_LOG=$(win_path "$FRAME_LOG") "$WINE" "${PEBBLON_EXE:?set PEBBLON_EXE}" "$@" \
    >"$E2E_TMP/game.out" 2>&1 &
  GAME_PID=$!
  # Wine's first start in a prefix takes seconds on a busy machine.
  wait_until 60 eval 'find_window || ! game_running' || fail "the main window did not appear"
  [ -n "$WID" ] && game_running || fail "the game ended before its window appeared"
  wait_until 20 grep -q '^shown ' "$FRAME_LOG" || fail "the game did not paint its playfield"
  focus_game
}

# F2: a one-player game; waits for its caption and its first frame.
new_game() {
  local before; before=$(frames_played)
  xdotool key F2
  wait_until 20 caption_is "$CAPTION - Round 1" || fail "no game after F2 (caption '$(caption)')"
  wait_until 20 played_since "$before" 1 || fail "no frame played 20 s after F2"
}

# Holds a key down until the game has played two frames more (it polls the
# keys once a frame), at least `seconds`.
hold() {
  local before; before=$(frames_played)
  xdotool keydown "$1"
  sleep "$2"
  wait_until 20 played_since "$before" 2 || true
  xdotool keyup "$1"
}

# Game > Exit through the menu's access keys; waits (up to `seconds`, 20 by
# default) for the program to end: EXIT_RC, EXIT_MS as wait_exit gives them.
close_game() {
  focus_game
  xdotool key alt+g
  sleep 0.3
  xdotool key x
  wait_exit "$GAME_PID" "${1:-20}" || fail "the game did not end after Game > Exit"
  GAME_PID=""
}

# Screenshot (PNG) of the rectangle W x H at X,Y of the main window's X
# window: Wine's X window holds the menu bar and the client area (caption and
# frame are a window manager's, and Xvfb runs none). X or Y below 0 count
# from the right or bottom edge, a W or H of 0 reaches that edge.
shot_window() {
  local out=$1 x=$2 y=$3 w=$4 h=$5
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  [ "$x" -ge 0 ] || x=$(( WIDTH + x ))
  [ "$y" -ge 0 ] || y=$(( HEIGHT + y ))
  [ "$w" -gt 0 ] || w=$(( WIDTH - x ))
  [ "$h" -gt 0 ] || h=$(( HEIGHT - y ))
  import -window root -crop "${w}x${h}+$(( X + x ))+$(( Y + y ))" +repage "$out"
}

# The registry as the game keeps it: Wine's reg against this test's prefix.
# reg_query NAME prints the REG_SZ value (nothing when there is none);
# reg_dump prints every value as NAME=VALUE, one a line; reg_set writes one.
# reg_raw prints Wine's listing of the key as it is (nothing when the key
# does not exist yet). A reg that fails otherwise is tried again (a busy
# machine starts it late, and Wine's reg has failed there once in a while);
# it never fails quietly.
reg_raw() {
  local out rc try
  for try in 1 2 3 4 5; do
    rc=0
    # Its messages to a file: Wine's own processes that the first program of
    # a prefix starts keep the stderr they were given open for good.
    out=$("$WINE" reg query "$REG_KEY" 2>"$E2E_TMP/reg.err") || rc=$?
    [ "$rc" = 0 ] && break
    grep -q "Unable to find" "$E2E_TMP/reg.err" 2>/dev/null && return 0
    case $out in *"Unable to find"*) return 0 ;; esac
    sleep 1
  done
  [ "$rc" = 0 ] || fail "reg query $REG_KEY failed ($rc) five times: $(head -c 300 "$E2E_TMP/reg.err") $(head -c 300 <<<"$out")"
  printf '%s\n' "$out" | tr -d '\r'
}
reg_dump() {
  local raw
  raw=$(reg_raw) || exit 1
  sed -n 's/^    \([^ ].*\)    REG_SZ    \(.*\)$/\1=\2/p; s/^    \([^ ].*\)    REG_SZ$/\1=/p' <<<"$raw"
}
reg_query() {
  reg_dump | awk -v name="$1" 'BEGIN { IGNORECASE = 1 } {
    i = index($0, "="); if (tolower(substr($0, 1, i - 1)) == tolower(name)) { print substr($0, i + 1); exit } }'
}
reg_set() { "$WINE" reg add "$REG_KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 || fail "reg add $1"; }
reg_count() { reg_dump | wc -l; }
