# dialogs_lib.sh -- finding and answering the game's dialogs under Wine.
# Sourced after wine_e2e_lib.sh (start_x has set DISPLAY).

# Prints the X window of the visible top-level window captioned exactly $1;
# fails when there is none.
dialog_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$id" ] && echo "$id"
}
dialog_gone() { ! dialog_window "$1" >/dev/null; }

# Waits until the window captioned $1 shows and gives it the focus (DIALOG).
wait_dialog() {
  wait_until 20 dialog_window "$1" >/dev/null || fail "no \"$1\" dialog"
  DIALOG=$(dialog_window "$1")
  xdotool windowfocus --sync "$DIALOG" >/dev/null 2>&1 || xdotool windowfocus "$DIALOG" 2>/dev/null || true
  sleep 0.3
}

# Waits until the window captioned $1 has gone.
wait_dialog_gone() {
  wait_until 20 dialog_gone "$1" || fail "the \"$1\" dialog stayed open"
}

# A menu item through its access keys: menu_item o k is Options > Keyboard.
menu_item() {
  focus_game
  xdotool key "alt+$1"
  sleep 0.3
  xdotool key "$2"
}

# Keys, one after another, to the window with the focus.
keys() { xdotool key --delay 100 "$@"; }
