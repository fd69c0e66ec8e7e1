# x_session.sh -- what every end-to-end test shares, whichever build it
# drives: bounded waits, process checks and a private X server.
#
# Sourced by tests/e2e/game/e2e_lib.sh (the Linux game) and
# tests/e2e/windows/wine_e2e_lib.sh (the Windows programs under Wine). The
# sourcing script defines fail() and E2E_TMP first.

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Polls `$@` every 50 ms until it succeeds or `seconds` pass (a bound that
# only catches a hang: many seconds, whatever the state usually takes).
wait_until() {
  local ms; ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }'); shift
  local deadline=$(( $(now_ms) + ms ))
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# A private X server on a free display (DISPLAY and XVFB_PID set). Other X
# servers come and go on a shared machine: a server that does not answer, or
# is not ours, is replaced (three tries).
start_xvfb() {
  local dpyfile="$E2E_TMP/display" try
  for try in 1 2 3; do
    : >"$dpyfile"
    # -noreset: a server that resets as its last client leaves (xdpyinfo,
    # xdotool, a game that closed) refuses the next one for a moment.
    # Abstract socket only: a filesystem socket can be unlinked by another
    # test's server ending on the same display number.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -noreset -nolisten tcp -nolisten unix \
      5>"$dpyfile" 2>"$E2E_TMP/xvfb.log" &
    XVFB_PID=$!
    wait_until 10 eval '[ -s "$dpyfile" ] || ! kill -0 "$XVFB_PID" 2>/dev/null' ||
      fail "Xvfb did not start"
    if [ -s "$dpyfile" ]; then
      export DISPLAY=":$(head -n1 "$dpyfile")"
      xdpyinfo >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null && break
    fi
    echo "Xvfb on $DISPLAY does not answer (try $try): $(cat "$E2E_TMP/xvfb.log")" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
  [ -n "$XVFB_PID" ] || fail "no X server of our own after three tries"
}

# Whether process $1 still runs (a zombie has ended: it only waits to be reaped).
running() {
  local stat
  # read, not cat: polled often, and a busy machine is slow to start processes.
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != "Z" ]
}

# Waits (up to `seconds`) for child process $1 to end and reaps it: its exit
# code in EXIT_RC, the time it took in EXIT_MS (for the report; how soon a
# close ends is bench/game/exit_bench.sh's measure). Not in a subshell: only
# this shell can reap its children.
wait_exit() {
  local pid=$1 seconds=$2 start deadline
  start=$(now_ms)
  deadline=$(( start + seconds * 1000 ))
  while running "$pid"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
  EXIT_MS=$(( $(now_ms) - start ))
  EXIT_RC=0
  wait "$pid" || EXIT_RC=$?
}

# The main window's caption ($WID, set by the sourcing script's start_game).
caption() { xdotool getwindowname "$WID" 2>/dev/null; }
caption_is() { [ "$(caption)" = "$1" ]; }

# Frames the running game has played since it started (its frame log,
# $FRAME_LOG: one "frame" line per frame played).
frames_played() {
  local n
  n=$(grep -c '^frame ' "$FRAME_LOG" 2>/dev/null) || true
  echo "${n:-0}"
}
# True once the game has played `count` frames more than `before`.
played_since() { [ "$(frames_played)" -ge $(( $1 + $2 )) ]; }
# Waits until the game has played `count` more frames (up to `seconds`; by
# default FRAMES_PATIENCE, 10 unless the sourcing script says otherwise).
wait_frames() {
  local before; before=$(frames_played)
  wait_until "${2:-${FRAMES_PATIENCE:-10}}" played_since "$before" "$1"
}
