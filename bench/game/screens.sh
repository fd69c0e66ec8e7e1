#!/usr/bin/env bash
# screens.sh -- screenshots of the game's windows under a private Xvfb, to
# compare two builds pixel by pixel (bench/game/compare_screens.sh).
#
# Usage: bench/game/screens.sh path/to/pebblon OUT_DIR [path/to/x_helper]
#   default x_helper: build/release's, else build/dev's (target x_helper)
#
# The game is driven from outside only (keys and windows, as a player and a
# window manager would), so any build of it serves. Each shot is the whole
# 1280x1024 screen: where a window opens counts as much as how it looks.
# Every start has a fresh home and settings folder, no sound card (SDL's
# dummy driver) and the pointer parked in the screen's far corner, where it
# touches no window.
#
# The shots (OUT_DIR/NAME.png):
#   idle             the main window between games: menu bar, playfield, status bar
#   menu_game, menu_options, menu_help
#                    each menu pulled down by its access key (first item lit)
#   dialog_keyboard, dialog_joystick, dialog_sound, dialog_high_scores, dialog_about
#                    each dialog as its menu item opens it
#   help             the help viewer (F1)
#   no_output_box    "No wave output devices available", shown before the
#                    Sound dialog when SDL has no output (a driver it lacks)
#   dialog_sound_no_output  the Sound dialog after that box
#   banner           a new game's turn banner ("Player 1", "Round 1"): the
#                    playfield is redrawn without rocks for it, so it is the
#                    same on every start although the rocks are random
# A shot is taken once the screen has stood still for 0.5 s. OUT_DIR/screens.txt
# records the fonts the texts were drawn with: two sets of shots compare
# only when taken on the same machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 2 ] || { echo "usage: $0 path/to/pebblon OUT_DIR [path/to/x_helper]" >&2; exit 2; }
PEBBLON=$1
OUT=$2
X_HELPER=${3:-}
if [ -z "$X_HELPER" ]; then
  for X_HELPER in build/release/tests/e2e/game/x_helper build/dev/tests/e2e/game/x_helper; do
    [ -x "$X_HELPER" ] && break
  done
fi
[ -x "$PEBBLON" ] || { echo "screens: no program at $PEBBLON" >&2; exit 2; }
[ -x "$X_HELPER" ] || { echo "screens: no x_helper at $X_HELPER (cmake --build ... --target x_helper)" >&2; exit 2; }
for tool in Xvfb xdotool xwininfo xdpyinfo convert compare; do
  command -v "$tool" >/dev/null || { echo "screens: $tool is missing (scripts/install-deps)" >&2; exit 2; }
done
PEBBLON=$(realpath "$PEBBLON")
X_HELPER=$(realpath "$X_HELPER")
mkdir -p "$OUT"
OUT=$(realpath "$OUT")

source bench/game/bench_x.sh
bench_begin screens
bench_more_cleanup() { [ -n "$game" ] && wait "$game" 2>/dev/null || true; }
start_bench_x 1280x1024
# Nothing of a desktop's look reaches Qt: its own defaults, at 96 dpi.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI XDG_CURRENT_DESKTOP \
  DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION DBUS_SESSION_BUS_ADDRESS
xdpyinfo >/dev/null 2>&1 || { echo "screens: the X server on $DISPLAY does not answer" >&2; exit 1; }
ROOT=$(xwininfo -root | awk '/Window id:/ { print $4; exit }')
xdotool mousemove 1279 1023

die() { echo "screens: $*" >&2; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; the bound only catches a hang.
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 )); shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
grab() { "$X_HELPER" grab "$ROOT" 0 0 0 0 "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# shot NAME: the screen once two looks 0.5 s apart are the same.
shot() {
  local deadline=$(( $(now_ms) + 20000 ))
  grab "$tmp/a.png"
  while :; do
    sleep 0.5
    grab "$tmp/b.png"
    same "$tmp/a.png" "$tmp/b.png" && break
    [ "$(now_ms)" -lt "$deadline" ] || die "the screen kept changing for 20 s before '$1'"
    mv "$tmp/b.png" "$tmp/a.png"
  done
  keep "$tmp/b.png" "$1"
}
# keep FILE NAME: FILE as OUT_DIR/NAME.png, compressed (x_helper stores its
# pixels uncompressed; the pixels stay as they are).
keep() {
  convert "$1" "$OUT/$2.png"
  echo "screens: $2"
}

# start [ENV=VALUE...]: a new game process with a fresh home, its main window
# shown, painted (the frame log's "shown") and focused. Its id in $game, its
# main window in $wid, its frame log in $frames.
starts=0
start() {
  starts=$(( starts + 1 ))
  local home="$tmp/home$starts"
  mkdir -p "$home/config" "$home/cache" "$home/data"
  frames="$home/frames.log"
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_DATA_HOME="$home/data" PEBBLON_FRAME_LOG="$frames" "$@" "$PEBBLON" >"$home/game.out" 2>&1 &
  game=$!
  wid=$(main_window "$game")
  [ -n "$wid" ] || die "no main window within 10 s: $(head -c 300 "$home/game.out")"
  wait_until 10 grep -q '^shown ' "$frames" || die "the game did not paint its playfield"
  focus "$wid"
}
focus() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 || xdotool windowfocus "$1"; }

# stop: Game > Exit, and the process gone.
stop() {
  focus "$wid"
  open_menu alt+g
  xdotool key x
  wait_until 10 eval '! alive "$game"' || die "still running 10 s after Game > Exit"
  wait "$game" 2>/dev/null || true
  game=""
}

windows() { xdotool search --onlyvisible --pid "$game" '' 2>/dev/null | wc -l; }
more_windows() { [ "$(windows)" -gt "$1" ]; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
open_menu() {
  local before; before=$(windows)
  xdotool key "$1"
  wait_until 10 more_windows "$before" || die "the menu of $1 did not open"
}
# titled TITLE: the first shown window of the game so titled, in $win.
titled() {
  win=$(xdotool search --all --onlyvisible --pid "$game" --name "^$1\$" 2>/dev/null | head -n1) || true
  [ -n "$win" ]
}
gone() { ! titled "$1"; }

# menu_shot NAME KEY: the menu of KEY pulled down, shot, and closed by Esc.
menu_shot() {
  local base; base=$(windows)
  open_menu "$2"
  shot "$1"
  xdotool key Escape
  wait_until 10 windows_are "$base" || die "Esc did not close the menu of $2"
}

# dialog_shot NAME TITLE MENU_KEY ITEM_KEY: the dialog TITLE opened from its
# menu, shot, and closed by Enter (its default button, Ok: the settings
# dialogs have no Cancel and ignore Esc).
dialog_shot() {
  open_menu "$3"
  xdotool key "$4"
  wait_until 10 titled "$2" || die "no window '$2' after $3, $4"
  shot "$1"
  close_dialog "$2"
}
close_dialog() {
  titled "$1" || return 0
  focus "$win"
  xdotool key Return
  wait_until 10 gone "$1" || die "Enter did not close '$1'"
  focus "$wid"
}

{
  echo "program: $PEBBLON"
  for family in OCRA "Comic Neue" "Liberation Sans" "DejaVu Sans"; do
    echo "font '$family': $(fc-match -f '%{file}' "$family" 2>/dev/null || echo '?')"
  done
  xdpyinfo | awk '/^vendor (string|release)/'
} >"$OUT/screens.txt"

start
shot idle
menu_shot menu_game alt+g
menu_shot menu_options alt+o
menu_shot menu_help alt+h
dialog_shot dialog_keyboard "Keyboard Settings" alt+o k
dialog_shot dialog_joystick "Joystick Settings" alt+o j
dialog_shot dialog_sound "Sound Effects" alt+o s
dialog_shot dialog_high_scores "High Scores" alt+g h
dialog_shot dialog_about "About" alt+h a
xdotool key F1
wait_until 10 titled "Pebblon Help" || die "F1 did not open the help"
shot help
# A window manager's close box: the help's own keys are its text's.
"$X_HELPER" close "$win"
wait_until 10 gone "Pebblon Help" || die "the help did not close"
stop

# No output: SDL is given a driver it does not have.
start SDL_AUDIODRIVER=no-such-driver
open_menu alt+o
xdotool key s
wait_until 10 titled Pebblon || die "no 'No wave output devices available' box"
shot no_output_box
focus "$win"
xdotool key Return
wait_until 10 titled "Sound Effects" || die "no Sound dialog after the box"
shot dialog_sound_no_output
close_dialog "Sound Effects"
stop

# The banner lasts 2 s, less than two full-screen looks take on a busy
# machine: the game is held still (SIGSTOP) for the look instead. The banner
# shows once the middle of the field differs from the idle one; while no
# frame is in the log it still shows (the first frame is painted after its
# line is written). A start whose banner has passed is tried again, three times.
no_frames() { ! grep -q '^frame ' "$frames"; }
banner=""
for try in 1 2 3; do
  start
  "$X_HELPER" grab "$wid" 225 194 300 100 "$tmp/idle_middle.png"
  xdotool key F2
  deadline=$(( $(now_ms) + 10000 ))
  while no_frames && [ "$(now_ms)" -lt "$deadline" ]; do
    kill -STOP "$game"
    no_frames || { kill -CONT "$game"; break; }
    "$X_HELPER" grab "$wid" 225 194 300 100 "$tmp/middle.png"
    if ! cmp -s "$tmp/idle_middle.png" "$tmp/middle.png"; then
      grab "$tmp/banner.png"
      banner=yes
    fi
    kill -CONT "$game"
    [ -z "$banner" ] || break
    sleep 0.05
  done
  stop
  [ -z "$banner" ] || { keep "$tmp/banner.png" banner; break; }
  echo "screens: the banner passed unseen (try $try)" >&2
done
[ -n "$banner" ] || die "no look at the banner in three starts"
shots=("$OUT"/*.png)
echo "screens: ${#shots[@]} shots in $OUT"
