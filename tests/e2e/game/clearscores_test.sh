#!/usr/bin/env bash
# clearscores_test.sh -- the companion tool against the real game: refusal
# while a game runs (also one killed with -9 no longer counts), OK clears
# exactly the thirty high-score values, Cancel and closing the box change
# nothing, a missing store is created, and failures are not passed off as
# success (no display, a store that cannot be written or read).
source "$(dirname "$0")/e2e_lib.sh"
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
CLEARSCORES=${CLEARSCORES:?set CLEARSCORES to the clearscores binary}
SHOTS=${E2E_SHOTS:-$E2E_TMP}
CS_PID=""
trap 'if [ -n "$CS_PID" ]; then kill -KILL "$CS_PID" 2>/dev/null || true; fi; e2e_cleanup' EXIT

# Starts clearscores (env: $@ before the program) and waits for its box.
start_clearscores() {
  env "$@" "${CS_PROGRAM:-$CLEARSCORES}" >"$E2E_TMP/cs.out" 2>"$E2E_TMP/cs.err" &
  CS_PID=$!
  wait_until 10 eval 'window_titled "$CS_PID" Pebblon || ! running "$CS_PID"' || fail "no box from clearscores"
  running "$CS_PID" || fail "clearscores ended without a box: $(cat "$E2E_TMP/cs.err")"
  BOX=$WIN
}
# Answers the box with a key (or "close" as a window manager does) and
# waits for clearscores to end; its exit code in EXIT_RC.
answer_and_end() {
  if [ "$1" = close ]; then "$X_HELPER" close "$BOX"; else key_in "$BOX" "$1"; fi
  wait_exit "$CS_PID" 5 || fail "clearscores still running 5 s after $1"
  CS_PID=""
}
box_width() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH"
}
same_store() { cmp -s "$E2E_TMP/store_before" "$(store_file)"; }

start_x
STORE=$(store_file)
mkdir -p "$(dirname "$STORE")"
{
  echo "[General]"
  echo "FormWidth=800"; echo "FormHeight=560"; echo "SoundVolume=33"; echo "CrashSounds=0"
  echo "FireKey=65"; echo "ThrustKey=87"; echo "JoyStick1=2"
  for n in 1 2 3 4 5 6 7 8 9 10; do
    echo "Score$n=$(( 5000 - 100 * n ))"; echo "Round$n=$(( 11 - n ))"; echo "Name$n=Player $n"
  done
} >"$STORE"
cp "$STORE" "$E2E_TMP/store_before"
others() { grep -vE '^(Score|Round|Name)([1-9]|10)=' "$STORE" | sort; }
others >"$E2E_TMP/others_before"

# --- A game runs: only the refusal; even Return (OK) clears nothing.
start_game
start_clearscores
import -window root "$SHOTS/clearscores_refusal.png"
refusal_width=$(box_width "$BOX")
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after the refusal"
same_store || fail "the store changed while a game ran"
pass "refused while the game runs; store byte-identical"

# --- The game is killed: its marker goes with it.
kill -KILL "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=""
same_store || fail "the killed game wrote the store"
start_clearscores
import -window root "$SHOTS/clearscores_question.png"
[ "$(box_width "$BOX")" -ne "$refusal_width" ] || fail "the question looks like the refusal"
answer_and_end Escape
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after Cancel"
same_store || fail "Cancel changed the store"
start_clearscores
answer_and_end close
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after closing the box"
same_store || fail "closing the box changed the store"
pass "after kill -9 the question comes; Escape and closing the box change nothing"

start_clearscores
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after OK"
for n in 1 2 3 4 5 6 7 8 9 10; do
  [ "$(stored "Score$n")" = 0 ] && [ "$(stored "Round$n")" = 0 ] && [ "$(stored "Name$n")" = "" ] ||
    fail "row $n not cleared: $(stored "Score$n"), $(stored "Round$n"), '$(stored "Name$n")'"
done
[ "$(grep -cE '^(Score|Round|Name)([1-9]|10)=' "$STORE")" -eq 30 ] || fail "not exactly thirty high-score values"
others | diff "$E2E_TMP/others_before" - >&2 || fail "a value other than the high scores changed"
pass "OK cleared the thirty values; SoundVolume, keys and the rest kept"

# --- The game's next start shows the empty table and writes it back.
start_game
close_game
[ "$(stored Score1)" = 0 ] && [ "$(stored Name1)" = "" ] || fail "the game brought the old row 1 back"
[ "$(stored SoundVolume)" = 33 ] || fail "SoundVolume lost"

# --- No store yet: created with the thirty values.
rm -rf "$(dirname "$STORE")"
start_clearscores
answer_and_end Return
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC on a missing store"
[ "$(grep -cE '^(Score|Round|Name)([1-9]|10)=' "$STORE")" -eq 30 ] &&
  [ "$(grep -c '=' "$STORE")" -eq 30 ] || fail "a new store does not hold exactly the thirty values"
pass "a missing store is created with the thirty values"

# --- No display: a message and a non-zero exit, no crash.
rc=0; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$CLEARSCORES" 2>"$E2E_TMP/nodisplay.err" || rc=$?
[ "$rc" -eq 1 ] && grep -q "no display" "$E2E_TMP/nodisplay.err" ||
  fail "without DISPLAY: exit $rc, '$(cat "$E2E_TMP/nodisplay.err")'"
rc=0; DISPLAY=:9999 "$CLEARSCORES" 2>"$E2E_TMP/baddisplay.err" || rc=$?
[ "$rc" -eq 1 ] && grep -q 'cannot open the display ":9999"' "$E2E_TMP/baddisplay.err" ||
  fail "with a display nobody serves: exit $rc, '$(cat "$E2E_TMP/baddisplay.err")'"
pass "no display: exit 1 with a message"

# --- A store that cannot be written: an error box, exit 2, the old store intact.
cp "$E2E_TMP/store_before" "$STORE"
if [ "$(id -u)" -eq 0 ]; then
  # Root writes anywhere: run as an unprivileged user in a folder it may only read.
  chmod 755 "$E2E_TMP" "$XDG_CONFIG_HOME" "$(dirname "$STORE")"; chmod 644 "$STORE"
  # The games before left their presence marker; a marker it cannot read
  # would leave the tool unable to tell whether a game runs.
  chmod 644 "$STORE.running"
  mkdir -p "$E2E_TMP/runtime-nobody"; chown 65534:65534 "$E2E_TMP/runtime-nobody"; chmod 700 "$E2E_TMP/runtime-nobody"
  # A copy it may run, wherever the build folder lies.
  install -m 755 "$CLEARSCORES" "$E2E_TMP/clearscores"
  CS_PROGRAM="$E2E_TMP/clearscores" start_clearscores XDG_RUNTIME_DIR="$E2E_TMP/runtime-nobody" \
    HOME="$E2E_TMP" setpriv --reuid=65534 --regid=65534 --clear-groups --
else
  chmod 555 "$(dirname "$STORE")"
  start_clearscores
fi
key_in "$BOX" Return
wait_until 10 eval 'window_titled "$CS_PID" Pebblon && [ "$WIN" != "$BOX" ]' || fail "no error box after OK on a read-only store"
BOX=$WIN
import -window root "$SHOTS/clearscores_error.png"
answer_and_end Return
chmod 755 "$(dirname "$STORE")"
[ "$EXIT_RC" -eq 2 ] || fail "exit code $EXIT_RC on a read-only store"
grep -q "could not be written" "$E2E_TMP/cs.err" || fail "no message on stderr: '$(cat "$E2E_TMP/cs.err")'"
same_store || fail "the read-only store changed"
pass "read-only store: error box, exit 2, store intact"

# A folder in the store's place: it cannot be read, so it is not written over.
rm -f "$STORE"; mkdir "$STORE"
start_clearscores
key_in "$BOX" Return
wait_until 10 eval 'window_titled "$CS_PID" Pebblon && [ "$WIN" != "$BOX" ]' || fail "no error box for a folder in the store's place"
BOX=$WIN
answer_and_end Return
[ "$EXIT_RC" -eq 2 ] || fail "exit code $EXIT_RC for a folder in the store's place"
grep -q "cannot be read" "$E2E_TMP/cs.err" || fail "no message on stderr: '$(cat "$E2E_TMP/cs.err")'"
[ -d "$STORE" ] && [ -z "$(ls -A "$STORE")" ] || fail "the folder in the store's place was touched"
pass "folder in the store's place: error box, exit 2, left alone"
