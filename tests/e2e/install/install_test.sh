#!/usr/bin/env bash
# install_test.sh -- `cmake --install` into a temporary prefix: every file
# where the desktop looks for it, desktop entry and AppStream data valid,
# manual pages that render, and the game started by the menu entry's own
# command opens its help from share/pebblon with F1.
#   installed     the help is shown
#   missing_help  the help file was removed: the game says where it looked
set -euo pipefail
mode=${1:?usage: install_test.sh installed|missing_help}
BUILD=${PEBBLON_BUILD_DIR:?set PEBBLON_BUILD_DIR to the build folder}
X_HELPER=${X_HELPER:?set X_HELPER to the x_helper binary}
PEBBLON=pending  # set once installed
# shellcheck source=../game/e2e_lib.sh
source "$(dirname "$0")/../game/e2e_lib.sh"

prefix=$E2E_TMP/prefix
cmake --install "$BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"

# --- the files -------------------------------------------------------------
app_id=com.quillfen.pebblon
desktop=$prefix/share/applications/$app_id.desktop
expected=(bin/pebblon share/pebblon/pebblon.hlp "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml" share/man/man6/pebblon.6.gz
  share/doc/pebblon/copyright share/doc/pebblon/changelog.gz)
# The companion tool is installed whenever the build made it.
if [ -x "$BUILD/frontends/linux/clearscores/clearscores" ]; then
  expected+=(bin/clearscores share/man/man6/clearscores.6.gz)
fi
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
[ -x "$prefix/bin/pebblon" ] || fail "bin/pebblon is not executable"
# Nothing beside the program: the help must come from share/pebblon.
[ ! -e "$prefix/bin/pebblon.hlp" ] || fail "the help was installed beside the program"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/pebblon.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done
pass "files in place"

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate warns: $out"
grep -qx 'Icon=pebblon' "$desktop" || fail "the entry's icon is not the installed one"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "categories: $(grep Categories "$desktop")"
# --strict: any warning fails, including a metainfo whose desktop entry or
# icon is missing from the tree.
out=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1) || fail "appstreamcli: $out"
pass "desktop entry and AppStream data valid"

for page in "$prefix"/share/man/man6/*.6.gz; do
  name=$(basename "$page" .6.gz)
  MANWIDTH=80 man -P cat --warnings -l "$page" >"$E2E_TMP/man.txt" 2>"$E2E_TMP/man.err" ||
    fail "man -l $page: $(cat "$E2E_TMP/man.err")"
  [ ! -s "$E2E_TMP/man.err" ] || fail "man -l $page warns: $(cat "$E2E_TMP/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$section" "$E2E_TMP/man.txt" || fail "$name(6) has no $section"
  done
  grep -q "^ *$name - " "$E2E_TMP/man.txt" || fail "$name(6) does not name $name"
done
pass "manual pages render"

# --- the game, as its menu entry starts it -----------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
[ "$mode" = installed ] || rm "$prefix/share/pebblon/pebblon.hlp"
# A launcher as the desktop's: the prefix's bin on the PATH, the entry's command.
PEBBLON=$E2E_TMP/launch
printf '#!/bin/sh\nPATH="%s/bin:$PATH" exec %s\n' "$prefix" "$exec_line" >"$PEBBLON"
chmod +x "$PEBBLON"
start_x
start_game
[ "$(readlink "/proc/$GAME_PID/exe")" = "$prefix/bin/pebblon" ] ||
  fail "the entry started $(readlink "/proc/$GAME_PID/exe"), not the installed game"

help_window() { HELP_WID=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Pebblon Help$' | head -n1); [ -n "$HELP_WID" ]; }
# The share of the help window that is dark ink on its light page.
help_ink() {
  import -window "$HELP_WID" "$E2E_TMP/help.png"
  INK=$(convert "$E2E_TMP/help.png" -colorspace gray -threshold 50% -negate -format '%[fx:mean*100]' info:)
}
ink_above() { help_ink && awk -v ink="$INK" -v min="$1" 'BEGIN { exit !(ink > min) }'; }
xdotool key F1
wait_until 10 help_window || fail "F1 opened no help window"
# The contents page fills the window with text; the not-found note is three
# lines (under 2 % ink). Polled: a busy machine lays the page out late.
case $mode in
  installed)
    wait_until 10 ink_above 2.0 || fail "the help window shows little text ($INK % ink)"
    ! grep -q 'not found' "$E2E_TMP/game.out" || fail "the game did not find its help: $(cat "$E2E_TMP/game.out")"
    pass "F1 shows the installed help ($INK % of the window is text)"
    ;;
  missing_help)
    looked="looked in $prefix/bin/pebblon.hlp, $prefix/share/pebblon/pebblon.hlp"
    wait_until 10 grep -qF "$looked" "$E2E_TMP/game.out" ||
      fail "stderr does not say where it looked: $(cat "$E2E_TMP/game.out")"
    wait_until 10 ink_above 0.1 || fail "the help window is empty"
    ! ink_above 2.0 || fail "the help window shows more than the short note ($INK % ink)"
    running "$GAME_PID" || fail "the game ended"
    pass "a missing help says where it looked: $(grep -F 'looked in' "$E2E_TMP/game.out")"
    ;;
  *) fail "unknown case $mode" ;;
esac
close_game
pass "the installed game closes cleanly and keeps its settings in $XDG_CONFIG_HOME"
