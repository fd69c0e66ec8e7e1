#!/usr/bin/env bash
# trace_cli_test.sh -- pebblon-trace from the outside: determinism, whole games, bad input.
# Usage: trace_cli_test.sh <pebblon-trace> <case>
set -euo pipefail
trace=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Fire (pressed and released every other frame), turn left and thrust, from
# the end of the first banner for $1 seconds; then every key up.
fire_and_turn() {
  local frames=$(( $1 * 25 / 2 )) i t
  echo "# fire, turn and thrust"
  echo "0 name Ada"
  for ((i = 0; i < frames; i++)); do
    t=$((2000 + i * 80))
    echo "$t keys 17,37,38"
    echo "$((t + 40)) keys 37"
  done
  echo "$((2000 + frames * 80)) keys -"
}

# Expects exit code 2, nothing on stdout, and stderr naming line $2.
expect_bad() {
  local script=$1 line=$2 rc=0
  "$trace" --players 1 --seed 1 --script "$script" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq 2 ] || fail "exit code $rc, wanted 2"
  [ ! -s "$work/out" ] || fail "something ran: $(head -c 200 "$work/out")"
  grep -q "line $line:" "$work/err" || fail "stderr does not name line $line: $(cat "$work/err")"
  echo "stderr: $(cat "$work/err")"
}

case $case in
  determinism)
    fire_and_turn 60 >"$work/s"
    "$trace" --players 1 --seed 7 --script "$work/s" >"$work/a"
    "$trace" --players 1 --seed 7 --script "$work/s" >"$work/b"
    cmp "$work/a" "$work/b" || fail "two runs differ"
    "$trace" --players 1 --seed 8 --script "$work/s" >"$work/c"
    ! cmp -s "$work/a" "$work/c" || fail "seed 8 gives the same game as seed 7"
    echo "$(wc -l <"$work/a") identical lines"
    ;;
  one_player_to_the_end)
    fire_and_turn 60 >"$work/s"
    "$trace" --players 1 --seed 7 --script "$work/s" >"$work/a" 2>"$work/err"
    [ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"
    grep -q '"ev":"end"' "$work/a" || fail "no end event"
    grep -q '"ev":"sound","id":"sePhaser"' "$work/a" || fail "never fired"
    # The game ended by the third lost ship, not by a quit or the time limit.
    [ "$(grep -c '"ev":"sound","id":"seCrash"' "$work/a")" -ge 3 ] || fail "fewer than 3 crashes"
    grep '"ev":"frame"' "$work/a" | tail -1 | grep '"lives":\[1\]' >/dev/null || fail "last frame not on the last life"
    tail -3 "$work/a" | grep '"line1":"Game Over"' >/dev/null || fail "no Game Over at the end"
    tail -2 "$work/a" | grep '"ev":"prompt","player":1' >/dev/null || fail "no name prompt after it"
    grep -q '"ev":"status","player":1,"ships":0' "$work/a" || fail "no last-life status"
    tail -4 "$work/a"
    ;;
  two_players_enter)
    {
      echo "0 keys 13   # Enter held: every prompt is answered at once"
      echo "0 name Bea"
      echo "2000 set HyperSpaceKey 72"
      echo "2100 keys 13,17"
      echo "2140 keys 13,72"
      echo "300000 keys -   # long after the game's end: Game Over waits for this"
    } >"$work/s"
    "$trace" --players 2 --seed 3 --script "$work/s" >"$work/a" 2>"$work/err"
    [ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"
    grep -q '"line1":"Player 2","line2":"Press Enter"' "$work/a" || fail "no prompt for player 2"
    grep -q '"line1":"Player 2","line2":"Round 1"' "$work/a" || fail "player 2 never played"
    grep -q '"ev":"menu","pauseEnabled":false}' "$work/a" || fail "Pause1 not disabled at the prompt"
    grep -q '"ev":"end"' "$work/a" || fail "no end event"
    grep -c '"Press Enter"' "$work/a"
    grep '"ev":"prompt"' "$work/a" || true
    ;;
  close_from_the_prompt)
    # Nobody presses Enter; the window is closed while the prompt is up.
    {
      echo "2000 set HyperSpaceKey 72"
      echo "2100 keys 17"
      echo "2140 keys 72"
      echo "600000 close"
    } >"$work/s"
    "$trace" --players 2 --seed 3 --script "$work/s" >"$work/a" 2>"$work/err"
    grep -q '"line2":"Press Enter"' "$work/a" || fail "no prompt"
    ! grep -q '"ev":"prompt"' "$work/a" || fail "a name was asked while closing"
    last_frame=$(grep '"ev":"frame"' "$work/a" | tail -1 | sed 's/{"t":\([0-9]*\).*/\1/')
    [ "$last_frame" -lt 600000 ] || fail "a frame ran after the close"
    grep -q '^{"t":600000,"ev":"end"}' "$work/a" || fail "the game did not end at the close"
    ;;
  time_limit)
    # A pause that is never lifted: the limit closes the window.
    echo "3000 pause" >"$work/s"
    "$trace" --players 1 --seed 1 --max-ms 20000 --script "$work/s" >"$work/a" 2>"$work/err"
    grep -q "time limit" "$work/err" || fail "no time-limit note"
    grep -q '^{"t":20000,"ev":"end"}' "$work/a" || fail "not ended at the limit"
    cat "$work/err"
    ;;
  bad_unknown_command)
    printf '0 keys 17\n# fine\n\n100 jump\n' >"$work/s"
    expect_bad "$work/s" 4
    ;;
  bad_malformed_number)
    printf '0 keys 17\n100 joy 0 12x 5 0\n' >"$work/s"
    expect_bad "$work/s" 2
    printf '1e3 quit\n' >"$work/s"
    expect_bad "$work/s" 1
    printf '0 keys 17,,38\n' >"$work/s"
    expect_bad "$work/s" 1
    ;;
  bad_unknown_setting)
    printf '0 set FireKey 17\n10 set FlyKey 17\n' >"$work/s"
    expect_bad "$work/s" 2
    ;;
  bad_time_order)
    printf '100 pause\n50 pause\n' >"$work/s"
    expect_bad "$work/s" 2
    ;;
  bad_options)
    rc=0
    "$trace" --players 3 --seed 1 >/dev/null 2>&1 || rc=$?
    [ "$rc" -eq 2 ] || fail "--players 3 gave $rc"
    rc=0
    "$trace" --players 1 --seed 1 --script "$work/missing" >/dev/null 2>&1 || rc=$?
    [ "$rc" -eq 2 ] || fail "a missing script gave $rc"
    ;;
  bad_unreadable_script)
    # A folder opens like a file and only fails when read.
    mkdir "$work/folder"
    rc=0
    "$trace" --players 1 --seed 1 --max-ms 3000 --script "$work/folder" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 2 ] || fail "a folder as the script gave exit code $rc"
    [ ! -s "$work/out" ] || fail "something ran: $(head -c 200 "$work/out")"
    grep -q "cannot read script '$work/folder'" "$work/err" || fail "no message: $(cat "$work/err")"
    # An empty script is a script: the game runs to the time limit.
    : >"$work/empty"
    "$trace" --players 1 --seed 1 --max-ms 3000 --script "$work/empty" >"$work/out" 2>/dev/null ||
      fail "an empty script was refused"
    grep -q '"ev":"end"' "$work/out" || fail "an empty script did not run the game"
    cat "$work/err"
    ;;
  *)
    fail "unknown case $case"
    ;;
esac
echo "ok: $case"
