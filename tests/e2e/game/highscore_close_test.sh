#!/usr/bin/env bash
# highscore_close_test.sh METHOD -- closing the window while the name prompt
# is open: no name is stored, the game ends (within 5 s: a hang), and the
# table stays as it was.  METHOD: sigterm | wmclose
source "$(dirname "$0")/e2e_lib.sh"
method=${1:?method}
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}

start_x
# Rows 1-9 full, row 10 empty: any score above 0 earns row 10.
mkdir -p "$(dirname "$(store_file)")"
{
  echo "[General]"
  for n in 1 2 3 4 5 6 7 8 9 10; do
    if [ "$n" -lt 10 ]; then echo "Score$n=$(( 1000 - 100 * n ))"; echo "Round$n=$n"; echo "Name$n=Old $n"
    else echo "Score$n=0"; echo "Round$n=0"; echo "Name$n="; fi
  done
} >"$(store_file)"
table() { grep -E '^(Score|Round|Name)[0-9]+=' "$(store_file)" | sort; }
table >"$E2E_TMP/table_before"

start_game
new_game
score_points || fail "no rock hit in 120 s of fire"
xdotool key ctrl+q
wait_until 10 window_titled "$GAME_PID" "High Score!" || fail "no name prompt"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
xdotool type --delay 20 "Never Stored"

case "$method" in
  sigterm) kill -TERM "$GAME_PID" ;;
  wmclose) "$X_HELPER" close "$WID" ;;
  *) fail "unknown method $method" ;;
esac
wait_exit "$GAME_PID" 5 || fail "still running 5 s after $method at the name prompt"
[ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC"
grep -q '^FormWidth=' "$(store_file)" || fail "the settings were not saved"
table >"$E2E_TMP/table_after"
diff "$E2E_TMP/table_before" "$E2E_TMP/table_after" >&2 || fail "the high-score table changed"
pass "$method at the name prompt: exit 0 after $EXIT_MS ms, table as before"
