#!/usr/bin/env bash
# installer_test.sh -- the NSIS installer under Wine: a silent install puts
# the programs and the help in Program Files\Pebblon with Start-menu entries
# and an Add/Remove programs entry; the game starts from its Start-menu entry
# and closes; the silent uninstall takes all of that away again and leaves
# the player's settings and high scores (HKCU\Software\Quillfen\Pebblon) as
# they were.
# Usage: installer_test.sh PACKAGE_DIR
source "$(dirname "$0")/../wine_e2e_lib.sh"
setup="$1/pebblon-$PEBBLON_VERSION-win64.exe"
[ -s "$setup" ] || fail "no $setup"

start_x
drive_c="$WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/Pebblon"
menu_dir="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pebblon"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pebblon Install'
# key_value KEY NAME: the REG_SZ value NAME of KEY (nothing if there is none).
key_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^    $2    REG_SZ    //p"
}
key_exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }

# A player of an earlier install: settings and a high score of their own.
reg_set FireKey 101
reg_set Name1 Ada
reg_set Score1 4250
before=$(reg_dump)

# /S: silent, to the default folder. Wine waits for the installer to end.
timeout 180 "$WINE" "$setup" /S >"$E2E_TMP/setup.out" 2>&1 || fail "the installer failed ($?)"
for f in pebblon.exe clearscores.exe pebblon.html Uninstall.exe; do
  [ -f "$install_dir/$f" ] || fail "no $f in Program Files\\Pebblon: $(ls "$install_dir" 2>&1)"
done
for f in Pebblon.lnk "Pebblon Help.lnk" Uninstall.lnk; do
  [ -f "$menu_dir/$f" ] || fail "no Start-menu entry $f: $(ls "$menu_dir" 2>&1)"
done
# A shortcut holds its target's full path (in its ANSI link information); the
# game's entry is started below.
lnk_leads_to() { strings "$menu_dir/$1" | grep -xF "C:\\Program Files\\Pebblon\\$2" >/dev/null; }
lnk_leads_to "Pebblon Help.lnk" pebblon.html || fail "the Start menu's help entry does not open the installed pebblon.html"
lnk_leads_to Uninstall.lnk Uninstall.exe || fail "the Start menu's Uninstall entry does not run the uninstaller"
[ "$(key_value "$uninstall_key" DisplayName)" = Pebblon ] &&
  [ "$(key_value "$uninstall_key" DisplayVersion)" = "$PEBBLON_VERSION" ] ||
  fail "no Add/Remove programs entry: $("$WINE" reg query "$uninstall_key" 2>&1 | tr -d '\r')"
[ "$(key_value "$uninstall_key" UninstallString)" = '"C:\Program Files\Pebblon\Uninstall.exe"' ] ||
  fail "the Add/Remove entry does not run the uninstaller: $(key_value "$uninstall_key" UninstallString)"
[ "$(reg_dump)" = "$before" ] || fail "the installer changed the player's settings: $(reg_dump | tr '\n' ' ')"
! key_exists 'HKLM\Software\Quillfen\Pebblon' || fail "the installer wrote the game's key name under HKLM"
pass "the silent install puts the programs, the help, the Start-menu entries and the Add/Remove entry in place"

# Installing again (a new release over the old one) first runs the
# installed uninstaller, silently; a complete install must come out of it.
timeout 180 "$WINE" "$setup" /S >"$E2E_TMP/setup2.out" 2>&1 || fail "the second install failed ($?)"
for f in pebblon.exe clearscores.exe pebblon.html Uninstall.exe; do
  [ -f "$install_dir/$f" ] || fail "no $f after installing again: $(ls "$install_dir" 2>&1)"
done
for f in Pebblon.lnk "Pebblon Help.lnk" Uninstall.lnk; do
  [ -f "$menu_dir/$f" ] || fail "no Start-menu entry $f after installing again: $(ls "$menu_dir" 2>&1)"
done
[ "$(key_value "$uninstall_key" DisplayName)" = Pebblon ] || fail "no Add/Remove programs entry after installing again"
[ "$(reg_dump)" = "$before" ] || fail "installing again changed the player's settings: $(reg_dump | tr '\n' ' ')"
pass "installing again over the install leaves a complete install"

# The game as its Start-menu entry starts it: the shell opens the shortcut
# and returns (Wine's start does not wait for a shortcut's program), so the
# game is found by its window, whose X property names its process.
rm -f "$FRAME_LOG"
PEBBLON_FRAME_LOG=$(win_path "$FRAME_LOG") "$WINE" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pebblon\Pebblon.lnk' \
  >"$E2E_TMP/game.out" 2>&1 || fail "start could not open the Start-menu entry ($?)"
wait_until 60 find_window || fail "no game window after the Start-menu entry"
GAME_PID=$(xdotool getwindowpid "$WID") || fail "no process for the game's window"
tr '\0' ' ' <"/proc/$GAME_PID/cmdline" | grep -qF 'C:\Program Files\Pebblon\pebblon.exe' ||
  fail "the Start-menu entry started $(tr '\0' ' ' <"/proc/$GAME_PID/cmdline"), not the installed game"
wait_until 20 grep -q '^shown ' "$FRAME_LOG" || fail "the game did not paint its playfield"
focus_game
pass "the game starts from its Start-menu entry"
close_game
[ "$(reg_query FireKey)" = 101 ] && [ "$(reg_query Name1)" = Ada ] ||
  fail "the installed game lost the player's settings: $(reg_dump | tr '\n' ' ')"
pass "and closes"
played=$(reg_dump)

# The uninstaller copies itself away and returns at once; what it removes
# goes on in that copy, whose last steps are the Start-menu folder and the
# installer's own key.
"$WINE" "$install_dir/Uninstall.exe" /S >"$E2E_TMP/uninstall.out" 2>&1 || fail "the uninstaller failed to start ($?)"
wait_until 120 eval '[ ! -e "$install_dir" ] && [ ! -e "$menu_dir" ] && ! key_exists "HKLM\Software\Quillfen\Pebblon Install"' ||
  fail "the uninstall left: $(ls -R "$install_dir" "$menu_dir" 2>/dev/null | tr '\n' ' ')"
! key_exists "$uninstall_key" || fail "the Add/Remove programs entry stayed"
pass "the silent uninstall removes the programs, the help, the Start-menu entries and the Add/Remove entry"
[ "$(reg_dump)" = "$played" ] || fail "the uninstall changed the player's settings: $(reg_dump | tr '\n' ' ')"
pass "and leaves the player's settings and high scores"
