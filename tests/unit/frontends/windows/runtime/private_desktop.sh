#!/usr/bin/env bash
# private_desktop.sh -- runs a Windows test program that shows windows: on a
# private Xvfb, in a copy of the build's Wine prefix with a wineserver of its
# own, so that its windows, keys and foreground changes meet no other test's
# (tests of the shared prefix share one desktop; FindWindow sees them all).
# Usage: private_desktop.sh WINE_RUN PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
wine_run=$1 template=$2
shift 2
dir=$(mktemp -d)
xvfb=
cleanup() {
  WINEPREFIX=$dir/prefix "${WINESERVER:-/usr/lib/wine/wineserver}" -k 2>/dev/null || true
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
  rm -rf "$dir"
}
trap cleanup EXIT
# The build's prefix is made on first use (wine-run makes it, once).
[ -f "$template/system.reg" ] || "$wine_run" "$template" "$1" --gtest_list_tests >/dev/null
cp -a "$template" "$dir/prefix"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "private_desktop: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "private_desktop: Xvfb gave no display" >&2; exit 1; }
status=0
DISPLAY=:$(tr -d '\n' <"$dir/display") "$wine_run" "$dir/prefix" "$@" || status=$?
exit "$status"
