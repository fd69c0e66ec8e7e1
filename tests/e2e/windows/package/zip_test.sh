#!/usr/bin/env bash
# zip_test.sh -- the ZIP holds one folder with the two programs and the help,
# and the unpacked programs run by themselves under Wine (nothing they need
# was left in the build folder): the game opens its window and closes,
# clearscores asks its question.
# Usage: zip_test.sh PACKAGE_DIR
source "$(dirname "$0")/../wine_e2e_lib.sh"
source_dir=$(cd "$(dirname "$0")/../../../.." && pwd)
name="pebblon-$PEBBLON_VERSION-win64"
zip="$1/$name.zip"
[ -s "$zip" ] || fail "no $zip"

files=$(cmake -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
[ "$files" = "$name/clearscores.exe $name/pebblon.exe $name/pebblon.html " ] ||
  fail "the ZIP holds '$files'"
pass "the ZIP holds $name/ with pebblon.exe, clearscores.exe and pebblon.html"

mkdir "$E2E_TMP/unpacked"
(cd "$E2E_TMP/unpacked" && cmake -E tar xf "$zip") || fail "the ZIP does not unpack"
folder="$E2E_TMP/unpacked/$name"
cmp -s "$folder/pebblon.html" "$source_dir/assets/pebblon.hlp" || fail "pebblon.html is not the game's help"

start_x
PEBBLON_EXE="$folder/pebblon.exe" start_game
pass "the unpacked game shows its window"
close_game
pass "and closes"

# clearscores: its first box, titled like the game's application window
# (the game is closed, so the box is the only such window); Escape answers
# Cancel and the tool ends.
"$WINE" "$folder/clearscores.exe" >"$E2E_TMP/clearscores.out" 2>&1 &
tool=$!
wait_until 60 eval 'xdotool search --onlyvisible --name "^Pebblon\$" >/dev/null 2>&1 || ! running $tool' ||
  fail "clearscores showed no box"
running "$tool" || fail "clearscores ended without a box"
box=$(xdotool search --onlyvisible --name '^Pebblon$' | head -n1)
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Escape
wait_exit "$tool" 20 || fail "clearscores did not end after Escape"
pass "the unpacked clearscores asks and ends"
