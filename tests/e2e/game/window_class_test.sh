#!/usr/bin/env bash
# window_class_test.sh -- the running window names its menu entry: the class
# in its WM_CLASS is the entry's StartupWMClass, so that a dock or task bar
# shows the entry's name and icon for it. Whatever the program file is
# called: the class is the game's own, not taken from the file name.
source "$(dirname "$0")/e2e_lib.sh"
DESKTOP_FILE=${1:?usage: window_class_test.sh path/to/com.quillfen.pebblon.desktop}

startup_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_FILE")
[ -n "$startup_class" ] || fail "$DESKTOP_FILE has no StartupWMClass"

start_x
game=$PEBBLON
ln -s "$game" "$E2E_TMP/pebblon-renamed"
for PEBBLON in "$game" "$E2E_TMP/pebblon-renamed"; do
  start_game
  # WM_CLASS(STRING) = "instance", "class"
  line=$(xprop -id "$WID" WM_CLASS)
  class=$(sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p' <<<"$line")
  [ -n "$class" ] || fail "no class in the window's WM_CLASS: $line"
  [ "$class" = "$startup_class" ] ||
    fail "started as $(basename "$PEBBLON"): the window's class is '$class', the entry's StartupWMClass '$startup_class'"
  pass "started as $(basename "$PEBBLON"): $line; StartupWMClass=$startup_class"
  close_game
done
