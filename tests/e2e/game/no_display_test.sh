#!/usr/bin/env bash
# no_display_test.sh -- without a display the game says so in one line on
# stderr and exits with code 1 (no crash, no core).
set -uo pipefail
PEBBLON=${PEBBLON:?set PEBBLON to the game binary}
tmp=$(mktemp -d /tmp/pebblon-nodisplay.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp XDG_CONFIG_HOME=$tmp/config SDL_AUDIODRIVER=dummy
chmod 700 "$tmp"

check() {  # check NAME ENV... : runs the game with that environment
  local name=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 10 "$PEBBLON" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ "$rc" -eq 1 ] || { echo "FAIL: $name: exit code $rc"; cat "$tmp/err"; exit 1; }
  [ ! -s "$tmp/out" ] || { echo "FAIL: $name: wrote to stdout"; exit 1; }
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "FAIL: $name: not one line:"; cat "$tmp/err"; exit 1; }
  grep -q '^pebblon: .*display' "$tmp/err" || { echo "FAIL: $name: unclear message"; cat "$tmp/err"; exit 1; }
  [ ! -e "$tmp/config/Quillfen" ] || { echo "FAIL: $name: wrote settings"; exit 1; }
  echo "ok: $name: $(cat "$tmp/err")"
}

check "no DISPLAY"
check "a DISPLAY nobody serves" DISPLAY=:987
